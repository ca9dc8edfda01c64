#include "store/SearchIndex.h"

#include <climits>

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/SearchIndexBuilder.h"
#include "store/SearchIndexSchema.h"

namespace {

constexpr const char *kChangedFunction = "ganjine_search_changed";
// How often the background thread reports progress at most.
constexpr int kProgressMs = 100;

QString triggerName(SearchKind kind, const char *event)
{
    return QStringLiteral("ganjine_search_%1_%2").arg(SearchKinds::table(kind), QLatin1String(event));
}

} // namespace

// The temporary triggers call a function of the connection; the function outlives the
// SearchIndex (the engine drops it when it pleases), so it reaches the index through this
// relay, which the index cuts on its way out.
struct SearchIndexTriggers
{
    SearchIndex *index = nullptr;

    static void changed(sqlite3_context *context, int, sqlite3_value **values)
    {
        auto *relay = static_cast<SearchIndexTriggers *>(sqlite3_user_data(context));
        const int table = sqlite3_value_int(values[0]);
        if (relay->index && sqlite3_value_type(values[1]) == SQLITE_INTEGER && table >= 0
            && table < SearchKinds::all().size())
            relay->index->rowChanged(table, sqlite3_value_int64(values[1]));
        sqlite3_result_null(context);
    }
    static void destroy(void *relay) { delete static_cast<SearchIndexTriggers *>(relay); }
};

SearchIndex::SearchIndex(Library &library, const QString &indexPath, QObject *parent)
    : QObject(parent),
      m_library(library),
      m_path(indexPath.isEmpty() ? defaultPath(library.path()) : indexPath)
{
    installTriggers();
}

SearchIndex::~SearchIndex()
{
    m_cancel = true;
    if (m_thread)
        m_thread->wait();
    recordStamp();
    removeTriggers();
    detach();
}

QString SearchIndex::besidePath(const QString &libraryPath)
{
    const QFileInfo library(libraryPath);
    return library.absolutePath() + u'/' + library.completeBaseName() + QStringLiteral(".search");
}

QString SearchIndex::defaultPath(const QString &libraryPath)
{
    const QFileInfo library(libraryPath);
    const QFileInfo beside(besidePath(libraryPath));
    if (QFileInfo(library.absolutePath()).isWritable() && (!beside.exists() || beside.isWritable()))
        return beside.filePath();
    return cachePath(libraryPath);
}

QString SearchIndex::cachePath(const QString &libraryPath)
{
    return LibraryPaths::userCacheFile(libraryPath, QStringLiteral("search"),
                                       QFileInfo(libraryPath).completeBaseName() + QStringLiteral(".search"));
}

void SearchIndex::start()
{
    if (m_thread || m_state == State::Ready || m_readOnlyUse)
        return;
    run(Job::Check);
}

bool SearchIndex::useIfCurrent()
{
    if (m_thread)
        return false;
    m_readOnlyUse = true;
    try {
        SearchIndexBuilder builder(m_library.path(), m_path);
        if (!builder.isCurrent())
            return false;
        const QList<SearchKind> kinds = builder.indexedKinds();
        m_kinds = QSet<SearchKind>(kinds.cbegin(), kinds.cend());
    } catch (const LibraryError &error) {
        m_error = error.message();
        return false;
    }
    m_dataVersion = dataVersion();
    if (!attach())
        return false;
    setState(State::Ready);
    return true;
}

void SearchIndex::cancel()
{
    m_cancel = true;
}

void SearchIndex::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void SearchIndex::setProgress(quint64 generation, qint64 done, qint64 total)
{
    if (generation != m_generation)
        return;
    m_done = done;
    m_total = total;
    emit progressChanged(done, total);
}

void SearchIndex::run(Job job)
{
    if (m_readOnlyUse) {
        // Nothing is written: the scan answers from now on.
        detach();
        setState(State::Idle);
        return;
    }
    if (m_thread) {
        // One job at a time; what this one was for is done when the running one ends.
        if (job == Job::Verify)
            m_verifyAgain = true;
        return;
    }
    m_cancel = false;
    const quint64 generation = ++m_generation;
    // Commits by other connections after this point are noticed by the next search.
    m_dataVersion = dataVersion();
    SearchIndexBuilder::RowIds rows;
    if (job == Job::Rows)
        rows.swap(m_changed);
    setState(job == Job::Rows ? State::Building : State::Checking);

    const QString libraryPath = m_library.path();
    const QString indexPath = m_path;
    m_thread.reset(QThread::create([this, job, generation, rows, libraryPath, indexPath] {
        QString error;
        bool completed = false;
        QList<SearchKind> kinds;
        try {
            QDir().mkpath(QFileInfo(indexPath).absolutePath());
            if (job == Job::Check)
                seedFromBeside(libraryPath, indexPath);
            SearchIndexBuilder builder(libraryPath, indexPath);
            if (job == Job::Rebuild)
                builder.reset();
            kinds = builder.indexedKinds();
            if (job == Job::Rows) {
                builder.updateRows(rows);
                completed = true;
            } else if (job == Job::Check && builder.isCurrent()) {
                completed = true;
            } else {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation] {
                        if (generation == m_generation)
                            setState(State::Building);
                    },
                    Qt::QueuedConnection);
                QElapsedTimer clock;
                clock.start();
                completed = builder.update(
                    [&](qint64 done, qint64 total) {
                        if (clock.elapsed() < kProgressMs && done < total && done > 0)
                            return;
                        clock.restart();
                        QMetaObject::invokeMethod(
                            this, [this, generation, done, total] { setProgress(generation, done, total); },
                            Qt::QueuedConnection);
                    },
                    &m_cancel);
            }
        } catch (const std::exception &failure) {
            const auto *libraryError = dynamic_cast<const LibraryError *>(&failure);
            error = libraryError ? libraryError->message() : QString::fromLocal8Bit(failure.what());
        }
        QMetaObject::invokeMethod(
            this, [this, generation, completed, error, kinds] { finish(generation, completed, error, kinds); },
            Qt::QueuedConnection);
    }));
    m_thread->start(QThread::LowPriority);
}

