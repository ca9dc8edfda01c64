#include "store/SearchIndexBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/PersianFold.h"
#include "store/SearchIndexSchema.h"
#include "store/SqliteStatement.h"

namespace {

// Rows read from the library per statement: the read lock is let go between chunks.
constexpr int kChunkRows = 256;
// Folded text written between two commits of the index: a build cut short keeps its work.
constexpr qint64 kCommitBytes = 64 << 20;
// Stale candidates (rows changed or removed since the file was built) are tolerated up to a
// quarter of the rows, and always up to this many.
constexpr qint64 kStaleFloor = 1000;
// Virtual machine steps between two looks at the cancel flag inside a statement.
constexpr int kCancelSteps = 4000;

using Field = SqliteStatement::Field;
using Statement = SqliteStatement;

// The engine's code and the system's error number of the last write that failed on this thread.
struct Failure
{
    int code = SQLITE_OK;
    int system = 0;
};
thread_local Failure lastFailure;

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw LibraryError(message);
    }
}

void exec(sqlite3 *db, const QString &sql)
{
    exec(db, sql.toUtf8().constData());
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The engine's NOFOLLOW refuses a link anywhere on the way, and the program's own alias of a
// folder whose name is not UTF-8 (/proc/self/fd/N) is one. Under that alias only the file
// itself is held to it, which is what keeps the index from being written through a link.
int noFollowFlag(const QByteArray &path)
{
    if (!path.startsWith("/proc/self/fd/"))
        return SQLITE_OPEN_NOFOLLOW;
    struct stat info
    {
    };
    return ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode) ? SQLITE_OPEN_NOFOLLOW : 0;
}

// A change detector, not a defence: word-wise multiply and shift over both texts, with their
// lengths and NULLs, so that moving text from one column to the other changes it too.
class RowHash
{
public:
    void add(std::string_view bytes, bool null)
    {
        mix(null ? 1 : 2);
        mix(bytes.size());
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            quint64 word;
            std::memcpy(&word, bytes.data() + i, 8);
            mix(word);
        }
        quint64 tail = 0;
        // An empty or NULL text has no data pointer at all, and memcpy takes none.
        if (i < bytes.size())
            std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
        mix(tail);
    }
    qint64 value() const { return qint64(m_hash ^ (m_hash >> 31)); }

private:
    void mix(quint64 word)
    {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ULL;
        m_hash ^= m_hash >> 29;
    }
    quint64 m_hash = 0x243F6A8885A308D3ULL;
};

quint32 bigEndian(const QByteArray &bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

QByteArray fileHead(const QString &path, int size)
{
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(size);
    if (head.size() < size)
        head.resize(size, '\0');
    return head;
}

QString statStamp(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(nativePath(path).constData(), &info) != 0)
        return QStringLiteral("-");
    return QStringLiteral("%1.%2.%3")
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(info.st_mtim.tv_nsec);
}

void createTablesOn(sqlite3 *db)
{
    exec(db, "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)");
    for (const SearchKind kind : SearchKinds::all()) {
        // Trigrams without positions or column sizes, and no copy of the texts: the library
        // holds them, and every candidate is compared with its row.
        for (const QString &fts : {SearchIndexSchema::ftsFirst(kind), SearchIndexSchema::ftsSecond(kind)})
            exec(db,
                 QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(text, content='', "
                                "columnsize=0, detail=none, tokenize='trigram case_sensitive 1')")
                     .arg(fts));
        exec(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, hash INTEGER NOT NULL)")
                 .arg(SearchIndexSchema::rowsTable(kind)));
    }
}

using SchemaRows = std::vector<std::tuple<std::string, std::string, std::string, std::string>>;

