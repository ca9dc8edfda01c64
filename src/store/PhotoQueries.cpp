/*
 * Looks up one photo by its decimal id text and copies the row's columns into a PhotoRow, or gives
 * nothing when the text or the row is missing.
 */
#include "store/PhotoQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/MediaKind.h"

namespace PhotoQueries {

std::optional<PhotoRow> photo(const Library &library, const QString &id)
{
    bool numeric = false;
    // Surrounding spaces are dropped, so " 7 " finds id 7, while "" or "abc" gives nothing.
    const qint64 key = id.trimmed().toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    QSqlQuery query = library.query(QStringLiteral("select id, title, subject_id, extension from %1 where id=?")
                                        .arg(MediaKinds::itemTable(MediaKind::Photo)),
                                    {key});
    if (!query.next())
        return std::nullopt;
    PhotoRow row;
    row.id = query.value(0).toString();
    row.title = query.value(1).toString();
    row.subjectId = query.value(2).toString();
    // Read from the raw value, because a NULL extension turns into the same empty string as a
    // stored "".
    row.hasExtension = !query.value(3).isNull();
    row.extension = query.value(3).toString();
    return row;
}

} // namespace PhotoQueries
