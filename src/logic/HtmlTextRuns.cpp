/*
 * Scans the HTML once, in the constructor. Text between tags is kept as ascending runs, and every
 * character reference inside a run is kept as well. skipTag steps over tags, comments,
 * declarations and raw element content, and addText records each run with its references. markable
 * later clips a range to those runs and moves each part's edges off any reference they would cut.
 */
#include "logic/HtmlTextRuns.h"

#include <algorithm>

#include <QString>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Elements whose content the browser does not read as mark-up, or does not show as text.
bool hasRawContent(QStringView name)
{
    static const char *const names[] = {"script", "style",   "title",    "textarea", "xmp",
                                        "iframe", "noembed", "noframes", "noscript", "plaintext"};
    return std::any_of(std::begin(names), std::end(names),
                       [name](const char *raw) { return name.compare(QLatin1String(raw), Qt::CaseInsensitive) == 0; });
}

qsizetype indexAfter(QStringView html, QStringView what, qsizetype from)
{
    const qsizetype found = html.indexOf(what, from);
    // A missing terminator counts as running to the end of the input, so an unclosed comment or
    // tag swallows the rest of the page.
    return found < 0 ? html.size() : found + what.size();
}

// The end of a character reference starting at the "&" at `at`, or `at` when there is none.
qsizetype referenceEnd(QStringView html, qsizetype at)
{
    qsizetype i = at + 1;
    // A numeric reference needs "#", an optional "x" and at least one digit; its ";" is optional:
    // "&#1740;" ends after the ";", while "&#12a" ends before the "a".
    if (i < html.size() && html.at(i) == u'#') {
        ++i;
        const bool hex = i < html.size() && (html.at(i) == u'x' || html.at(i) == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        // Decimal digits are limited to ASCII, because QChar::isDigit also accepts the digits of
        // other scripts.
        while (i < html.size() && (hex ? isHexDigit(html.at(i)) : html.at(i).isDigit() && html.at(i).unicode() < 128))
            ++i;
        if (i == digits)
            return at;
        return i < html.size() && html.at(i) == u';' ? i + 1 : i;
    }
    if (i >= html.size() || !isAsciiLetter(html.at(i)))
        return at;
    while (i < html.size() && isAsciiAlnum(html.at(i)))
        ++i;
    // A named reference counts only with its closing ";": "&amp;" is one, but "&amp " leaves the
    // "&" as plain text.
    return i < html.size() && html.at(i) == u';' ? i + 1 : at;
}

} // namespace

HtmlTextRuns::HtmlTextRuns(QStringView html)
{
    qsizetype textStart = 0;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        if (open < 0 || open + 1 >= html.size())
            break;
        const QChar next = html.at(open + 1);
        if (!(isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?')) {
            at = open + 1; // a "<" that is text
            continue;
        }
        addText(textStart, open, html);
        // textStart follows skipTag's return, so the tag and any raw content after it stay out of
        // the runs.
        at = skipTag(html, open);
        textStart = at;
    }
    addText(textStart, html.size(), html);
}

// Skips the tag, comment or declaration at `at`, and the raw content that follows a start
// tag of a raw element, with its end tag. Returns where text may start again.
qsizetype HtmlTextRuns::skipTag(QStringView html, qsizetype at)
{
    // The search for "-->" starts after "<!--", so "<!-->" does not close itself.
    if (html.mid(at).startsWith(u"<!--"))
        return indexAfter(html, u"-->", at + 4);
    const QChar kind = html.at(at + 1);
    // Declarations, processing instructions and a "</" not followed by a letter end at the next
    // ">", and quotes inside them are ignored.
    if (kind == u'!' || kind == u'?' || (kind == u'/' && !(at + 2 < html.size() && isAsciiLetter(html.at(at + 2)))))
        return indexAfter(html, u">", at + 1);

    const bool endTag = kind == u'/';
    qsizetype i = at + (endTag ? 2 : 1);
    const qsizetype nameStart = i;
    while (i < html.size() && !isSpace(html.at(i)) && html.at(i) != u'/' && html.at(i) != u'>')
        ++i;
    const QStringView name = html.mid(nameStart, i - nameStart);
    // Attributes: a quote opens a value only right after "=".
    while (i < html.size() && html.at(i) != u'>') {
        if (html.at(i) == u'=') {
            ++i;
            while (i < html.size() && isSpace(html.at(i)))
                ++i;
            if (i < html.size() && (html.at(i) == u'"' || html.at(i) == u'\'')) {
                // An unclosed quote runs the tag on to the end of the input.
                const qsizetype close = html.indexOf(html.at(i), i + 1);
                i = close < 0 ? html.size() : close + 1;
            }
            continue;
        }
        ++i;
    }
    i = qMin(i + 1, html.size());
    if (endTag || !hasRawContent(name))
        return i;
    if (name.compare(u"plaintext", Qt::CaseInsensitive) == 0)
        return html.size();
    // The raw content runs to the first "</name" followed by a space, "/" or ">".
    const QString closing = QStringLiteral("</") + name.toString();
    // A hit such as "</scripts" is not the end tag; the search goes on from one unit later.
    for (qsizetype from = i;;) {
        const qsizetype found = html.indexOf(closing, from, Qt::CaseInsensitive);
        if (found < 0)
            return html.size();
        const qsizetype after = found + closing.size();
        if (after >= html.size() || isSpace(html.at(after)) || html.at(after) == u'/' || html.at(after) == u'>')
            return skipTag(html, found);
        from = found + 1;
    }
}

void HtmlTextRuns::addText(qsizetype start, qsizetype end, QStringView html)
{
    if (end <= start)
        return;
    m_text.append({start, end});
    // Each "&" in the run is tried; a recognised reference is clipped to the run's end and
    // recorded, and the scan goes on after it.
    for (qsizetype at = html.indexOf(u'&', start); at >= 0 && at < end; at = html.indexOf(u'&', at + 1)) {
        const qsizetype referenceStop = qMin(referenceEnd(html, at), end);
        if (referenceStop > at + 1) {
            m_references.append({at, referenceStop});
            at = referenceStop - 1;
        }
    }
}

QList<TextRange> HtmlTextRuns::markable(TextRange range) const
{
    QList<TextRange> parts;
    // Finds the first run that ends after range.start; because the runs are ascending and
    // disjoint, the loop then visits only runs that overlap the range.
    auto run = std::upper_bound(m_text.cbegin(), m_text.cend(), range.start,
                                [](qsizetype at, const TextRange &text) { return at < text.end; });
    for (; run != m_text.cend() && run->start < range.end; ++run) {
        TextRange part{qMax(run->start, range.start), qMin(run->end, range.end)};
        // Shrink away from a reference that the part cuts at either end.
        auto reference = std::upper_bound(m_references.cbegin(), m_references.cend(), part.start,
                                          [](qsizetype at, const TextRange &r) { return at < r.end; });
        // The first reference ending after part.start is cut when it began before it, and the part
        // then starts at its end: with a reference [10,15) and a part starting at 12, the part
        // starts at 15.
        if (reference != m_references.cend() && reference->start < part.start)
            part.start = reference->end;
        reference = std::upper_bound(m_references.cbegin(), m_references.cend(), part.end,
                                     [](qsizetype at, const TextRange &r) { return at < r.end; });
        // At the other end the part is cut only when part.end falls strictly inside a reference;
        // the part then ends at that reference's start.
        if (reference != m_references.cend() && reference->start < part.end && part.end < reference->end)
            part.end = reference->start;
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts;
}
