#include "logic/LikeMatcher.h"

#include <algorithm>

// Where the text's code points start, so that a run of "_" is looked up, not walked. A text
// without surrogate pairs, the usual case, needs no table.
class LikeMatcher::CodePoints
{
public:
    explicit CodePoints(QStringView text)
        : m_text(text)
    {
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (!isStart(i)) {
                m_starts.reserve(std::size_t(text.size()));
                for (qsizetype at = 0; at < text.size(); ++at) {
                    if (isStart(at))
                        m_starts.push_back(at);
                }
                break;
            }
        }
    }

    QStringView text() const { return m_text; }

    bool isStart(qsizetype at) const
    {
        return at == 0 || at >= m_text.size()
            || !(m_text.at(at).isLowSurrogate() && m_text.at(at - 1).isHighSurrogate());
    }

    // The place count code points on from at, or -1 when the text is shorter. From inside a
    // pair, its second half counts as one, as the engine steps over a broken character.
    qsizetype skip(qsizetype at, std::size_t count) const
    {
        if (m_starts.empty())
            return at + qsizetype(count) <= m_text.size() ? at + qsizetype(count) : -1;
        const auto first = std::lower_bound(m_starts.cbegin(), m_starts.cend(), at);
        std::size_t index = std::size_t(first - m_starts.cbegin()) + count;
        if (first == m_starts.cend() || *first != at)
            --index;
        if (index < m_starts.size())
            return m_starts[index];
        return index == m_starts.size() ? m_text.size() : -1;
    }

private:
    QStringView m_text;
    std::vector<qsizetype> m_starts; // empty when every unit starts a code point
};

LikeMatcher::LikeMatcher(const QString &foldedPattern)
    : m_segments(likeSegments(foldedPattern))
{
}

// The end of segment matched at `at`, or -1.
qsizetype LikeMatcher::matchAt(const Segment &segment, const CodePoints &text, qsizetype at) const
{
    qsizetype pos = at;
    for (const LikePiece<QString> &piece : segment) {
        if (piece.literal.isEmpty()) {
            // A run of "_" needs that many characters; at the text's end there are none.
            if (pos >= text.text().size())
                return -1;
            pos = text.skip(pos, piece.anyRun);
            if (pos < 0)
                return -1;
        } else {
            const qsizetype length = piece.literal.size();
            if (pos + length > text.text().size() || text.text().sliced(pos, length) != piece.literal)
                return -1;
            pos += length;
        }
    }
    // A literal high surrogate at the segment's end would otherwise stop inside a pair.
    return text.isStart(pos) ? pos : -1;
}

// The first start at or after from where the segment matches; its end in *end.
qsizetype LikeMatcher::find(const Segment &segment, const CodePoints &text, qsizetype from, qsizetype *end) const
{
    // Most segments begin with a letter: jump to its occurrences.
    const QString &lead = segment.front().literal;
    const QStringView view = text.text();
    for (qsizetype at = from; at < view.size(); ++at) {
        if (!lead.isEmpty()) {
            at = view.indexOf(lead.front(), at);
            if (at < 0)
                return -1;
        }
        if (!text.isStart(at))
            continue;
        const qsizetype matchEnd = matchAt(segment, text, at);
        if (matchEnd >= 0) {
            *end = matchEnd;
            return at;
        }
    }
    return -1;
}

// The first segment's earliest place is the leftmost start of any match: a later start could
// only put the following segments later still. Each following segment at its earliest place
// after the one before gives the shortest match from that start.
TextRange LikeMatcher::findFrom(const CodePoints &text, qsizetype from) const
{
    qsizetype end = 0;
    const qsizetype start = find(m_segments.front(), text, from, &end);
    if (start < 0)
        return {};
    for (std::size_t i = 1; i < m_segments.size(); ++i) {
        qsizetype next = 0;
        if (find(m_segments.at(i), text, end, &next) < 0)
            return {};
        end = next;
    }
    return {start, end};
}

bool LikeMatcher::matches(QStringView text) const
{
    return marksNothing() || !findFrom(CodePoints(text), 0).isEmpty();
}

QList<TextRange> LikeMatcher::findAll(QStringView text) const
{
    QList<TextRange> found;
    if (marksNothing())
        return found;
    const CodePoints points(text);
    for (qsizetype from = 0; from < text.size();) {
        const TextRange match = findFrom(points, from);
        if (match.isEmpty())
            break;
        found.append(match);
        from = match.end;
    }
    return found;
}
