#pragma once

#include <functional>

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "store/MediaKind.h"

class Library;

// The statements of the library check: what the schema declares and every row of the tables
// the viewer reads, each read in a single pass. Table names come from MediaKind and fixed
// names; a column the library lacks is read as NULL (the check knows which ones are absent
// and skips what depends on them).
namespace LibraryCheckQueries {

struct ColumnDeclaration
{
    QString name;
    QString type; // as declared, such as "INTEGER" or "" when none was given
};

struct TableDeclaration
{
    QString name;
    QList<ColumnDeclaration> columns;
};

// Lower-case names of the columns a table has.
using Columns = QSet<QString>;

// A value and the engine's own name for its storage class: "integer", "real", "text",
// "blob" or "null".
struct Cell
{
    QVariant value;
    QString type;
};

struct SubjectScanRow
{
    qint64 rowid = -1; // -1 for a table without row ids
    Cell id;
    Cell parentId;
    bool titleNull = false;
};

struct BookScanRow
{
    qint64 rowid = -1;
    Cell id;
    bool titleNull = false;
    QString pic1;
};

struct LinkScanRow
{
    qint64 rowid = -1;
    Cell bookId;
    Cell subjectId;
    bool bookExists = false;
    bool subjectExists = false;
};

struct PageScanRow
{
    qint64 rowid = -1;
    Cell id;
    Cell bookId;
    bool titleNull = false;
    bool bookExists = false;
};

struct ItemScanRow
{
    qint64 rowid = -1;
    Cell id;
    Cell subjectId;
    QVariant extension;
    bool titleNull = false;
    bool subjectExists = false;
};

struct KeyScanRow
{
    qint64 rowid = -1;
    Cell id;
};

// The tables of the library format with their columns, as the program's schema declares them.
QList<TableDeclaration> expectedTables();
// The columns a table of the library declares; empty when there is no such table.
// A view or a trigger of the library, as its schema declares it; nothing of it is run.
struct OwnStatement
{
    QString type; // "view" or "trigger"
    QString name;
    QString table; // the table a trigger is on; a view's own name
};
QList<OwnStatement> ownStatements(const Library &library);

QList<ColumnDeclaration> columnsOf(const Library &library, const QString &table);
Columns columnNames(const QList<ColumnDeclaration> &columns);
qint64 rowCount(const Library &library, const QString &table);

// Called once for every row read, so a long read can show its progress.
using RowRead = std::function<void()>;

// The columns given are those of the scanned table; books and subjects are the columns of
// book_info and of the kind's subject table, for the existence tests.
QList<SubjectScanRow> scanSubjects(const Library &library, MediaKind kind, const Columns &columns,
                                   const RowRead &rowRead = {});
QList<BookScanRow> scanBooks(const Library &library, const Columns &columns, const RowRead &rowRead = {});
QList<LinkScanRow> scanBookSubjects(const Library &library, const Columns &columns, const Columns &books,
                                    const Columns &subjects, const RowRead &rowRead = {});
QList<PageScanRow> scanPages(const Library &library, const Columns &columns, const Columns &books,
                             const RowRead &rowRead = {});
QList<ItemScanRow> scanItems(const Library &library, MediaKind kind, const Columns &columns, const Columns &subjects,
                             const RowRead &rowRead = {});
QList<KeyScanRow> scanStyles(const Library &library, const Columns &columns, const RowRead &rowRead = {});

} // namespace LibraryCheckQueries