// A library that cannot be written may carry its index (an exported disc does): the cache
// starts from a copy of it, and the check then finds it true instead of building it again.
void SearchIndex::seedFromBeside(const QString &libraryPath, const QString &indexPath)
{
    const QString beside = besidePath(libraryPath);
    struct stat carried
    {
    };
    if (QFileInfo(indexPath).absoluteFilePath() == QFileInfo(beside).absoluteFilePath() || QFileInfo::exists(indexPath)
        || ::lstat(QFile::encodeName(beside).constData(), &carried) != 0 || !S_ISREG(carried.st_mode))
        return;
    const QString partial = indexPath + QStringLiteral(".copy");
    QFile::remove(partial);
    // A copy that fails leaves no file, and the index is built as it would have been.
    if (!QFile::copy(beside, partial) || !QFile::rename(partial, indexPath))
        QFile::remove(partial);
    QFile(indexPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void SearchIndex::finish(quint64 generation, bool completed, const QString &error, const QList<SearchKind> &kinds)
{
    if (generation != m_generation)
        return;
    m_thread->wait();
    m_thread.reset();
    if (!error.isEmpty()) {
        m_error = error;
        setState(State::Failed);
        return;
    }
    if (!completed) {
        setState(State::Idle);
        return;
    }
    m_kinds = QSet<SearchKind>(kinds.cbegin(), kinds.cend());
    // The file checked or built now is the one to answer from, even when another took the
    // place of the one attached before.
    detach();
    if (m_verifyAgain) {
        m_verifyAgain = false;
        run(Job::Verify);
    } else if (!m_changed.empty()) {
        run(Job::Rows);
    } else {
        setState(State::Ready);
    }
}

bool SearchIndex::canAnswer(SearchKind kind)
{
    if (m_state != State::Ready)
        return false;
    if (!m_changed.empty()) {
        applyChanges();
        return false;
    }
    if (dataVersionMoved()) {
        run(Job::Verify);
        return false;
    }
    if (!m_kinds.contains(kind))
        return false;
    if (!attach() || attachedFileMoved()) {
        // Removed, replaced or written by another program: checked again before it answers.
        detach();
        run(Job::Check);
        return false;
    }
    return true;
}

void SearchIndex::reportFailure(const QString &message)
{
    m_error = message;
    m_failed = true;
    detach();
    if (m_rebuilt || m_attached || m_thread) {
        setState(State::Failed);
        return;
    }
    m_rebuilt = true;
    run(Job::Rebuild);
}

void SearchIndex::rowChanged(int table, qint64 id)
{
    m_changed[SearchKinds::all().at(table)].insert(id);
    if (!m_applyQueued) {
        m_applyQueued = true;
        QMetaObject::invokeMethod(this, &SearchIndex::applyChanges, Qt::QueuedConnection);
    }
}

void SearchIndex::applyChanges()
{
    m_applyQueued = false;
    if (m_changed.empty() || m_thread || m_state != State::Ready)
        return; // a running job picks them up when it ends; without an index a start() will
    // The rows are read on another connection: only what the library connection committed.
    if (!sqlite3_get_autocommit(m_library.handle())) {
        m_applyQueued = true;
        QTimer::singleShot(50, this, &SearchIndex::applyChanges);
        return;
    }
    run(Job::Rows);
}

qint64 SearchIndex::dataVersion() const
{
    try {
        QSqlQuery query = m_library.query(QStringLiteral("PRAGMA data_version"));
        return query.next() ? query.value(0).toLongLong() : 0;
    } catch (const LibraryError &) {
        return 0;
    }
}

bool SearchIndex::dataVersionMoved()
{
    return dataVersion() != m_dataVersion;
}

void SearchIndex::installTriggers()
{
    if (m_library.isReadOnly())
        return;
    auto *relay = new SearchIndexTriggers{this};
    if (sqlite3_create_function_v2(m_library.handle(), kChangedFunction, 2, SQLITE_UTF8, relay,
                                   &SearchIndexTriggers::changed, nullptr, nullptr, &SearchIndexTriggers::destroy)
        != SQLITE_OK)
        return; // the engine called destroy
    m_relay = relay;
    const QList<SearchKind> &kinds = SearchKinds::all();
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const QString table = SearchKinds::table(kinds.at(k));
        const QString body = QStringLiteral("SELECT %1(%2, %3.id);").arg(QLatin1String(kChangedFunction)).arg(k);
        const QStringList statements{
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER INSERT ON main.\"%2\" BEGIN %3 END")
                .arg(triggerName(kinds.at(k), "insert"), table, body.arg(QStringLiteral("new"))),
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER UPDATE ON main.\"%2\" BEGIN %3 %4 END")
                .arg(triggerName(kinds.at(k), "update"), table, body.arg(QStringLiteral("old")),
                     body.arg(QStringLiteral("new"))),
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER DELETE ON main.\"%2\" BEGIN %3 END")
                .arg(triggerName(kinds.at(k), "delete"), table, body.arg(QStringLiteral("old"))),
        };
        try {
            for (const QString &statement : statements)
                m_library.exec(statement);
        } catch (const LibraryError &) {
            // A library without this table: nothing of it can change.
        }
    }
    m_triggers = true;
}

