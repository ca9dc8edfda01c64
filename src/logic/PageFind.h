#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Find in the page the reader shows. The page gives its text as the texts of its text nodes
// in document order; a phrase is found in them as the search window finds it (PersianFold,
// LikeMatcher: the same letters taken for one, the same wildcards), across the edges of
// nodes, so a word split by bold or a link is still one word. Each hit comes back as the
// pieces of the nodes it covers, in the page's own letters.
namespace PageFind {

struct Piece
{
    int node = 0;
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const Piece &other) const = default;
};
using Hit = QList<Piece>;

// The hits from the start of the page to its end, none overlapping. A phrase that folds to
// nothing or is only wildcards finds nothing.
QList<Hit> find(const QStringList &nodeTexts, const QString &phrase);

} // namespace PageFind
