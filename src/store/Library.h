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
    enum class OpenMode {
        Automatic, // read-write when the file and its folder can be written, else read-only
        ReadOnly,  // never writes, not even the engine's side files (checks, read-only media)
    };

    // Opens an existing library. Read-only libraries are opened so that nothing is written
    // beside them: a library on a disc may be in WAL journal mode, whose shared-memory file
    // cannot be made there.
    static std::unique_ptr<Library> open(const QString &databasePath, OpenMode mode = OpenMode::Automatic);
    // Creates a new library file with the full schema (demo library, tests, export target).
    static std::unique_ptr<Library> create(const QString &databasePath);
    // An empty library in memory with the full schema: what a library should look like.
    static std::unique_ptr<Library> createInMemory();
    ~Library();

    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // Runs a row-returning statement; the query stands before its first row.
    QSqlQuery query(const QString &sql, const QVariantList &params = {}) const;
    // Runs a statement that returns no rows.
    void exec(const QString &sql, const QVariantList &params = {}) const;
    void transaction() const;
    void commit() const;
    void rollback() const;
    // Throws LibraryError when no change could be written now: the file is read-only, or
    // another program holds it for writing (after the engine's wait for it). Writes nothing.
    void probeWrite() const;
    // False where probeWrite throws, and for a library opened read-only.
    bool canWrite() const;

    bool isReadOnly() const { return m_readOnly; }
    QString path() const { return m_path; }
    sqlite3 *handle() const;

private:
    enum class Access { ReadWrite, ReadOnly, Immutable };
    Library(const QString &path, Access access);
    static std::unique_ptr<Library> openChecked(const QString &path, Access access);
    void applySchema() const;
    QString m_connectionName;
    QString m_path;
    bool m_readOnly = false;
};

// A column of the current row as text; NULL reads as empty text.
QString textOf(const QSqlQuery &query, const char *column);
