#include "store/MediaQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/LibraryError.h"

namespace {

QString itemTable(MediaKind kind)
{
    if (kind == MediaKind::Books)
        throw LibraryError(QStringLiteral("Books are not media items"));
    return MediaKinds::itemTable(kind);
}

} // namespace

namespace MediaQueries {

QList<ListRow> ofSubject(const Library &library, MediaKind kind, qint64 subjectId)
{
    QSqlQuery query =
        library.query(QStringLiteral("select id, title from %1 where subject_id=?").arg(itemTable(kind)), {subjectId});
    QList<ListRow> rows;
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0).toString()});
    return rows;
}

std::optional<MediaItemRecord> item(const Library &library, MediaKind kind, qint64 itemId)
{
    QSqlQuery query = library.query(QStringLiteral("select * from %1 where id=?").arg(itemTable(kind)), {itemId});
    if (!query.next())
        return std::nullopt;
    return MediaItemRecord{query.value(QStringLiteral("id")).toLongLong(),
                           textOf(query, "title"),
                           textOf(query, "extension"),
                           query.value(QStringLiteral("subject_id")).toLongLong(),
                           textOf(query, "description"),
                           !query.value(QStringLiteral("extension")).isNull()};
}

void insert(const Library &library, MediaKind kind, const MediaItemRecord &item)
{
    library.exec(QStringLiteral("insert into %1 (id, title, extension, subject_id, description) "
                                "values (?, ?, ?, ?, ?)")
                     .arg(itemTable(kind)),
                 {item.id, item.title, item.hasExtension ? QVariant(item.extension) : QVariant(), item.subjectId,
                  item.description});
}

} // namespace MediaQueries
