// A book page's HTML from the library and a phrase typed into the search window: the first line
// of the input is the phrase, the rest the page.

#include "FuzzText.h"
#include "logic/SearchMarker.h"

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

    const QString marked = SearchMarker::markMatches(content, phrase);
    if (SearchMarker::markMatches(content, QString()) != content)
        fuzzFailure("empty phrase changed the page", content);

    // The marks only wrap the page's own letters: taken out again, they leave the page exactly
    // as it was, and they never nest. Only checkable when the page holds no mark-up of the
    // marks' own.
    if (content.contains(SearchMarker::kMarkStart) || content.contains(SearchMarker::kMarkEnd))
        return 0;
    QString unmarked;
    bool open = false;
    for (qsizetype at = 0; at < marked.size();) {
        if (QStringView(marked).mid(at).startsWith(SearchMarker::kMarkStart)) {
            if (open)
                fuzzFailure("a mark inside a mark", phrase + QStringLiteral(" | ") + content);
            open = true;
            at += SearchMarker::kMarkStart.size();
        } else if (QStringView(marked).mid(at).startsWith(SearchMarker::kMarkEnd)) {
            if (!open)
                fuzzFailure("a mark closed that was not open", phrase + QStringLiteral(" | ") + content);
            open = false;
            at += SearchMarker::kMarkEnd.size();
        } else {
            unmarked += marked.at(at++);
        }
    }
    if (open)
        fuzzFailure("a mark left open", phrase + QStringLiteral(" | ") + content);
    if (unmarked != content)
        fuzzFailure("page changed beyond the marks",
                    phrase + QStringLiteral(" | ") + content + QStringLiteral(" -> ") + marked);
    return 0;
}
