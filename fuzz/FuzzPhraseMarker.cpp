// A book page's HTML from the library and a phrase typed into the search window: the first line
// of the input is the phrase, the rest the page.

#include <QList>

#include "FuzzText.h"
#include "PhraseMarker.h"

namespace {

const QString markStart = QStringLiteral("<font style=\"background:yellow;color:maroon\">");
const QString markEnd = QStringLiteral("</font>");

// Code points with the simple upper-case mapping; a lone surrogate stays itself.
QList<char32_t> upper(const QString &text)
{
    QList<char32_t> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text.at(i).unicode();
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        points.append(QChar::toUpper(point));
    }
    return points;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzzText(data, size);
    const qsizetype newline = input.indexOf(u'\n');
    const QString phrase = newline < 0 ? input : input.left(newline);
    const QString content = newline < 0 ? input + input : input.mid(newline + 1);

    const QString marked = PhraseMarker::markPhrase(content, phrase);
    if (PhraseMarker::markPhrase(content, QString()) != content)
        fuzzFailure("empty phrase changed the page", content);
    if (phrase.isEmpty())
        return 0;

    // Taking each mark back out leaves the page as it was, but for letter case inside the hits.
    // Only checkable when the page does not already hold the mark's own opening tag.
    if (!content.contains(markStart)) {
        QString unmarked = marked;
        unmarked.replace(markStart + phrase + markEnd, phrase);
        if (upper(unmarked) != upper(content))
            fuzzFailure("page changed beyond the marks",
                        phrase + QStringLiteral(" | ") + content + QStringLiteral(" -> ") + marked);
        const qsizetype marks = marked.count(markStart);
        const qsizetype phraseLength = upper(phrase).size();
        if (marks * phraseLength > upper(content).size())
            fuzzFailure("more marks than the page can hold", phrase + QStringLiteral(" | ") + content);
    }
    return 0;
}
