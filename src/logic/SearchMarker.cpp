/*
 * Folds the phrase, finds its matches in a folded copy of the page, maps each match back to the
 * page's own positions, splits it into the pieces the reader sees, and copies the page with a mark
 * around each piece.
 */
#include "logic/SearchMarker.h"

#include "logic/FoldedText.h"
#include "logic/HtmlTextRuns.h"
#include "logic/LikeMatcher.h"
#include "store/PersianFold.h"

namespace SearchMarker {

QString markMatches(const QString &html, const QString &searchPhrase)
{
    const LikeMatcher matcher(PersianFold::fold(searchPhrase));
    // An empty page comes back unchanged without building the folded copy.
    if (matcher.marksNothing() || html.isEmpty())
        return html;
    const FoldedText folded(html);
    const QList<TextRange> matches = matcher.findAll(folded.text());
    if (matches.isEmpty())
        return html;
    const HtmlTextRuns runs(html);

    // Matches that touch are marked as one: the page gets fewer elements and looks the same.
    QList<TextRange> parts;
    for (const TextRange &match : matches) {
        for (const TextRange &part : runs.markable(folded.originalRange(match))) {
            if (!parts.isEmpty() && parts.last().end == part.start)
                parts.last().end = part.end;
            else
                parts.append(part);
        }
    }

    QString marked;
    marked.reserve(html.size() + parts.size() * (kMarkStart.size() + kMarkEnd.size()));
    qsizetype copied = 0;
    for (const TextRange &part : parts) {
        // copied is how far the page has been written; the text between marks is copied as it
        // stands, so only the mark tags are added.
        marked += QStringView(html).mid(copied, part.start - copied);
        marked += kMarkStart;
        marked += QStringView(html).mid(part.start, part.end - part.start);
        marked += kMarkEnd;
        copied = part.end;
    }
    // Whatever follows the last mark is copied last.
    marked += QStringView(html).mid(copied);
    return marked;
}

} // namespace SearchMarker
