#pragma once

#include <memory>

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

struct sqlite3;

// The program's one connection to a library database "info.dat" (SQLite). Every statement
// runs with bound parameters; table names come only from MediaKind. Engine errors are thrown
// as LibraryError carrying the engine's message.
class Library
{
public:
    // Opens an existing library; read-only when the file or its folder cannot be written.
    static std::unique_ptr<Library> open(const QString &databasePath);
    // Creates a new library file with the full schema (demo library, tests, export target).
    static std::unique_ptr<Library> create(const QString &databasePath);
    ~Library();

    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // Runs a row-returning statement; the query stands before its first row.
    QSqlQuery query(const QString &sql, const QVariantList &params = {}) const;
    // Runs a statement that returns no rows.
    void exec(const QString &sql, const QVariantList &params = {}) const;
    void transaction() const;
    void commit() const;

    bool isReadOnly() const { return m_readOnly; }
    QString path() const { return m_path; }
    sqlite3 *handle() const;

private:
    Library(const QString &path, bool readOnly);
    QString m_connectionName;
    QString m_path;
    bool m_readOnly = false;
};

// A column of the current row as text; NULL reads as empty text.
QString textOf(const QSqlQuery &query, const char *column);
