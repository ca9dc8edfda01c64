#include "store/Library.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include "store/FoldedLike.h"
#include "store/JetFileDetector.h"
#include "store/LibraryError.h"
#include "store/PersianCollation.h"
#include "store/PersianFold.h"
#include "store/WalCopy.h"

namespace {

QAtomicInt connectionCounter;
std::atomic_int statementLimitMs{30000};

// Virtual machine steps between two looks at the clock: a few microseconds of work.
constexpr int stepsBetweenLooks = 1000;

[[noreturn]] void fail(const QSqlError &error)
{
    bool hasCode = false;
    const int code = error.nativeErrorCode().toInt(&hasCode);
    const LibraryError::Cause cause = hasCode ? LibraryError::causeOfEngineCode(code) : LibraryError::Cause::Other;
    if (cause == LibraryError::Cause::Interrupted)
        throw LibraryError(QStringLiteral("The library's statement ran for more than %1 seconds without an answer "
                                          "and was stopped")
                               .arg(statementLimitMs.load() / 1000.0),
                           cause);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    throw LibraryError(text, cause);
}

bool isWritable(const QString &path)
{
    const QFileInfo file(path);
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

// An SQLite URI naming the file; the engine decodes %HH, so every byte that could end the path
// ("?", "#") or start an escape ("%") is encoded, along with everything outside ASCII.
QString immutableUri(const QString &path)
{
    const QByteArray encoded = QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/");
    return QStringLiteral("file:") + QString::fromLatin1(encoded) + QStringLiteral("?mode=ro&immutable=1");
}

// Changes committed to a WAL library but not yet copied into the file itself live in the
// "-wal" file beside it; an immutable open would not see them.
bool hasPendingWal(const QString &path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

QString schemaText()
{
    QFile schema(QStringLiteral(":/schema/library.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw LibraryError(QStringLiteral("The library schema is missing from the program"));
    return QString::fromUtf8(schema.readAll());
}

// The names of the tables a library of the program's schema has, in lower case.
const QStringList &expectedTableNames()
{
    static const QStringList names = [] {
        QStringList found;
        const auto schema = Library::createInMemory();
        QSqlQuery query = schema->query(
            QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'"));
        while (query.next())
            found.append(query.value(0).toString().toLower());
        return found;
    }();
    return names;
}

} // namespace

// Times one run of the engine: the clock starts at the first look after a pause, so the time
// the program spends between rows of a long list does not count against the statement.
struct Library::StatementWatch
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point runStart;
    Clock::time_point lastLook;

    static int look(void *data)
    {
        auto *watch = static_cast<StatementWatch *>(data);
        const Clock::time_point now = Clock::now();
        if (now - watch->lastLook > std::chrono::milliseconds(50))
            watch->runStart = now;
        watch->lastLook = now;
        return now - watch->runStart > std::chrono::milliseconds(statementLimitMs.load()) ? 1 : 0;
    }
};

int Library::statementTimeLimitMs()
{
    return statementLimitMs.load();
}

void Library::setStatementTimeLimitMs(int milliseconds)
{
    statementLimitMs.store(milliseconds);
}

Library::Library(const QString &path, Access access)
    : m_connectionName(QStringLiteral("library-%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_path(path),
      m_readFile(path),
      m_readOnly(access != Access::ReadWrite),
      m_watch(std::make_unique<StatementWatch>())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (access == Access::Immutable) {
        // Nothing can change the file while it is open (a disc, a locked folder): no locks, no
        // journal and no shared-memory file, so any journal mode reads.
        db.setDatabaseName(immutableUri(path));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        db.setDatabaseName(path);
        if (access == Access::ReadOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        fail(error);
    }
    registerPersianCollation(handle());
    registerFoldFunction(handle());
    registerFoldedLikeFunction(handle());
    sqlite3_progress_handler(handle(), stepsBetweenLooks, &StatementWatch::look, m_watch.get());
}

Library::~Library()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            sqlite3_progress_handler(handle(), 0, nullptr, nullptr);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Library> Library::openChecked(const QString &path, Access access)
{
    std::unique_ptr<Library> library(new Library(path, access));
    // A file that is not a database, or a journal that cannot be read, only shows when the
    // file is first read.
    library->query(QStringLiteral("select count(*) from sqlite_master"));
    return library;
}

std::unique_ptr<Library> Library::open(const QString &databasePath, OpenMode mode, Statements statements)
{
    std::unique_ptr<Library> library = openExisting(databasePath, mode);
    if (statements == Statements::Refused)
        library->refuseOwnStatements();
    return library;
}

std::unique_ptr<Library> Library::openExisting(const QString &databasePath, OpenMode mode)
{
    if (!QFileInfo(databasePath).isFile())
        throw LibraryError(QStringLiteral("Could not find file '%1'.").arg(databasePath));
    if (JetFileDetector::isJetDatabase(databasePath))
        throw LibraryError(JetFileDetector::message(databasePath));
    if (mode == OpenMode::Automatic && isWritable(databasePath))
        return openChecked(databasePath, Access::ReadWrite);
    if (hasPendingWal(databasePath)) {
        // The engine reads the pending changes when it may keep its shared memory beside the
        // file. Where it may not (read-only media), an immutable open would read the file
        // without them: a private copy of both is read instead.
        try {
            return openChecked(databasePath, Access::ReadOnly);
        } catch (const LibraryError &) {
        }
        const QString copy = WalCopy::privateCopy(databasePath);
        std::unique_ptr<Library> library = openChecked(copy, Access::ReadOnly);
        library->m_path = databasePath;
        return library;
    }
    return openChecked(databasePath, Access::Immutable);
}

void Library::refuseOwnStatements() const
{
    // Read from the schema's text only: nothing of the library's own is run.
    QSqlQuery query = this->query(QStringLiteral(
        "select type, name, tbl_name from sqlite_master where type in ('view', 'trigger') order by rowid"));
    while (query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        if (type == u"view" && expectedTableNames().contains(name.toLower()))
            throw LibraryError(QStringLiteral("The library cannot be read: its table '%1' is a view, a query of the "
                                              "library's own, not a table")
                                   .arg(name));
        if (type == u"trigger")
            throw LibraryError(QStringLiteral("The library cannot be read: its table '%1' carries the trigger '%2', "
                                              "statements of the library's own")
                                   .arg(query.value(2).toString(), name));
    }
}

std::unique_ptr<Library> Library::create(const QString &databasePath)
{
    QFile::remove(databasePath);
    std::unique_ptr<Library> library(new Library(databasePath, Access::ReadWrite));
    library->applySchema();
    return library;
}

std::unique_ptr<Library> Library::createInMemory()
{
    std::unique_ptr<Library> library(new Library(QStringLiteral(":memory:"), Access::ReadWrite));
    library->applySchema();
    return library;
}

void Library::applySchema() const
{
    const QStringList statements = schemaText().split(u';', Qt::SkipEmptyParts);
    // One transaction: every statement on its own would wait for the disk.
    transaction();
    for (const QString &statement : statements) {
        QString sql;
        for (const QString &line : statement.split(u'\n')) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                sql += line + u'\n';
        }
        if (!sql.trimmed().isEmpty())
            exec(sql);
    }
    commit();
}

QSqlQuery Library::query(const QString &sql, const QVariantList &params) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const QVariant &param : params)
        query.addBindValue(param);
    if (!query.exec())
        fail(query.lastError());
    return query;
}

void Library::exec(const QString &sql, const QVariantList &params) const
{
    query(sql, params);
}

void Library::transaction() const
{
    exec(QStringLiteral("BEGIN"));
}

void Library::commit() const
{
    exec(QStringLiteral("COMMIT"));
}

void Library::probeWrite() const
{
    // An immediate transaction takes the write lock at once, which a deferred one would only
    // take at its first write.
    exec(QStringLiteral("begin immediate"));
    rollback();
}

bool Library::canWrite() const
{
    if (m_readOnly)
        return false;
    try {
        probeWrite();
    } catch (const LibraryError &) {
        return false;
    }
    return true;
}

void Library::rollback() const
{
    // Nothing to undo when the engine has already ended the transaction itself.
    if (!sqlite3_get_autocommit(handle()))
        exec(QStringLiteral("ROLLBACK"));
}

sqlite3 *Library::handle() const
{
    const QVariant value = QSqlDatabase::database(m_connectionName, false).driver()->handle();
    return *static_cast<sqlite3 *const *>(value.data());
}

QString textOf(const QSqlQuery &query, const char *column)
{
    const QVariant value = query.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : value.toString();
}
