#pragma once

#include <QList>
#include <QMap>
#include <QSet>

#include "store/ListRow.h"
#include "store/MediaKind.h"

class Library;

// What one CD carries, as the rows of Export say it: the whole book collection or not, and
// media items by kind. Kinds with no item chosen have no entry.
struct CdSelection
{
    bool books = false;
    QMap<MediaKind, QSet<qint64>> items;

    friend bool operator==(const CdSelection &, const CdSelection &) = default;
};

// Choosing the items of a CD: the items to choose from and the Export rows of one CD id.
namespace CdSelectionQueries {

// Every item of one media kind, by title in Persian order; ids as decimal text, and items
// whose id is no whole number are left out, since no Export row could name them.
QList<ListRow> itemsOf(const Library &library, MediaKind kind);
// The rows of one CD id as a selection. Parts are read as the export reads them, trimmed;
// rows naming no known part or no whole-number id are not part of it.
CdSelection selectionOf(const Library &library, qint64 cdId);
// Makes the rows of one CD id say what selection says, in one transaction: rows of what is no
// longer chosen go, what is newly chosen is added, rows already there and rows this
// selection cannot name stay as they are. Throws LibraryError with nothing changed.
void save(const Library &library, qint64 cdId, const CdSelection &selection);

} // namespace CdSelectionQueries
