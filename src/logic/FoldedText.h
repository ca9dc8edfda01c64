#pragma once

#include <QList>
#include <QString>

#include "logic/TextRange.h"

// A text folded as the search compares it (PersianFold), with the way back: every unit of
// the folded text comes from one unit of the original, so a stretch found in the folded text
// names a stretch of the original, in the original's own letters.
class FoldedText
{
public:
    explicit FoldedText(const QString &original);

    const QString &original() const { return m_original; }
    const QString &text() const { return m_text; }

    // The original stretch a non-empty folded stretch came from. It ends after the diacritics
    // that sit on its last letter, so a mark never parts a letter from its vowel sign; ignored
    // characters inside the stretch are part of it.
    TextRange originalRange(TextRange folded) const;

private:
    QString m_original;
    QString m_text;
    QList<qsizetype> m_origin; // m_origin[i]: the original position of folded unit i
};
