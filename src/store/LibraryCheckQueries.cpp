/*
 * Builds one select per table from column expressions so that a library missing a column still
 * runs: an absent column becomes NULL or 0, and the check learns of it from its own column sets.
 * Each scan first probes whether the table has row ids. It then hands every result row to a reader
 * that copies fixed result positions into a row struct, calling rowRead after each row.
 * expectedTables reads the program's own schema from a fresh in-memory library, while columnsOf,
 * columnNames and rowCount describe the library being checked.
 */
#include "store/LibraryCheckQueries.h"

#include <functional>

#include <QSqlQuery>

#include "store/Library.h"
#include "store/LibraryError.h"

namespace LibraryCheckQueries {

namespace {

// A fixed column name of the scanned table (alias r), or NULL when the library lacks it.
QString column(const Columns &columns, const char *name)
{
    // Columns holds lower-case names, so the fixed name is looked up as given. An absent column
    // becomes the literal NULL, which reads as a null value whose storage class is "null".
    const QString text = QString::fromLatin1(name);
    return columns.contains(text) ? QStringLiteral("r.") + text : QStringLiteral("NULL");
}

// The column and its storage class, two result columns.
QString typed(const Columns &columns, const char *name)
{
    // For a present id this yields "r.id, typeof(r.id)", and for an absent parent_id "NULL,
    // typeof(NULL)". The result width stays two either way, so the readers' fixed indexes hold.
    const QString value = column(columns, name);
    return value + QStringLiteral(", typeof(") + value + u')';
}

// This yields a boolean expression. With no such column it is the constant 0, so a missing title
// column reads as not null rather than as a NULL title.
QString isNull(const Columns &columns, const char *name)
{
    return columns.contains(QString::fromLatin1(name))
        ? QStringLiteral("r.") + QString::fromLatin1(name) + QStringLiteral(" is null")
        : QStringLiteral("0");
}

// Whether a row of another table has the id in the scanned row's column.
QString exists(const Columns &columns, const char *name, const QString &table, const Columns &target)
{
    // Without the scanned column, or without an id column in the target table, the test is the
    // constant 0 (false) instead of a statement that would fail on an unknown column.
    if (!columns.contains(QString::fromLatin1(name)) || !target.contains(QStringLiteral("id")))
        return QStringLiteral("0");
    return QStringLiteral("exists(select 1 from %1 t where t.id = r.%2)").arg(table, QString::fromLatin1(name));
}

// Reads the value at index and its typeof at index + 1, the pair that typed() emits; callers step
// their indexes by two for each typed column.
Cell cellAt(const QSqlQuery &query, int index)
{
    return {query.value(index), query.value(index + 1).toString()};
}

// Runs "select <rowid>, <rest> from <table> r" and hands every row to read; tables made
// WITHOUT ROWID have no row ids and are read with -1 in their place.
void scan(const Library &library, const QString &table, const QString &rest, const RowRead &rowRead,
          const std::function<void(const QSqlQuery &, qint64)> &read)
{
    // The row id comes first, at result index 0, so the rest's columns start at 1. A NULL there,
    // read when the table has no row ids, is passed on as -1.
    const auto run = [&](const QString &rowid) {
        QSqlQuery query = library.query(QStringLiteral("select %1, %2 from %3 r").arg(rowid, rest, table));
        while (query.next()) {
            read(query, query.isNull(0) ? -1 : query.value(0).toLongLong());
            if (rowRead)
                rowRead();
        }
    };
    bool hasRowid = true;
    // A limit 0 probe returns no rows whatever the table holds. A LibraryError from it is taken to
    // mean the table has no rowid column.
    try {
        library.query(QStringLiteral("select rowid from %1 limit 0").arg(table));
    } catch (const LibraryError &) {
        hasRowid = false;
    }
    run(hasRowid ? QStringLiteral("r.rowid") : QStringLiteral("NULL"));
}

} // namespace

QList<TableDeclaration> expectedTables()
{
    // A fresh in-memory library carries the program's schema, so its sqlite_master is the
    // reference. Names starting with sqlite, the engine's internal tables, are left out.
    const auto schema = Library::createInMemory();
    QList<TableDeclaration> tables;
    QSqlQuery query = schema->query(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by rowid"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        tables.append({name, columnsOf(*schema, name)});
    }
    return tables;
}

QList<OwnStatement> ownStatements(const Library &library)
{
    QList<OwnStatement> found;
    // Only the declared type, name and table of views and triggers are read; none is run.
    QSqlQuery query = library.query(QStringLiteral(
        "select type, name, tbl_name from sqlite_master where type in ('view', 'trigger') order by rowid"));
    while (query.next())
        found.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return found;
}

QList<ColumnDeclaration> columnsOf(const Library &library, const QString &table)
{
    QList<ColumnDeclaration> columns;
    QSqlQuery query =
        library.query(QStringLiteral("select name, type from pragma_table_info(?) order by cid"), {table});
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString()});
    return columns;
}

Columns columnNames(const QList<ColumnDeclaration> &columns)
{
    Columns names;
    for (const ColumnDeclaration &column : columns)
        names.insert(column.name.toLower());
    return names;
}