SchemaRows schemaOf(sqlite3 *db)
{
    SchemaRows rows;
    Statement objects(db, QStringLiteral("SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_master"));
    while (objects.step())
        rows.emplace_back(objects.textView(0), objects.textView(1), objects.textView(2), objects.textView(3));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// What a file made by this program holds: the tables made in memory, read back.
const SchemaRows &ownSchema()
{
    static const SchemaRows schema = [] {
        sqlite3 *db = nullptr;
        sqlite3_open(":memory:", &db);
        createTablesOn(db);
        SchemaRows rows = schemaOf(db);
        sqlite3_close(db);
        return rows;
    }();
    return schema;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int stopWhenCancelled(void *flag)
{
    return static_cast<const std::atomic_bool *>(flag)->load() ? 1 : 0;
}

// One build of an index at a time: a lock on a file beside it that only builds take, so a
// search is never held up. The holder removes the file before letting go; a waiter that then
// holds a removed file tries again.
class BuildLock
{
public:
    BuildLock(const QString &indexPath, const std::atomic_bool *cancel, const std::function<void()> &waiting)
    {
        const QByteArray path = nativePath(indexPath + QStringLiteral(".lock"));
        m_path = path;
        bool told = false;
        for (;;) {
            m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd < 0)
                return; // a folder that takes no lock file: the engine's own locks still hold
            while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    release(false);
                    return;
                }
                if (!told && waiting)
                    waiting();
                told = true;
                if (cancel && cancel->load()) {
                    release(false);
                    m_cancelled = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            struct stat held
            {
            }, named{};
            if (::fstat(m_fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(held, named))
                return;
            release(false);
        }
    }
    ~BuildLock() { release(true); }
    bool cancelled() const { return m_cancelled; }

private:
    void release(bool remove)
    {
        if (m_fd < 0)
            return;
        if (remove)
            ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }
    QByteArray m_path;
    int m_fd = -1;
    bool m_cancelled = false;
};

} // namespace

struct SearchIndexBuilder::Table
{
    SearchKind kind;
    QString name, first, second, ftsFirst, ftsSecond, rows;
    explicit Table(SearchKind k)
        : kind(k),
          name(SearchKinds::table(k)),
          first(SearchKinds::firstColumn(k)),
          second(SearchKinds::secondColumn(k)),
          ftsFirst(SearchIndexSchema::ftsFirst(k)),
          ftsSecond(SearchIndexSchema::ftsSecond(k)),
          rows(SearchIndexSchema::rowsTable(k))
    {
    }
};

SearchIndexBuilder::SearchIndexBuilder(const QString &libraryPath, const QString &indexPath)
    : m_libraryPath(libraryPath),
      m_indexPath(indexPath)
{
}

SearchIndexBuilder::~SearchIndexBuilder()
{
    sqlite3_close(m_index);
}

// The library is opened as the program opens it, with the same way round read-only media.
sqlite3 *SearchIndexBuilder::library()
{
    if (m_library)
        return m_library->handle();
    const QString name = QFileInfo(m_libraryPath).fileName();
    if (!QFileInfo(m_libraryPath).isFile())
        throw LibraryError(QStringLiteral("%1 is not there: %2").arg(name, m_libraryPath));
    try {
        m_library = Library::open(m_libraryPath);
    } catch (const LibraryError &error) {
        if (fileHead(m_libraryPath, 16) != QByteArray("SQLite format 3", 16))
            throw LibraryError(QStringLiteral("%1 is not a library database").arg(name));
        throw LibraryError(QStringLiteral("%1 cannot be read: %2").arg(name, error.message()));
    }
    sqlite3 *db = m_library->handle();
    sqlite3_busy_timeout(db, 10000);
    // A file with the right header but no database behind it only shows on its first read.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw LibraryError(QStringLiteral("%1 is not a library database").arg(name));
    return db;
}

bool SearchIndexBuilder::isOwnIndex(const QString &indexPath, const QString &libraryPath)
{
    struct stat index
    {
    }, library{};
    if (::lstat(nativePath(indexPath).constData(), &index) != 0 || !S_ISREG(index.st_mode))
        return false;
    if (::stat(nativePath(libraryPath).constData(), &library) == 0 && sameFile(index, library))
        return false;
    sqlite3 *db = nullptr;
    bool own = false;
    if (sqlite3_open_v2(nativePath(indexPath).constData(), &db,
                        SQLITE_OPEN_READONLY | noFollowFlag(nativePath(indexPath)), nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        try {
            own = schemaOf(db) == ownSchema();
        } catch (const LibraryError &) {
            own = false;
        }
    }
    sqlite3_close(db);
    return own;
}

void SearchIndexBuilder::openIndexForWriting()
{
    if (m_index)
        return;
    if (sqlite3_open_v2(nativePath(m_indexPath).constData(), &m_index,
                        SQLITE_OPEN_READWRITE | noFollowFlag(nativePath(m_indexPath)), nullptr)
        != SQLITE_OK)
        failInWords(QString::fromUtf8(sqlite3_errmsg(m_index)));
    sqlite3_busy_timeout(m_index, 10000);
    // The file is a cache of the library: a lost last transaction is found by the next check.
    sqlite3_exec(m_index, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

void SearchIndexBuilder::reset()
{
    m_fresh = true;
}

void SearchIndexBuilder::createTables()
{
    createTablesOn(m_index);
    setMeta("version", QString::number(SearchIndexSchema::kVersion));
}

QString SearchIndexBuilder::meta(const char *key)
{
    sqlite3_stmt *statement = nullptr;
    QString value;
    if (sqlite3_prepare_v2(m_index, "SELECT value FROM meta WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return value;
}

void SearchIndexBuilder::setMeta(const char *key, const QString &value)
{
    Statement statement(m_index, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
    statement.bindText(1, QString::fromLatin1(key)).bindText(2, value).run();
}

QString SearchIndexBuilder::libraryStamp(const QString &libraryPath)
{
    const QByteArray header = fileHead(libraryPath, 100);
    // A log holds content only past its header; its salts change whenever it starts again,
    // and every commit moves its size or its time.
    const QString logPath = libraryPath + QStringLiteral("-wal");
    QString log = QStringLiteral("0");
    if (QFileInfo(logPath).size() > 32) {
        const QByteArray logHeader = fileHead(logPath, 32);
        log = statStamp(logPath) + QStringLiteral(".%1.%2").arg(bigEndian(logHeader, 16)).arg(bigEndian(logHeader, 20));
    }
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(statStamp(libraryPath))
        .arg(bigEndian(header, 24))
        .arg(bigEndian(header, 28))
        .arg(bigEndian(header, 40))
        .arg(log);
}

bool SearchIndexBuilder::isCurrent()
{
    if (m_fresh || !isOwnIndex(m_indexPath, m_libraryPath))
        return false;
    sqlite3 *db = nullptr;
    bool current = false;
    if (sqlite3_open_v2(nativePath(m_indexPath).constData(), &db,
                        SQLITE_OPEN_READONLY | noFollowFlag(nativePath(m_indexPath)), nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        std::swap(db, m_index);
        try {
            const QString stamp = meta("stamp");
            current = meta("version") == QString::number(SearchIndexSchema::kVersion) && !stamp.isEmpty()
                && stamp == libraryStamp(m_libraryPath) && !stalePiledUp();
        } catch (const LibraryError &) {
            current = false;
        }
        std::swap(db, m_index);
    }
    sqlite3_close(db);
    return current;
}

bool SearchIndexBuilder::stalePiledUp()
{
    qint64 rows = 0;
    for (const SearchKind kind : SearchKinds::all()) {
        Statement count(m_index, QStringLiteral("SELECT count(*) FROM %1").arg(SearchIndexSchema::rowsTable(kind)));
        rows += count.step() ? count.integer(0) : 0;
    }
    return meta("stale").toLongLong() > qMax(kStaleFloor, rows / 4);
}

void SearchIndexBuilder::markCurrent(const QString &stamp)
{
    if (!isOwnIndex(m_indexPath, m_libraryPath))
        return;
    openIndexForWriting();
    setMeta("stamp", stamp);
}

QList<SearchKind> SearchIndexBuilder::indexedKinds()
{
    sqlite3 *db = library();
    QList<SearchKind> kinds;
    for (const SearchKind kind : SearchKinds::all()) {
        const Table table(kind);
        // A table whose id is not its rowid (no INTEGER PRIMARY KEY, a WITHOUT ROWID table) has
        // no order the index can give as cheaply as the scan: the scan keeps it.
        Statement columns(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
        columns.bindText(1, table.name);
        int keys = 0;
        bool idIsKey = false, hasFirst = false, hasSecond = false;
        while (columns.step()) {
            const QString name = QString::fromUtf8(columns.textView(0)).toLower();
            if (columns.integer(2) > 0) {
                ++keys;
                idIsKey = name == u"id" && QString::fromUtf8(columns.textView(1)).toUpper() == u"INTEGER";
            }
            hasFirst = hasFirst || name == table.first.toLower();
            hasSecond = hasSecond || name == table.second.toLower();
        }
        Statement keyIndex(db, QStringLiteral("SELECT count(*) FROM pragma_index_list(?) WHERE origin = 'pk'"));
        keyIndex.bindText(1, table.name);
        const bool rowidKey = keyIndex.step() && keyIndex.integer(0) == 0;
        if (keys == 1 && idIsKey && rowidKey && hasFirst && hasSecond)
            kinds.append(kind);
    }
    return kinds;
}

qint64 SearchIndexBuilder::rowCount(const Table &table)
{
    Statement count(library(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table.name));
    return count.step() ? count.integer(0) : 0;
}

namespace {

// What one table's rows do to the index: a row's folded texts go in, its hash is kept. A
// changed row goes in again under the same id; its old trigrams stay as stale candidates.
class TableWriter
{
public:
    TableWriter(sqlite3 *db, const QString &ftsFirst, const QString &ftsSecond, const QString &rows)
        : m_insertFirst(db, QStringLiteral("INSERT INTO %1 (rowid, text) VALUES (?, ?)").arg(ftsFirst)),
          m_insertSecond(db, QStringLiteral("INSERT INTO %1 (rowid, text) VALUES (?, ?)").arg(ftsSecond)),
          m_insertRow(db, QStringLiteral("INSERT OR REPLACE INTO %1 (id, hash) VALUES (?, ?)").arg(rows)),
          m_deleteRow(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(rows))
    {
    }

    // Returns the bytes of folded text written.
    qint64 insert(qint64 id, qint64 hash, const Field &title, const Field &body)
    {
        qint64 written = 0;
        if (!title.null) {
            PersianFold::foldUtf8(title.text, m_text);
            m_insertFirst.bind(1, id).bindText(2, &m_text).run();
            written += qint64(m_text.size());
        }
        if (!body.null) {
            PersianFold::foldUtf8(body.text, m_text);
            m_insertSecond.bind(1, id).bindText(2, &m_text).run();
            written += qint64(m_text.size());
        }
        m_insertRow.bind(1, id).bind(2, hash).run();
        return written;
    }

    void remove(qint64 id) { m_deleteRow.bind(1, id).run(); }

private:
    Statement m_insertFirst, m_insertSecond, m_insertRow, m_deleteRow;
    std::string m_text;
};

// A write transaction on the index that is rolled back unless committed. The failure that
// cut it short is kept first: the rollback would put its own in its place.
class Transaction
{
public:
    explicit Transaction(sqlite3 *db)
        : m_db(db)
    {
        exec(db, "BEGIN IMMEDIATE");
    }
    ~Transaction()
    {
        if (!m_open)
            return;
        // The engine keeps no system error for a failed write; the call that failed left its own.
        const int system = sqlite3_system_errno(m_db);
        lastFailure = {sqlite3_extended_errcode(m_db), system ? system : errno};
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        exec(m_db, "COMMIT");
        m_open = false;
    }
    void commitAndGoOn()
    {
        commit();
        exec(m_db, "BEGIN IMMEDIATE");
        m_open = true;
    }

private:
    sqlite3 *m_db;
    bool m_open = true;
};

qint64 hashOf(const Field &title, const Field &body)
{
    RowHash hash;
    hash.add(title.text, title.null);
    hash.add(body.text, body.null);
    return hash.value();
}

} // namespace

bool SearchIndexBuilder::syncTable(const Table &table, qint64 &done, qint64 total, const Progress &progress,
                                   const std::atomic_bool *cancel)
{
    Statement read(library(),
                   QStringLiteral("SELECT id, \"%1\", \"%2\" FROM \"%3\" WHERE id > ? ORDER BY id LIMIT %4")
                       .arg(table.first, table.second, table.name)
                       .arg(kChunkRows));
    Statement known(m_index, QStringLiteral("SELECT hash FROM %1 WHERE id = ?").arg(table.rows));
    Statement range(m_index, QStringLiteral("SELECT id FROM %1 WHERE id > ? AND id <= ?").arg(table.rows));
    TableWriter writer(m_index, table.ftsFirst, table.ftsSecond, table.rows);
    Transaction transaction(m_index);
    qint64 written = 0;
    qint64 stale = meta("stale").toLongLong();
    qint64 low = std::numeric_limits<qint64>::min();
    // What was written stays: the rows are known by their hashes, so the next run goes on.
    const auto stop = [&] {
        setMeta("stale", QString::number(stale));
        transaction.commit();
        return false;
    };
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    for (;;) {
        if (cancelled())
            return stop();
        QSet<qint64> seen;
        qint64 last = low;
        int rows = 0;
        read.bind(1, low);
        while (read.step()) {
            // A chunk of long pages takes seconds, and one page's insert is a single step of the
            // engine that its progress handler never sees: Ctrl+C and the exit button are looked
            // at before every page. The rows gone from the library are looked for only over a
            // whole chunk, so a chunk cut short looks for none.
            if (cancelled()) {
                read.reset();
                return stop();
            }
            const qint64 id = read.integer(0);
            ++rows;
            last = id;
            seen.insert(id);
            const Field title = read.field(1), body = read.field(2);
            const qint64 hash = hashOf(title, body);
            known.bind(1, id);
            const bool indexed = known.step();
            const bool same = indexed && known.integer(0) == hash;
            known.reset();
            if (same)
                continue;
            if (indexed)
                ++stale;
            written += writer.insert(id, hash, title, body);
        }
        read.reset();
        // Rows the index holds between the last chunk and this one that the library has no more.
        const qint64 high = rows == kChunkRows ? last : std::numeric_limits<qint64>::max();
        QList<qint64> gone;
        range.bind(1, low).bind(2, high);
        while (range.step()) {
            if (!seen.contains(range.integer(0)))
                gone.append(range.integer(0));
        }
        range.reset();
        for (const qint64 id : gone)
            writer.remove(id);
        stale += gone.size();
        done += rows;
        if (progress)
            progress(qMin(done, total), total);
        if (written >= kCommitBytes) {
            setMeta("stale", QString::number(stale));
            transaction.commitAndGoOn();
            written = 0;
        }
        if (rows < kChunkRows)
            break;
        low = last;
    }
    setMeta("stale", QString::number(stale));
    transaction.commit();
    return true;
}

bool SearchIndexBuilder::build(const Progress &progress, const std::atomic_bool *cancel)
{
    const QString stamp = libraryStamp(m_libraryPath);
    // Until the end the index is not true, whatever stamp it carried.
    setMeta("stamp", QString());
    QList<Table> tables;
    qint64 total = 0;
    for (const SearchKind kind : indexedKinds()) {
        tables.append(Table(kind));
        total += rowCount(tables.last());
    }
    qint64 done = 0;
    if (progress)
        progress(0, total);
    for (const Table &table : tables) {
        if (!syncTable(table, done, total, progress, cancel))
            return false;
    }
    setMeta("stamp", stamp);
    return true;
}

[[noreturn]] void SearchIndexBuilder::failInWords(const QString &detail)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_indexPath).absolutePath());
    int code = m_index ? sqlite3_extended_errcode(m_index) : SQLITE_OK;
    int system = m_index ? sqlite3_system_errno(m_index) : 0;
    if (system == 0 && code == SQLITE_IOERR_WRITE)
        system = errno;
    if (lastFailure.code != SQLITE_OK) {
        code = lastFailure.code;
        system = lastFailure.system;
    }
    if ((code & 0xff) == SQLITE_FULL || system == ENOSPC || system == EFBIG || system == EDQUOT)
        throw LibraryError(QStringLiteral("no room left on the disk for the search index: %1").arg(folder));
    if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM || system == EACCES || system == EROFS)
        throw LibraryError(QStringLiteral("the search index cannot be written in %1").arg(folder));
    throw LibraryError(QStringLiteral("the search index in %1 could not be written (%2)").arg(folder, detail));
}

bool SearchIndexBuilder::update(const Progress &progress, const std::atomic_bool *cancel,
                                const std::function<void()> &waiting)
{
    library(); // a library that cannot be read is said before anything is made
    lastFailure = {};
    const BuildLock lock(m_indexPath, cancel, waiting);
    if (lock.cancelled())
        return false;
    sqlite3_close(m_index);
    m_index = nullptr;
    if (cancel)
        sqlite3_progress_handler(library(), kCancelSteps, &stopWhenCancelled, const_cast<std::atomic_bool *>(cancel));
    const auto stopWatching = qScopeGuard([this] { sqlite3_progress_handler(library(), 0, nullptr, nullptr); });

    // In place: the program's own file, which another build may have made true meanwhile.
    if (!m_fresh && isOwnIndex(m_indexPath, m_libraryPath)) {
        if (isCurrent()) {
            if (progress) {
                qint64 total = 0;
                for (const SearchKind kind : indexedKinds())
                    total += rowCount(Table(kind));
                progress(total, total);
            }
            return true;
        }
        try {
            openIndexForWriting();
            if (cancel)
                sqlite3_progress_handler(m_index, kCancelSteps, &stopWhenCancelled,
                                         const_cast<std::atomic_bool *>(cancel));
            // Stale candidates that piled up go with the old file: a new one is built.
            if (meta("version") == QString::number(SearchIndexSchema::kVersion) && !stalePiledUp()) {
                const bool completed = build(progress, cancel);
                if (!completed || !stalePiledUp())
                    return completed;
            }
        } catch (const LibraryError &error) {
            if (cancel && cancel->load())
                return false;
            failInWords(error.message());
        }
        sqlite3_close(m_index);
        m_index = nullptr;
    }

    // A new file beside the old place, renamed into it when made; a failure leaves nothing.
    QTemporaryFile temporary(m_indexPath + QStringLiteral(".new-XXXXXX"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw LibraryError(QStringLiteral("the search index cannot be written in %1")
                               .arg(QDir::toNativeSeparators(QFileInfo(m_indexPath).absolutePath())));
    const QString newPath = temporary.fileName();
    temporary.close();
    const auto removeNew = [&newPath] {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(newPath + QLatin1String(suffix));
    };
    bool completed = false;
    try {
        if (sqlite3_open_v2(nativePath(newPath).constData(), &m_index,
                            SQLITE_OPEN_READWRITE | noFollowFlag(nativePath(newPath)), nullptr)
            != SQLITE_OK)
            failInWords(QString::fromUtf8(sqlite3_errmsg(m_index)));
        sqlite3_busy_timeout(m_index, 10000);
        if (cancel)
            sqlite3_progress_handler(m_index, kCancelSteps, &stopWhenCancelled, const_cast<std::atomic_bool *>(cancel));
        try {
            // A rollback journal while it is new: nothing of it lives in a log that the rename
            // would leave behind, and a statement stopped midway is rolled back.
            exec(m_index, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF");
            createTables();
            completed = build(progress, cancel);
        } catch (const LibraryError &error) {
            if (!(cancel && cancel->load()))
                failInWords(error.message());
            // Cancelled inside a statement: the work committed so far is kept.
            completed = false;
        }
        sqlite3_progress_handler(m_index, 0, nullptr, nullptr);
        sqlite3_exec(m_index, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (sqlite3_close(m_index) != SQLITE_OK)
            failInWords(QString::fromUtf8(sqlite3_errmsg(m_index)));
        m_index = nullptr;
    } catch (...) {
        sqlite3_close(m_index);
        m_index = nullptr;
        removeNew();
        throw;
    }
    // Whatever stands at the place (a stranger's file, a link, a folder) is set aside, never
    // written into; the old side files of the engine go, as they belong to the old file.
    const QByteArray place = nativePath(m_indexPath);
    struct stat existing
    {
    };
    if (::lstat(place.constData(), &existing) == 0) {
        if (S_ISREG(existing.st_mode) && isOwnIndex(m_indexPath, m_libraryPath)) {
            ::unlink(place.constData());
        } else {
            QString aside = m_indexPath + QStringLiteral(".set-aside");
            for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
                aside = m_indexPath + QStringLiteral(".set-aside-%1").arg(n);
            if (::rename(place.constData(), nativePath(aside).constData()) != 0) {
                removeNew();
                throw LibraryError(QStringLiteral("something that is not a search index is in the way and cannot be "
                                                  "moved aside: %1")
                                       .arg(QDir::toNativeSeparators(m_indexPath)));
            }
        }
    }
    for (const char *suffix : {"-wal", "-shm"}) {
        const QByteArray side = place + suffix;
        struct stat info
        {
        };
        if (::lstat(side.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            ::unlink(side.constData());
    }
    if (::rename(nativePath(newPath).constData(), place.constData()) != 0) {
        removeNew();
        throw LibraryError(QStringLiteral("the search index cannot be written in %1")
                               .arg(QDir::toNativeSeparators(QFileInfo(m_indexPath).absolutePath())));
    }
    removeNew();
    m_fresh = false;
    return completed;
}

void SearchIndexBuilder::updateRows(const RowIds &rows)
{
    if (!isOwnIndex(m_indexPath, m_libraryPath))
        return;
    const QList<SearchKind> indexed = indexedKinds();
    openIndexForWriting();
    lastFailure = {};
    try {
        Transaction transaction(m_index);
        qint64 stale = meta("stale").toLongLong();
        for (const auto &[kind, ids] : rows) {
            if (!indexed.contains(kind))
                continue;
            const Table table(kind);
            Statement read(library(),
                           QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE id = ?")
                               .arg(table.first, table.second, table.name));
            Statement known(m_index, QStringLiteral("SELECT hash FROM %1 WHERE id = ?").arg(table.rows));
            TableWriter writer(m_index, table.ftsFirst, table.ftsSecond, table.rows);
            for (const qint64 id : ids) {
                read.bind(1, id);
                const bool present = read.step();
                known.bind(1, id);
                const bool indexed = known.step();
                const qint64 oldHash = indexed ? known.integer(0) : 0;
                known.reset();
                if (!present) {
                    read.reset();
                    if (indexed) {
                        writer.remove(id);
                        ++stale;
                    }
                    continue;
                }
                const Field title = read.field(0), body = read.field(1);
                const qint64 hash = hashOf(title, body);
                if (!indexed || oldHash != hash) {
                    stale += indexed ? 1 : 0;
                    writer.insert(id, hash, title, body);
                }
                read.reset();
            }
        }
        setMeta("stale", QString::number(stale));
        transaction.commit();
    } catch (const LibraryError &error) {
        failInWords(error.message());
    }
}
