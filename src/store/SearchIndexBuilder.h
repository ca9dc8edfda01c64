#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include <QList>
#include <QSet>
#include <QString>

#include "store/SearchKind.h"

struct sqlite3;
class Library;

// Builds and keeps up to date the search index file of a library, synchronously, on its own
// connections (the library through its own opening, the index file), so it can run on any one
// thread: the background thread of SearchIndex, a command, a test. The library file is never
// written.
//
// The index is made true by comparing rows: every row of a searched table whose id is its
// rowid is read in id order, in short chunks (a writer of the library never waits long),
// hashed, and compared with the hash the index holds; rows added or changed are indexed
// again. A contentless index cannot forget a row's old trigrams: they stay as stale
// candidates, which cost a comparison with the library's row and nothing else, and the file is
// built afresh when they pile up. When the library shows the same stamp as when the index was
// last made true, the rows are not read.
//
// The index file is the program's own or nothing: it is opened only when it is a regular file
// (never through a symbolic link, never the library itself) holding exactly the index's
// tables and nothing else. Anything else in its place is set aside, and a new index is built
// into a new file that is renamed into place. Checking (isCurrent) never writes.
//
// Failures are thrown as LibraryError, in words.
class SearchIndexBuilder
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using RowIds = std::map<SearchKind, QSet<qint64>>;

    SearchIndexBuilder(const QString &libraryPath, const QString &indexPath);
    ~SearchIndexBuilder();
    SearchIndexBuilder(const SearchIndexBuilder &) = delete;
    SearchIndexBuilder &operator=(const SearchIndexBuilder &) = delete;

    // The next update builds a new file from nothing.
    void reset();
    // True when the index file is the program's own, was made true against this very library
    // and has not piled up stale candidates; reads no rows and writes nothing.
    bool isCurrent();
    // Makes the index true. Returns false when cancel was set (a running statement is
    // interrupted); what was done stays done. waiting is called once when another build of
    // the same index holds it, before this one waits for it.
    bool update(const Progress &progress = {}, const std::atomic_bool *cancel = nullptr,
                const std::function<void()> &waiting = {});
    // Indexes the given rows again (rows this program changed). Does nothing when the file is
    // not the program's own index; the next check builds it.
    void updateRows(const RowIds &rows);
    // Records the library's present stamp as the one the index is true for.
    void markCurrent(const QString &stamp);

    // The kinds whose table the index answers for: present, with an integer id that is the
    // rowid, and both searched columns.
    QList<SearchKind> indexedKinds();

    // The library's stamp: what its content is (size, modification time, the engine's change
    // counter, page count and schema cookie from the file header, and what a write-ahead log
    // holds). An empty or missing log is no content: opening a library makes an empty one.
    static QString libraryStamp(const QString &libraryPath);
    // Whether the file at path is the program's own index: a regular file, not a link, not the
    // library, holding exactly the index's tables. Reads only.
    static bool isOwnIndex(const QString &indexPath, const QString &libraryPath);

private:
    struct Table;
    sqlite3 *library();
    void openIndexForWriting();
    bool build(const Progress &progress, const std::atomic_bool *cancel);
    void createTables();
    QString meta(const char *key);
    // More rows changed or removed since the file was built than it tolerates.
    bool stalePiledUp();
    void setMeta(const char *key, const QString &value);
    qint64 rowCount(const Table &table);
    bool syncTable(const Table &table, qint64 &done, qint64 total, const Progress &progress,
                   const std::atomic_bool *cancel);
    [[noreturn]] void failInWords(const QString &detail);

    QString m_libraryPath;
    QString m_indexPath;
    std::unique_ptr<Library> m_library;
    sqlite3 *m_index = nullptr;
    bool m_fresh = false;
};
