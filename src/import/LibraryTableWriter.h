#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "import/JetDatabase.h"

class Library;

// What became of one old table in the new library.
struct ImportedTable
{
    QString name; // as the new library names it
    qint64 rows = 0;
    bool known = false;              // one of the program's own tables
    bool constraintsDropped = false; // its rows broke the schema's constraints and were kept as found
    QStringList addedColumns;        // columns the schema does not know, added to a known table
};

// Writes an old table's rows into a new library made with the program's schema: a table of
// the schema (matched without regard to case, as SQLite and Jet both match names) keeps its
// declaration and gains the old table's other columns; any other table is made with the old
// columns typed from their Jet types. Rows that break a schema table's constraints (a NULL in
// a NOT NULL column, a repeated or fractional id) are kept as found: the table is made again
// with the same columns and types and its indexes, without the constraints. Every value is
// bound as it came: NULL, integer, real, text or bytes.
class LibraryTableWriter
{
public:
    // Hands each row to the function it is given, until that returns false.
    using RowSource = std::function<void(const std::function<bool(const QVariantList &)> &)>;

    // rowDone is called after every row written; it may throw to stop the import.
    LibraryTableWriter(const Library &library, std::function<void()> rowDone);

    // Runs in a savepoint of the caller's transaction; throws LibraryError.
    ImportedTable write(const JetDatabase::Table &table, const RowSource &rows);

private:
    QStringList fitKnownTable(const QString &tableName, const JetDatabase::Table &table, QStringList *added);
    QStringList keepWithoutConstraints(const QString &tableName, const JetDatabase::Table &table, QStringList *added);
    void createTable(const QString &tableName, const JetDatabase::Table &table);
    qint64 copyRows(const QString &tableName, const QStringList &targetColumns, const RowSource &rows);

    const Library &m_library;
    std::function<void()> m_rowDone;
    QHash<QString, QString> m_schemaTables; // lower-case name to name
};
