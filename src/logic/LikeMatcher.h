#pragma once

#include <vector>

#include <QList>
#include <QString>

#include "logic/TextRange.h"
#include "store/LikePattern.h"

// Finds in a folded text the stretches that a LIKE pattern matched, with the engine's
// meaning of the wildcards: "%" any run of characters, "_" exactly one character (code
// point). The pattern is used as the search uses it, "%" + pattern + "%", so a text contains
// a match exactly when the engine's LIKE finds the row. A run of "_" is stepped over by its
// length at once, as the search's own matcher does, so a long run costs no more than a short one.
class LikeMatcher
{
public:
    explicit LikeMatcher(const QString &foldedPattern);

    // True when the pattern is only wildcards "%" (or empty): every text matches, but there
    // is no stretch to show.
    bool marksNothing() const { return m_segments.empty(); }
    // Whether "%" + pattern + "%" matches text, as the engine's LIKE would.
    bool matches(QStringView text) const;
    // The matches from left to right, none overlapping: at each place the leftmost start, and
    // from it the shortest stretch (a "%" inside the pattern takes as little as it can).
    QList<TextRange> findAll(QStringView text) const;

private:
    class CodePoints;
    using Segment = LikeSegment<QString>;
    qsizetype matchAt(const Segment &segment, const CodePoints &text, qsizetype at) const;
    qsizetype find(const Segment &segment, const CodePoints &text, qsizetype from, qsizetype *end) const;
    TextRange findFrom(const CodePoints &text, qsizetype from) const;

    std::vector<Segment> m_segments; // the pattern split at "%", empty pieces dropped
};
