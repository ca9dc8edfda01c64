/*
 * Reads and writes the styles table through the library's query helpers, one statement per call,
 * with every value bound.
 */
#include "store/StyleQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/Library.h"

namespace StyleQueries {

QList<StyleRecord> all(const Library &library)
{
    // Columns are looked up by name, so the order select * gives them in does not matter.
    QSqlQuery query = library.query(QStringLiteral("select * from styles"));
    QList<StyleRecord> styles;
    while (query.next()) {
        styles.append(
            {query.value(QStringLiteral("id")).toLongLong(), textOf(query, "title"), textOf(query, "format")});
    }
    return styles;
}

void insert(const Library &library, const StyleRecord &style)
{
    // Keeps the given id rather than letting the table choose one.
    library.exec(QStringLiteral("insert into styles (id, title, format) values (?, ?, ?)"),
                 {style.id, style.title, style.format});
}

std::optional<StyleRecord> style(const Library &library, qint64 styleId)
{
    QSqlQuery query = library.query(QStringLiteral("select id, title, format from styles where id = ?"), {styleId});
    if (!query.next())
        return std::nullopt;
    return StyleRecord{query.value(0).toLongLong(), textOf(query, "title"), textOf(query, "format")};
}

qint64 add(const Library &library, const QString &title, const QString &format)
{
    QSqlQuery query =
        library.query(QStringLiteral("insert into styles (title, format) values (?, ?)"), {title, format});
    // The new row's id as the driver reports it after the insert.
    return query.lastInsertId().toLongLong();
}

int update(const Library &library, qint64 styleId, const QString &title, const QString &format)
{
    QSqlQuery query =
        library.query(QStringLiteral("update styles set title = ?, format = ? where id = ?"), {title, format, styleId});
    // Rows the update matched: 0 when no style has styleId.
    return query.numRowsAffected();
}

} // namespace StyleQueries
