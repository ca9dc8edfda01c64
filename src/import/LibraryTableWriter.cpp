/*
 * Writes old Jet tables one at a time into the new library's SQLite database. The constructor
 * keeps the schema's table names keyed by lower case. write either fits an old table to the schema
 * table of the same name, adding the columns it lacks, or creates a new table typed from the Jet
 * storage kinds. Either way, it streams the rows through one prepared insert. Each table runs
 * inside the savepoint old_table. If copying into a schema table fails, the savepoint is rolled
 * back and the table is rebuilt from its column names and types alone. Its indexes are then
 * restored and the rows are read again. rowDone follows every inserted row.
 */
#include "import/LibraryTableWriter.h"

#include <sqlite3.h>

#include <QSqlQuery>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/SqliteStatement.h"

namespace {

// Double quotes inside the name are doubled: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// Keyed by lower case because SQLite matches names without regard to case; the value keeps the
// schema's spelling.
QHash<QString, QString> schemaTables(const Library &library)
{
    QHash<QString, QString> tables;
    // The backslash escapes the underscore, which LIKE would otherwise take as any single
    // character.
    QSqlQuery query = library.query(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'"));
    while (query.next())
        tables.insert(query.value(0).toString().toLower(), query.value(0).toString());
    return tables;
}

struct ColumnDeclaration
{
    QString name;
    QString type;
};

QList<ColumnDeclaration> columnsOf(const Library &library, const QString &table)
{
    QList<ColumnDeclaration> columns;
    // The type is the declared text as written, and may be empty.
    QSqlQuery query = library.query(QStringLiteral("select name, type from pragma_table_info(?)"), {table});
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString()});
    return columns;
}

QStringList indexStatements(const Library &library, const QString &table)
{
    QStringList statements;
    // Indexes that SQLite makes for UNIQUE and PRIMARY KEY have no sql and are left out, so only
    // explicitly created indexes are replayed.
    QSqlQuery query = library.query(
        QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
        {table});
    while (query.next())
        statements.append(query.value(0).toString());
    return statements;
}

void bind(SqliteStatement &statement, int index, const QVariant &value)
{
    // A null QVariant, which readRows gives for NULL, takes the UnknownType case; dates arrive as
    // text and take the default.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        statement.bindText(index, static_cast<const std::string *>(nullptr));
        break;
    case QMetaType::LongLong:
        statement.bind(index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(statement.handle(), index, value.toDouble());
        break;
    case QMetaType::QByteArray:
        // Bound without a copy: the row's values outlive the statement's run.
        statement.bindBlob(index, *static_cast<const QByteArray *>(value.constData()));
        break;
    default:
        statement.bindText(index, value.toString());
        break;
    }
}

// The old table's columns matched to the declared ones; those without a match are appended to
// declared and named in added.
QStringList matchColumns(const JetDatabase::Table &table, QHash<QString, QString> *declared, QStringList *added)
{
    // For example, with declared holding title→Title and old columns TITLE and Extra, targets are
    // Title and Extra and added is Extra. Added names also go into declared, so a later column
    // differing only in case maps to the first one.
    added->clear();
    QStringList targets;
    for (const JetDatabase::Column &column : table.columns) {
        const QString known = declared->value(column.name.toLower());
        if (!known.isEmpty()) {
            targets.append(known);
            continue;
        }
        declared->insert(column.name.toLower(), column.name);
        added->append(column.name);
        targets.append(column.name);
    }
    return targets;
}

QString declaration(const JetDatabase::Table &table, const QString &column)
{
    // Matched by exact name; a name with no old column gets no type.
    for (const JetDatabase::Column &old : table.columns) {
        if (old.name == column)
            return quoted(column) + u' ' + JetDatabase::declaredType(old.storage);
    }
    return quoted(column);
}

} // namespace

LibraryTableWriter::LibraryTableWriter(const Library &library, std::function<void()> rowDone)
    : m_library(library),
      m_rowDone(std::move(rowDone)),
      m_schemaTables(schemaTables(library))
{
}

