#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "store/ListRow.h"
#include "store/MediaKind.h"

class Library;

// A row of Film_info, Sound_info or Photo_info. Text columns read NULL as empty text.
struct MediaItemRecord
{
    qint64 id = 0;
    QString title;
    QString extension; // appended to the id as stored: no dot is added
    // 0 when NULL or no whole number: 0 stands for "no parent" and is no subject's id, so no
    // subject's folder is looked in.
    qint64 subjectId = 0;
    QString description;
    bool hasExtension = true; // false: the column is NULL and the row names no file
};

// The statements on the item tables of the three media kinds. Books are not media items:
// passing MediaKind::Books throws LibraryError.
namespace MediaQueries {

// The items of one subject, in the order the rows come: no order is asked for. Each id is
// carried as the decimal text of its number (wholeNumber, store/RowId.h): a row whose id is
// stored as the text "007" is the item 7; an id that is no whole number is carried as stored,
// and opens nothing.
QList<ListRow> ofSubject(const Library &library, MediaKind kind, qint64 subjectId);
// The one reader of an item's row, for the photo viewer and the player; none when no row has
// the id. A row is found by the number its id reads as, whatever the library stored: 7, 7.0,
// "7" or "007". Its file is then named by that number (LibraryPaths::mediaFile): the row
// stored as "007" is the item 7 and its file is "7" + extension, as the list carries it.
std::optional<MediaItemRecord> item(const Library &library, MediaKind kind, qint64 itemId);

void insert(const Library &library, MediaKind kind, const MediaItemRecord &item);

} // namespace MediaQueries
