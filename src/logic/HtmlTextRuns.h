#pragma once

#include <QList>
#include <QStringView>

#include "logic/TextRange.h"

// Where in a page's HTML source a reader sees text, so that a mark put there breaks nothing:
// not inside a tag, its name or its attributes, not inside a comment or declaration, not in
// the raw content of script, style, title, textarea and their kind, and never through the
// middle of a character reference such as "&amp;" or "&#1740;". Tags are found the way a
// browser finds them: "<" starts one only before a letter, "/", "!" or "?", and a ">" inside a
// quoted attribute value does not end it.
class HtmlTextRuns
{
public:
    explicit HtmlTextRuns(QStringView html);

    // The parts of range that lie in visible text, each shrunk so that it splits no character
    // reference; empty parts are left out.
    QList<TextRange> markable(TextRange range) const;

    const QList<TextRange> &textRuns() const { return m_text; }

private:
    qsizetype skipTag(QStringView html, qsizetype at);
    void addText(qsizetype start, qsizetype end, QStringView html);

    QList<TextRange> m_text;       // ascending, not touching one another
    QList<TextRange> m_references; // ascending
};