ImportedTable LibraryTableWriter::write(const JetDatabase::Table &table, const RowSource &rows)
{
    ImportedTable report;
    // The match ignores case, and a known table keeps the schema's spelling.
    report.known = m_schemaTables.contains(table.name.toLower());
    report.name = report.known ? m_schemaTables.value(table.name.toLower()) : table.name;
    // A table without columns gets no savepoint and no table, and is reported with zero rows.
    if (table.columns.isEmpty())
        return report;

    // Nested in the transaction the caller holds, so one table's changes can be undone alone.
    m_library.exec(QStringLiteral("savepoint old_table"));
    QStringList targetColumns;
    if (report.known) {
        targetColumns = fitKnownTable(report.name, table, &report.addedColumns);
    } else {
        createTable(report.name, table);
        for (const JetDatabase::Column &column : table.columns)
            targetColumns.append(column.name);
    }
    // Only a schema table gets a second try; an error in a newly created table goes up unchanged.
    try {
        report.rows = copyRows(report.name, targetColumns, rows);
    } catch (const LibraryError &) {
        if (!report.known)
            throw;
        // Undoes the added columns and any rows already inserted. The savepoint stays open for the
        // second pass and its release below.
        m_library.exec(QStringLiteral("rollback to old_table"));
        // Added columns are worked out again, because the rollback removed them.
        targetColumns = keepWithoutConstraints(report.name, table, &report.addedColumns);
        report.constraintsDropped = true;
        // rows is read again from the first row, and rowDone fires once more for each row of this
        // pass.
        report.rows = copyRows(report.name, targetColumns, rows);
    }
    m_library.exec(QStringLiteral("release old_table"));
    return report;
}

QStringList LibraryTableWriter::fitKnownTable(const QString &tableName, const JetDatabase::Table &table,
                                              QStringList *added)
{
    QHash<QString, QString> declared;
    for (const ColumnDeclaration &column : columnsOf(m_library, tableName))
        declared.insert(column.name.toLower(), column.name);
    const QStringList targets = matchColumns(table, &declared, added);
    // Each missing column is added with ALTER TABLE, typed from its Jet storage.
    for (const QString &column : *added)
        m_library.exec(
            QStringLiteral("alter table %1 add column %2").arg(quoted(tableName), declaration(table, column)));
    return targets;
}

QStringList LibraryTableWriter::keepWithoutConstraints(const QString &tableName, const JetDatabase::Table &table,
                                                       QStringList *added)
{
    // Read before the drop, which removes a table's indexes with it.
    const QStringList indexes = indexStatements(m_library, tableName);
    QStringList declarations;
    QHash<QString, QString> declared;
    for (const ColumnDeclaration &column : columnsOf(m_library, tableName)) {
        // Only each column's name and declared type are carried over, so NOT NULL, UNIQUE,
        // defaults and keys are gone from the rebuilt table.
        declarations.append(quoted(column.name) + u' ' + column.type);
        declared.insert(column.name.toLower(), column.name);
    }
    const QStringList targets = matchColumns(table, &declared, added);
    for (const QString &column : *added)
        declarations.append(declaration(table, column));
    m_library.exec(QStringLiteral("drop table %1").arg(quoted(tableName)));
    m_library.exec(QStringLiteral("create table %1 (%2)").arg(quoted(tableName), declarations.join(u", ")));
    for (const QString &index : indexes)
        m_library.exec(index);
    return targets;
}

void LibraryTableWriter::createTable(const QString &tableName, const JetDatabase::Table &table)
{
    QStringList declarations;
    for (const JetDatabase::Column &column : table.columns)
        declarations.append(declaration(table, column.name));
    m_library.exec(QStringLiteral("create table %1 (%2)").arg(quoted(tableName), declarations.join(u", ")));
}

qint64 LibraryTableWriter::copyRows(const QString &tableName, const QStringList &targetColumns, const RowSource &rows)
{
    QStringList names;
    for (const QString &column : targetColumns)
        names.append(quoted(column));
    // One placeholder per column: three columns give "?, ?, ?".
    const QString marks = QStringList(targetColumns.size(), QStringLiteral("?")).join(u", ");
    SqliteStatement insert(
        m_library.handle(),
        QStringLiteral("insert into %1 (%2) values (%3)").arg(quoted(tableName), names.join(u", "), marks));
    qint64 written = 0;
    // The callback always answers true, so the whole table is read unless rowDone throws.
    rows([&](const QVariantList &values) {
        // Values are bound by position; an old row has one value per old column, and there are as
        // many target columns.
        for (int i = 0; i < values.size(); ++i)
            bind(insert, i + 1, values.at(i));
        insert.run();
        ++written;
        m_rowDone();
        return true;
    });
    return written;
}
