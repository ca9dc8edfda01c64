#include "store/SearchIndexBuilder.h"

#include <cstring>
#include <limits>
#include <string>

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "store/LibraryError.h"
#include "store/PersianFold.h"
#include "store/SearchIndexSchema.h"
#include "store/SqliteStatement.h"

namespace {

// Rows read from the library per statement: the read lock is let go between chunks.
constexpr int kChunkRows = 256;
// Folded text written between two commits of the index: a build cut short keeps its work.
constexpr qint64 kCommitBytes = 64 << 20;

[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    throw LibraryError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory")));
}

using Field = SqliteStatement::Field;
using Statement = SqliteStatement;

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw LibraryError(QStringLiteral("%1: %2").arg(sql, message));
    }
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

} // namespace

struct SearchIndexBuilder::Table
{
    SearchKind kind;
    QString name, first, second, fts, docs;
    explicit Table(SearchKind k)
        : kind(k),
          name(SearchKinds::table(k)),
          first(SearchKinds::firstColumn(k)),
          second(SearchKinds::secondColumn(k)),
          fts(SearchIndexSchema::ftsTable(k)),
          docs(SearchIndexSchema::docsTable(k))
    {
    }
};

SearchIndexBuilder::SearchIndexBuilder(const QString &libraryPath, const QString &indexPath)
    : m_libraryPath(libraryPath),
      m_indexPath(indexPath)
{
    if (sqlite3_open_v2(QFile::encodeName(libraryPath).constData(), &m_library, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        const QString message = QString::fromUtf8(m_library ? sqlite3_errmsg(m_library) : "out of memory");
        sqlite3_close(m_library);
        throw LibraryError(QStringLiteral("%1: %2").arg(libraryPath, message));
    }
    sqlite3_busy_timeout(m_library, 10000);
    try {
        openIndex();
    } catch (...) {
        sqlite3_close(m_library);
        sqlite3_close(m_index);
        throw;
    }
}

SearchIndexBuilder::~SearchIndexBuilder()
{
    sqlite3_close(m_index);
    sqlite3_close(m_library);
}

void SearchIndexBuilder::openIndex()
{
    if (sqlite3_open_v2(QFile::encodeName(m_indexPath).constData(), &m_index,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        fail(m_index, m_indexPath);
    sqlite3_busy_timeout(m_index, 10000);
    // The file is a cache of the library: a lost last transaction is found by the next check.
    bool usable = sqlite3_exec(m_index, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)
        == SQLITE_OK;
    if (usable) {
        const QString version = meta("version");
        usable = version == QString::number(SearchIndexSchema::kVersion);
        if (!usable && version.isEmpty()) {
            // A new file, or one of another program: only an empty file is taken over as it is.
            Statement tables(m_index, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            usable = tables.step() && tables.integer(0) == 0;
        }
    }
    if (!usable)
        reset();
    createTables();
}

void SearchIndexBuilder::reset()
{
    sqlite3_close(m_index);
    m_index = nullptr;
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(m_indexPath + QLatin1String(suffix));
    if (sqlite3_open_v2(QFile::encodeName(m_indexPath).constData(), &m_index,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        fail(m_index, m_indexPath);
    sqlite3_busy_timeout(m_index, 10000);
    sqlite3_exec(m_index, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    createTables();
}

void SearchIndexBuilder::createTables()
{
    exec(m_index, QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)"));
    for (const SearchKind kind : SearchKinds::all()) {
        const Table table(kind);
        // Contentless with full positions: a phrase of trigrams at consecutive positions is
        // exactly a substring, and the texts themselves are kept once, compressed, in docs.
        exec(m_index,
             QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, %3, content='', "
                            "columnsize=0, detail=full, tokenize='trigram case_sensitive 1')")
                 .arg(table.fts, SearchIndexSchema::ftsFirst(), SearchIndexSchema::ftsSecond()));
        exec(m_index,
             QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, hash INTEGER "
                            "NOT NULL, title TEXT, body BLOB)")
                 .arg(table.docs));
    }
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
    const QFileInfo file(libraryPath);
    QFile database(libraryPath);
    QByteArray header;
    if (database.open(QIODevice::ReadOnly))
        header = database.read(100);
    if (header.size() < 100)
        header.resize(100, '\0');
    const QFileInfo log(libraryPath + QStringLiteral("-wal"));
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(bigEndian(header, 24))
        .arg(bigEndian(header, 28))
        .arg(bigEndian(header, 40))
        .arg(log.exists() ? log.size() : -1);
}

bool SearchIndexBuilder::isCurrent()
{
    const QString stamp = meta("stamp");
    return !stamp.isEmpty() && stamp == libraryStamp(m_libraryPath);
}

void SearchIndexBuilder::markCurrent(const QString &stamp)
{
    setMeta("stamp", stamp);
}

QList<SearchKind> SearchIndexBuilder::indexedKinds()
{
    QList<SearchKind> kinds;
    for (const SearchKind kind : SearchKinds::all()) {
        const Table table(kind);
        // A table whose id is not its rowid (no INTEGER PRIMARY KEY, a WITHOUT ROWID table) has
        // no order the index can give as cheaply as the scan: the scan keeps it.
        Statement columns(m_library, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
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
        Statement keyIndex(m_library, QStringLiteral("SELECT count(*) FROM pragma_index_list(?) WHERE origin = 'pk'"));
        keyIndex.bindText(1, table.name);
        const bool rowidKey = keyIndex.step() && keyIndex.integer(0) == 0;
        if (keys == 1 && idIsKey && rowidKey && hasFirst && hasSecond)
            kinds.append(kind);
    }
    return kinds;
}

qint64 SearchIndexBuilder::rowCount(const Table &table)
{
    Statement count(m_library, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table.name));
    return count.step() ? count.integer(0) : 0;
}

namespace {

// What one table's rows do to the index: insert a row's folded texts, remove what a row put in.
class TableWriter
{
public:
    TableWriter(sqlite3 *db, const QString &fts, const QString &docs)
        : m_insertText(db, QStringLiteral("INSERT INTO %1 (rowid, title, body) VALUES (?, ?, ?)").arg(fts)),
          m_insertDoc(db, QStringLiteral("INSERT INTO %1 (id, hash, title, body) VALUES (?, ?, ?, ?)").arg(docs)),
          m_readDoc(db, QStringLiteral("SELECT title, body FROM %1 WHERE id = ?").arg(docs)),
          m_deleteText(db,
                       QStringLiteral("INSERT INTO %1 (%1, rowid, title, body) VALUES ('delete', ?, ?, ?)").arg(fts)),
          m_deleteDoc(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(docs))
    {
    }

    // Returns the bytes of folded text written.
    qint64 insert(qint64 id, qint64 hash, const Field &title, const Field &body)
    {
        const bool titleNull = title.null, bodyNull = body.null;
        PersianFold::foldUtf8(title.text, m_title);
        PersianFold::foldUtf8(body.text, m_body);
        m_insertText.bind(1, id)
            .bindText(2, titleNull ? nullptr : &m_title)
            .bindText(3, bodyNull ? nullptr : &m_body)
            .run();
        const QByteArray packed =
            bodyNull ? QByteArray() : qCompress(QByteArray::fromRawData(m_body.data(), qsizetype(m_body.size())), 1);
        m_insertDoc.bind(1, id).bind(2, hash).bindText(3, titleNull ? nullptr : &m_title);
        if (bodyNull)
            m_insertDoc.bindText(4, static_cast<const std::string *>(nullptr));
        else
            m_insertDoc.bindBlob(4, packed);
        m_insertDoc.run();
        return qint64(m_title.size() + m_body.size());
    }

    // FTS5 without content forgets a row only when told the very texts it was given.
    void remove(qint64 id)
    {
        m_readDoc.bind(1, id);
        if (!m_readDoc.step()) {
            m_readDoc.reset();
            return;
        }
        const bool titleNull = m_readDoc.isNull(0);
        const bool bodyNull = m_readDoc.isNull(1);
        m_title = std::string(m_readDoc.textView(0));
        const QByteArray body = bodyNull ? QByteArray() : qUncompress(m_readDoc.blob(1));
        m_body.assign(body.constData(), std::size_t(body.size()));
        m_readDoc.reset();
        m_deleteText.bind(1, id)
            .bindText(2, titleNull ? nullptr : &m_title)
            .bindText(3, bodyNull ? nullptr : &m_body)
            .run();
        m_deleteDoc.bind(1, id).run();
    }

private:
    Statement m_insertText, m_insertDoc, m_readDoc, m_deleteText, m_deleteDoc;
    std::string m_title, m_body;
};

// A write transaction on the index that is rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(sqlite3 *db)
        : m_db(db)
    {
        exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~Transaction()
    {
        if (m_open)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        exec(m_db, QStringLiteral("COMMIT"));
        m_open = false;
    }
    void commitAndGoOn() { exec(m_db, QStringLiteral("COMMIT; BEGIN IMMEDIATE")); }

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
    Statement read(m_library,
                   QStringLiteral("SELECT id, \"%1\", \"%2\" FROM \"%3\" WHERE id > ? ORDER BY id LIMIT %4")
                       .arg(table.first, table.second, table.name)
                       .arg(kChunkRows));
    Statement known(m_index, QStringLiteral("SELECT hash FROM %1 WHERE id = ?").arg(table.docs));
    Statement range(m_index, QStringLiteral("SELECT id FROM %1 WHERE id > ? AND id <= ?").arg(table.docs));
    TableWriter writer(m_index, table.fts, table.docs);
    Transaction transaction(m_index);
    qint64 written = 0;
    qint64 low = std::numeric_limits<qint64>::min();
    for (;;) {
        if (cancel && cancel->load()) {
            transaction.commit();
            return false;
        }
        QSet<qint64> seen;
        qint64 last = low;
        int rows = 0;
        read.bind(1, low);
        while (read.step()) {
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
                writer.remove(id);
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
        done += rows;
        if (progress)
            progress(qMin(done, total), total);
        if (written >= kCommitBytes) {
            transaction.commitAndGoOn();
            written = 0;
        }
        if (rows < kChunkRows)
            break;
        low = last;
    }
    transaction.commit();
    return true;
}

bool SearchIndexBuilder::update(const Progress &progress, const std::atomic_bool *cancel)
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
    markCurrent(stamp);
    return true;
}

void SearchIndexBuilder::updateRows(const RowIds &rows)
{
    const QList<SearchKind> indexed = indexedKinds();
    Transaction transaction(m_index);
    for (const auto &[kind, ids] : rows) {
        if (!indexed.contains(kind))
            continue;
        const Table table(kind);
        Statement read(m_library,
                       QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE id = ?")
                           .arg(table.first, table.second, table.name));
        Statement known(m_index, QStringLiteral("SELECT hash FROM %1 WHERE id = ?").arg(table.docs));
        TableWriter writer(m_index, table.fts, table.docs);
        for (const qint64 id : ids) {
            read.bind(1, id);
            const bool present = read.step();
            known.bind(1, id);
            const bool indexed = known.step();
            const qint64 oldHash = indexed ? known.integer(0) : 0;
            known.reset();
            if (!present) {
                read.reset();
                if (indexed)
                    writer.remove(id);
                continue;
            }
            const Field title = read.field(0), body = read.field(1);
            const qint64 hash = hashOf(title, body);
            if (!indexed || oldHash != hash) {
                if (indexed)
                    writer.remove(id);
                writer.insert(id, hash, title, body);
            }
            read.reset();
        }
    }
    transaction.commit();
}
