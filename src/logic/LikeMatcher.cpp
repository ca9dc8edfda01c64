#include "logic/LikeMatcher.h"

namespace {

bool isCodePointStart(QStringView text, qsizetype at)
{
    return at == 0 || at >= text.size() || !(text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate());
}

} // namespace

LikeMatcher::LikeMatcher(const QString &foldedPattern)
{
    Segment segment;
    for (const QChar c : foldedPattern) {
        if (c == u'%') {
            if (!segment.isEmpty())
                m_segments.append(segment);
            segment.clear();
        } else {
            segment.append({c, c == u'_'});
        }
    }
    if (!segment.isEmpty())
        m_segments.append(segment);
}

// The end of segment matched at `at`, or -1.
qsizetype LikeMatcher::matchAt(const Segment &segment, QStringView text, qsizetype at) const
{
    qsizetype pos = at;
    for (const Token &token : segment) {
        if (pos >= text.size())
            return -1;
        if (token.anyCharacter) {
            pos += text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate() ? 2 : 1;
        } else if (text.at(pos) == token.unit) {
            ++pos;
        } else {
            return -1;
        }
    }
    // A literal high surrogate at the segment's end would otherwise stop inside a pair.
    return isCodePointStart(text, pos) ? pos : -1;
}

// The first start at or after from where the segment matches; its end in *end.
qsizetype LikeMatcher::find(const Segment &segment, QStringView text, qsizetype from, qsizetype *end) const
{
    // Most segments begin with a letter: jump to its occurrences.
    const bool literalStart = !segment.first().anyCharacter;
    for (qsizetype at = from; at < text.size(); ++at) {
        if (literalStart) {
            at = text.indexOf(segment.first().unit, at);
            if (at < 0)
                return -1;
        }
        if (!isCodePointStart(text, at))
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
TextRange LikeMatcher::findFrom(QStringView text, qsizetype from) const
{
    qsizetype end = 0;
    const qsizetype start = find(m_segments.first(), text, from, &end);
    if (start < 0)
        return {};
    for (qsizetype i = 1; i < m_segments.size(); ++i) {
        qsizetype next = 0;
        if (find(m_segments.at(i), text, end, &next) < 0)
            return {};
        end = next;
    }
    return {start, end};
}

bool LikeMatcher::matches(QStringView text) const
{
    return marksNothing() || !findFrom(text, 0).isEmpty();
}

QList<TextRange> LikeMatcher::findAll(QStringView text) const
{
    QList<TextRange> found;
    if (marksNothing())
        return found;
    for (qsizetype from = 0; from < text.size();) {
        const TextRange match = findFrom(text, from);
        if (match.isEmpty())
            break;
        found.append(match);
        from = match.end;
    }
    return found;
}