void SearchIndex::removeTriggers()
{
    if (!m_triggers)
        return;
    for (const SearchKind kind : SearchKinds::all()) {
        for (const char *event : {"insert", "update", "delete"}) {
            try {
                m_library.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(kind, event)));
            } catch (const LibraryError &) {
            }
        }
    }
    m_relay->index = nullptr;
    sqlite3_create_function_v2(m_library.handle(), kChangedFunction, 2, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
}

namespace {

bool fileId(const QString &path, quint64 *device, quint64 *inode)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *device = quint64(info.st_dev);
    *inode = quint64(info.st_ino);
    return true;
}

} // namespace

// Only a regular file, and only the one checked: the file is named again and compared after
// the engine opened it, so a file swapped in between is not used.
bool SearchIndex::attachTo(Library &library, const FileInUse &file)
{
    quint64 device = 0, inode = 0;
    if (!fileId(file.path, &device, &inode) || device != file.device || inode != file.inode
        || !SearchIndexBuilder::isOwnIndex(file.path, library.path()))
        return false;
    library.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(SearchIndexSchema::kAttachName), {file.path});
    if (!fileId(file.path, &device, &inode) || device != file.device || inode != file.inode) {
        library.exec(QStringLiteral("DETACH DATABASE %1").arg(SearchIndexSchema::kAttachName));
        return false;
    }
    return true;
}

SearchIndex::FileInUse SearchIndex::fileInUse() const
{
    if (!m_attached || m_state != State::Ready)
        return {};
    return {m_path, m_fileDevice, m_fileInode};
}

bool SearchIndex::attach()
{
    if (m_attached)
        return true;
    FileInUse file{m_path};
    if (!fileId(m_path, &file.device, &file.inode))
        return false;
    try {
        if (!attachTo(m_library, file))
            return false;
        m_attached = true;
        QSqlQuery version =
            m_library.query(QStringLiteral("PRAGMA %1.data_version").arg(SearchIndexSchema::kAttachName));
        m_indexDataVersion = version.next() ? version.value(0).toLongLong() : 0;
    } catch (const LibraryError &error) {
        m_error = error.message();
        detach();
        return false;
    }
    m_fileDevice = file.device;
    m_fileInode = file.inode;
    return true;
}

bool SearchIndex::attachedFileMoved()
{
    quint64 device = 0, inode = 0;
    if (!fileId(m_path, &device, &inode) || device != m_fileDevice || inode != m_fileInode)
        return true;
    try {
        QSqlQuery version =
            m_library.query(QStringLiteral("PRAGMA %1.data_version").arg(SearchIndexSchema::kAttachName));
        return !version.next() || version.value(0).toLongLong() != m_indexDataVersion;
    } catch (const LibraryError &) {
        return true;
    }
}

void SearchIndex::detach()
{
    if (!m_attached)
        return;
    try {
        m_library.exec(QStringLiteral("DETACH DATABASE %1").arg(SearchIndexSchema::kAttachName));
        m_attached = false;
    } catch (const LibraryError &) {
    }
}

// Our own writes to tables the search does not read move the file's stamp too; recorded on
// the way out, the next opening need not compare the rows. The stamp is read first and the
// data version after it: a commit by another program in between shows in the version, and
// then nothing is recorded.
void SearchIndex::recordStamp()
{
    if (m_readOnlyUse || m_state != State::Ready || !m_changed.empty() || !sqlite3_get_autocommit(m_library.handle()))
        return;
    try {
        const QString stamp = SearchIndexBuilder::libraryStamp(m_library.path());
        if (dataVersionMoved())
            return;
        SearchIndexBuilder(m_library.path(), m_path).markCurrent(stamp);
    } catch (const LibraryError &) {
    }
}
