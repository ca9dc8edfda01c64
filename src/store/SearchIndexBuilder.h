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

// Builds and keeps up to date the search index file of a library, synchronously, on its own
// two connections (the library read-only, the index file read-write), so it can run on any
// one thread: the background thread of SearchIndex, a command, a test. The library file is
// never written.
//
// The index is made true by comparing rows: every row of a searched table whose id is its
// rowid is read in id order, in short chunks (a writer of the library never waits long),
// hashed, and compared with what the index holds; rows added, changed or removed are indexed
// again. A new file is the case where every row is added, so a build that was cancelled or
// cut short goes on where it stopped. When the library file shows the same stamp as when the
// index was last made true (size, time, the engine's change counter), the rows are not read.
//
// Failures (a library that cannot be opened, a full disk) are thrown as LibraryError.
class SearchIndexBuilder
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using RowIds = std::map<SearchKind, QSet<qint64>>;

    SearchIndexBuilder(const QString &libraryPath, const QString &indexPath);
    ~SearchIndexBuilder();
    SearchIndexBuilder(const SearchIndexBuilder &) = delete;
    SearchIndexBuilder &operator=(const SearchIndexBuilder &) = delete;

    // Empties the index file: removes it and starts a new one.
    void reset();
    // True when the index was made true against this very library file and nothing has
    // changed the file since; reads no rows.
    bool isCurrent();
    // Makes the index true. Returns false when cancel was set; what was done stays done.
    bool update(const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);
    // Indexes the given rows again (rows this program changed); removed rows leave the index.
    void updateRows(const RowIds &rows);
    // Records the library's present stamp as the one the index is true for.
    void markCurrent(const QString &stamp);

    // The kinds whose table the index answers for: present, with an integer id that is the
    // rowid, and both searched columns.
    QList<SearchKind> indexedKinds();

    // The library file's stamp: size, modification time, the engine's change counter, page
    // count and schema cookie from the file header, and the size of a write-ahead log.
    static QString libraryStamp(const QString &libraryPath);

private:
    struct Table;
    void openIndex();
    void createTables();
    QString meta(const char *key);
    void setMeta(const char *key, const QString &value);
    qint64 rowCount(const Table &table);
    bool syncTable(const Table &table, qint64 &done, qint64 total, const Progress &progress,
                   const std::atomic_bool *cancel);

    QString m_libraryPath;
    QString m_indexPath;
    sqlite3 *m_library = nullptr;
    sqlite3 *m_index = nullptr;
};
