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

    enum class Statements {
        Refused, // expected tables that are views, or triggers, refuse the library (LibraryError)
        Allowed, // for the check, which names them without running them
    };

    // Opens an existing library. Read-only libraries are opened so that nothing is written
    // beside them: a library on a disc may be in WAL journal mode, whose shared-memory file
    // cannot be made there. Committed changes still in the "-wal" file of such a library are
    // read from a private copy of the file and its WAL (see WalCopy), made once and reused
    // while the originals stay the same.
    // A library is strangers' work: a table the program reads that is a view, or a trigger,
    // runs statements of the library's own, which may never end; such a library is refused.
    static std::unique_ptr<Library> open(const QString &databasePath, OpenMode mode = OpenMode::Automatic,
                                         Statements statements = Statements::Refused);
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
    // The library's file as the user's folder names it.
    QString path() const { return m_path; }
    // The file the engine reads: path(), or the private copy of a read-only WAL library.
    QString readFile() const { return m_readFile; }

    // No statement runs longer than this without the engine's giving a row back: a
    // stranger's query that never ends fails with LibraryError instead of holding the program.
    static int statementTimeLimitMs();
    static void setStatementTimeLimitMs(int milliseconds);
    sqlite3 *handle() const;

private:
    enum class Access { ReadWrite, ReadOnly, Immutable };
    Library(const QString &path, Access access);
    static std::unique_ptr<Library> openChecked(const QString &path, Access access);
    static std::unique_ptr<Library> openExisting(const QString &path, OpenMode mode);
    void applySchema() const;
    void refuseOwnStatements() const;
    QString m_connectionName;
    QString m_path;
    QString m_readFile;
    bool m_readOnly = false;
    struct StatementWatch;
    std::unique_ptr<StatementWatch> m_watch;
};

// A column of the current row as text; NULL reads as empty text.
QString textOf(const QSqlQuery &query, const char *column);