qint64 rowCount(const Library &library, const QString &table)
{
    QSqlQuery query = library.query(QStringLiteral("select count(*) from %1").arg(table));
    // The table name is pasted into the statement rather than bound; when no row comes back, the
    // count is 0.
    return query.next() ? query.value(0).toLongLong() : 0;
}

QList<SubjectScanRow> scanSubjects(const Library &library, MediaKind kind, const Columns &columns,
                                   const RowRead &rowRead)
{
    QList<SubjectScanRow> rows;
    // Result layout: 0 rowid, 1-2 id and its type, 3-4 parent_id and its type, 5 title-is-null.
    // The reader below depends on these indexes.
    const QString rest = typed(columns, "id") + u',' + typed(columns, "parent_id") + u',' + isNull(columns, "title");
    scan(library, MediaKinds::subjectTable(kind), rest, rowRead, [&](const QSqlQuery &query, qint64 rowid) {
        rows.append({rowid, cellAt(query, 1), cellAt(query, 3), query.value(5).toBool()});
    });
    return rows;
}

QList<BookScanRow> scanBooks(const Library &library, const Columns &columns, const RowRead &rowRead)
{
    QList<BookScanRow> rows;
    // Layout: 0 rowid, 1-2 id, 3 title-is-null, 4 pic1. A NULL pic1 or a missing pic1 column
    // becomes an empty string.
    const QString rest = typed(columns, "id") + u',' + isNull(columns, "title") + u',' + column(columns, "pic1");
    scan(library, MediaKinds::itemTable(MediaKind::Books), rest, rowRead, [&](const QSqlQuery &query, qint64 rowid) {
        rows.append({rowid, cellAt(query, 1), query.value(3).toBool(),
                     query.isNull(4) ? QString() : query.value(4).toString()});
    });
    return rows;
}

QList<LinkScanRow> scanBookSubjects(const Library &library, const Columns &columns, const Columns &books,
                                    const Columns &subjects, const RowRead &rowRead)
{
    QList<LinkScanRow> rows;
    // Layout: 1-2 book_id, 3-4 subject_id, 5 book exists, 6 subject exists. Both existence tests
    // look in the tables of the Books kind.
    const QString rest = typed(columns, "book_id") + u',' + typed(columns, "subject_id") + u','
        + exists(columns, "book_id", MediaKinds::itemTable(MediaKind::Books), books) + u','
        + exists(columns, "subject_id", MediaKinds::subjectTable(MediaKind::Books), subjects);
    scan(library, QStringLiteral("book_subjects"), rest, rowRead, [&](const QSqlQuery &query, qint64 rowid) {
        rows.append({rowid, cellAt(query, 1), cellAt(query, 3), query.value(5).toBool(), query.value(6).toBool()});
    });
    return rows;
}

QList<PageScanRow> scanPages(const Library &library, const Columns &columns, const Columns &books,
                             const RowRead &rowRead)
{
    QList<PageScanRow> rows;
    // Layout: 1-2 id, 3-4 book_id, 5 title-is-null, 6 book exists in the Books item table.
    const QString rest = typed(columns, "id") + u',' + typed(columns, "book_id") + u',' + isNull(columns, "title")
        + u',' + exists(columns, "book_id", MediaKinds::itemTable(MediaKind::Books), books);
    scan(library, QStringLiteral("book_index"), rest, rowRead, [&](const QSqlQuery &query, qint64 rowid) {
        rows.append({rowid, cellAt(query, 1), cellAt(query, 3), query.value(5).toBool(), query.value(6).toBool()});
    });
    return rows;
}

QList<ItemScanRow> scanItems(const Library &library, MediaKind kind, const Columns &columns, const Columns &subjects,
                             const RowRead &rowRead)
{
    QList<ItemScanRow> rows;
    // Layout: 1-2 id, 3-4 subject_id, 5 extension as a raw value of any storage class, 6
    // title-is-null, 7 subject exists in this kind's subject table.
    const QString rest = typed(columns, "id") + u',' + typed(columns, "subject_id") + u','
        + column(columns, "extension") + u',' + isNull(columns, "title") + u','
        + exists(columns, "subject_id", MediaKinds::subjectTable(kind), subjects);
    scan(library, MediaKinds::itemTable(kind), rest, rowRead, [&](const QSqlQuery &query, qint64 rowid) {
        rows.append({rowid, cellAt(query, 1), cellAt(query, 3), query.value(5), query.value(6).toBool(),
                     query.value(7).toBool()});
    });
    return rows;
}

QList<KeyScanRow> scanStyles(const Library &library, const Columns &columns, const RowRead &rowRead)
{
    QList<KeyScanRow> rows;
    // Only the id and its storage class are read, at indexes 1 and 2.
    scan(library, QStringLiteral("styles"), typed(columns, "id"), rowRead, [&](const QSqlQuery &query, qint64 rowid) {
        rows.append({rowid, cellAt(query, 1)});
    });
    return rows;
}

} // namespace LibraryCheckQueries
