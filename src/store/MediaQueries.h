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
    qint64 subjectId = 0;
    QString description;
    bool hasExtension = true; // false: the column is NULL and the row names no file
};

// The statements on the item tables of the three media kinds. Books are not media items:
// passing MediaKind::Books throws LibraryError.
namespace MediaQueries {

// The items of one subject, in the order the rows come: no order is asked for.
QList<ListRow> ofSubject(const Library &library, MediaKind kind, qint64 subjectId);
// One item; none when the row has gone.
std::optional<MediaItemRecord> item(const Library &library, MediaKind kind, qint64 itemId);

void insert(const Library &library, MediaKind kind, const MediaItemRecord &item);

} // namespace MediaQueries
