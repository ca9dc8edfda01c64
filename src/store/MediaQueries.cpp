#include "store/MediaQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/RowId.h"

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
    while (query.next()) {
        const QVariant id = query.value(0);
        const std::optional<qint64> number = wholeNumber(id);
        rows.append({query.value(1).toString(), number ? QString::number(*number) : id.toString()});
    }
    return rows;
}

std::optional<MediaItemRecord> item(const Library &library, MediaKind kind, qint64 itemId)
{
    const QString table = itemTable(kind);
    QSqlQuery query = library.query(QStringLiteral("select * from %1 where id=?").arg(table), {itemId});
    bool found = query.next();
    if (!found) {
        // An id stored as text is missed by the comparison with a number when the column keeps
        // text as text ("007", or "7" in a column without a type). Rare, and read only when the
        // number found nothing; the engine's cast also takes "7abc", which wholeNumber refuses.
        query = library.query(
            QStringLiteral("select * from %1 where typeof(id)='text' and cast(id as integer)=?").arg(table), {itemId});
        while (!found && query.next())
            found = wholeNumber(query.value(QStringLiteral("id"))) == itemId;
    }
    if (!found)
        return std::nullopt;
    return MediaItemRecord{itemId,
                           textOf(query, "title"),
                           textOf(query, "extension"),
                           wholeNumber(query.value(QStringLiteral("subject_id"))).value_or(0),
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
