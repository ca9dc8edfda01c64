/*
 * Folds the original one UTF-16 unit at a time and records, for each unit kept, its index in the
 * original; originalRange maps folded ranges back through that table.
 */
#include "logic/FoldedText.h"

#include "store/PersianFold.h"

FoldedText::FoldedText(const QString &original)
    : m_original(original)
{
    m_text.reserve(original.size());
    m_origin.reserve(original.size());
    for (qsizetype i = 0; i < original.size(); ++i) {
        const QChar c = original.at(i);
        // Surrogate halves are kept unfolded, and a fold result of 0 drops the unit, so it gets no
        // origin entry.
        const char32_t folded = c.isSurrogate() ? c.unicode() : PersianFold::foldCodePoint(c.unicode());
        if (folded == 0)
            continue;
        m_text += QChar(char16_t(folded));
        m_origin.append(i);
    }
}

TextRange FoldedText::originalRange(TextRange folded) const
{
    if (folded.isEmpty() || folded.start < 0 || folded.end > m_text.size())
        return {};
    // One past the original position of the stretch's last folded unit.
    qsizetype end = m_origin.at(folded.end - 1) + 1;
    while (end < m_original.size() && PersianFold::isCombiningMark(m_original.at(end).unicode()))
        ++end;
    return {m_origin.at(folded.start), end};
}
