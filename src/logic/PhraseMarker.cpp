#include "PhraseMarker.h"

#include <algorithm>

#include <QList>

namespace PhraseMarker {

namespace {

struct CodePoint
{
    char32_t upper; // simple upper-case mapping
    qsizetype width; // UTF-16 units in the original text
    bool operator==(const CodePoint &other) const { return upper == other.upper; }
};

// Case is folded one code point at a time with the simple (one-to-one) upper-case mapping, so
// a position in the upper-cased text is a position in the original too, and a surrogate pair
// is never split: a phrase can only start and end on a code point boundary. A lone surrogate
// stays itself, so it matches only the same lone surrogate.
QList<CodePoint> upperCodePoints(QStringView text)
{
    QList<CodePoint> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : char32_t(c.unicode());
        const qsizetype width = pair ? 2 : 1;
        points.append({QChar::toUpper(point), width});
        i += width;
    }
    return points;
}

} // namespace

QString markPhrase(const QString &content, const QString &phrase)
{
    if (phrase.isEmpty())
        return content;
    const QList<CodePoint> text = upperCodePoints(content);
    const QList<CodePoint> wanted = upperCodePoints(phrase);
    const QString marked = QStringLiteral("<font style=\"background:yellow;color:maroon\">") + phrase
        + QStringLiteral("</font>");

    QString result;
    result.reserve(content.size());
    qsizetype point = 0; // position in text, in code points
    qsizetype unit = 0;  // the same position in content, in UTF-16 units
    while (point < text.size()) {
        const bool hit = text.size() - point >= wanted.size()
            && std::equal(wanted.cbegin(), wanted.cend(), text.cbegin() + point);
        const qsizetype length = hit ? wanted.size() : 1;
        qsizetype width = 0;
        for (qsizetype i = 0; i < length; ++i)
            width += text.at(point + i).width;
        if (hit)
            result += marked;
        else
            result += QStringView(content).mid(unit, width);
        unit += width;
        point += length;
    }
    return result;
}

} // namespace PhraseMarker
