#include "Library.h"

#include <sqlite3.h>

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "LibraryError.h"
#include "PersianCollation.h"
#include "FoldedLike.h"
#include "PersianFold.h"

namespace {

QAtomicInt connectionCounter;

[[noreturn]] void fail(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    throw LibraryError(text);
}

bool isWritable(const QString &path)
{
    const QFileInfo file(path);
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

QString schemaText()
{
    QFile schema(QStringLiteral(":/schema/library.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw LibraryError(QStringLiteral("The library schema is missing from the program"));
    return QString::fromUtf8(schema.readAll());
}

} // namespace

Library::Library(const QString &path, bool readOnly)
    : m_connectionName(QStringLiteral("library-%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_path(path), m_readOnly(readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        fail(error);
    }
    registerPersianCollation(handle());
    registerFoldFunction(handle());
    registerFoldedLikeFunction(handle());
}

Library::~Library()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Library> Library::open(const QString &databasePath)
{
    if (!QFileInfo(databasePath).isFile())
        throw LibraryError(QStringLiteral("Could not find file '%1'.").arg(databasePath));
    std::unique_ptr<Library> library(new Library(databasePath, !isWritable(databasePath)));
    // A file that is not a database only shows when it is first read.
    library->query(QStringLiteral("select count(*) from sqlite_master"));
    return library;
}

std::unique_ptr<Library> Library::create(const QString &databasePath)
{
    QFile::remove(databasePath);
    std::unique_ptr<Library> library(new Library(databasePath, false));
    const QStringList statements = schemaText().split(u';', Qt::SkipEmptyParts);
    // One transaction: every statement on its own would wait for the disk.
    library->transaction();
    for (const QString &statement : statements) {
        QString sql;
        for (const QString &line : statement.split(u'\n')) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                sql += line + u'\n';
        }
        if (!sql.trimmed().isEmpty())
            library->exec(sql);
    }
    library->commit();
    return library;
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
