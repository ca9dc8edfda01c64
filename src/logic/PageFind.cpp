#include "logic/PageFind.h"

#include <algorithm>

#include "logic/FoldedText.h"
#include "logic/LikeMatcher.h"
#include "store/PersianFold.h"

namespace PageFind {

QList<Hit> find(const QStringList &nodeTexts, const QString &phrase)
{
    const LikeMatcher matcher(PersianFold::fold(phrase));
    if (matcher.marksNothing())
        return {};
    // Where each node starts in the text of the whole page.
    QList<qsizetype> starts;
    starts.reserve(nodeTexts.size() + 1);
    QString whole;
    for (const QString &text : nodeTexts) {
        starts.append(whole.size());
        whole += text;
    }
    starts.append(whole.size());

    const FoldedText folded(whole);
    QList<Hit> hits;
    for (const TextRange &match : matcher.findAll(folded.text())) {
        const TextRange original = folded.originalRange(match);
        // The last node starting at or before the hit's start, then every node it runs into.
        auto node = std::upper_bound(starts.begin(), starts.end() - 1, original.start) - starts.begin() - 1;
        Hit hit;
        for (; node < nodeTexts.size() && starts.at(node) < original.end; ++node) {
            const qsizetype start = std::max(original.start, starts.at(node)) - starts.at(node);
            const qsizetype end = std::min(original.end, starts.at(node + 1)) - starts.at(node);
            if (end > start)
                hit.append({int(node), start, end});
        }
        if (!hit.isEmpty())
            hits.append(hit);
    }
    return hits;
}

} // namespace PageFind
