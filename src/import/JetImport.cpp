#include "import/JetImport.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include "import/FolderCopy.h"
#include "import/JetDatabase.h"
#include "store/JetFileDetector.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "store/SqliteStatement.h"

namespace {

// Thrown out of the row loop when the stop flag is set.
struct Stopped
{
};

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

bool stopRequested(const std::atomic_bool *stop)
{
    return stop && stop->load();
}

// The program's own tables, by their names in lower case: SQLite and Jet both take table
// and column names without regard to case.
QHash<QString, QString> schemaTables(const Library &library)
{
    QHash<QString, QString> tables;
    QSqlQuery query = library.query(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'"));
    while (query.next())
        tables.insert(query.value(0).toString().toLower(), query.value(0).toString());
    return tables;
}

struct ColumnDeclaration
{
    QString name;
    QString type;
};

QList<ColumnDeclaration> columnsOf(const Library &library, const QString &table)
{
    QList<ColumnDeclaration> columns;
    QSqlQuery query = library.query(QStringLiteral("select name, type from pragma_table_info(?)"), {table});
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString()});
    return columns;
}

QStringList indexStatements(const Library &library, const QString &table)
{
    QStringList statements;
    QSqlQuery query = library.query(
        QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
        {table});
    while (query.next())
        statements.append(query.value(0).toString());
    return statements;
}

class TableImporter
{
public:
    TableImporter(const Library &library, const JetDatabase &jet, const std::function<void()> &rowDone)
        : m_library(library),
          m_jet(jet),
          m_rowDone(rowDone)
    {
    }

    JetImportResult::Table import(const QString &name, const QHash<QString, QString> &schema)
    {
        const JetDatabase::Table table = m_jet.table(name);
        JetImportResult::Table report;
        report.known = schema.contains(name.toLower());
        report.name = report.known ? schema.value(name.toLower()) : name;
        if (table.columns.isEmpty())
            return report;

        m_library.exec(QStringLiteral("savepoint jet_table"));
        QStringList targetColumns;
        if (report.known) {
            targetColumns = fitKnownTable(report.name, table, &report.addedColumns);
        } else {
            createTable(report.name, table);
            for (const JetDatabase::Column &column : table.columns)
                targetColumns.append(column.name);
        }
        try {
            report.rows = copyRows(report.name, table, targetColumns);
        } catch (const LibraryError &) {
            if (!report.known)
                throw;
            // The old rows break the schema's constraints (a NULL title, a repeated id): they are
            // kept as found in a table of the same columns and types without the constraints, and
            // `check` names them.
            m_library.exec(QStringLiteral("rollback to jet_table"));
            targetColumns = keepWithoutConstraints(report.name, table, &report.addedColumns);
            report.constraintsDropped = true;
            report.rows = copyRows(report.name, table, targetColumns);
        }
        m_library.exec(QStringLiteral("release jet_table"));
        return report;
    }

private:
    // The schema's table with the old table's other columns added; the names to insert into.
    QStringList fitKnownTable(const QString &tableName, const JetDatabase::Table &table, QStringList *added)
    {
        QHash<QString, QString> existing;
        for (const ColumnDeclaration &column : columnsOf(m_library, tableName))
            existing.insert(column.name.toLower(), column.name);
        added->clear();
        QStringList targets;
        for (const JetDatabase::Column &column : table.columns) {
            const QString known = existing.value(column.name.toLower());
            if (!known.isEmpty()) {
                targets.append(known);
                continue;
            }
            m_library.exec(QStringLiteral("alter table %1 add column %2 %3")
                               .arg(quoted(tableName), quoted(column.name), JetDatabase::declaredType(column.storage)));
            existing.insert(column.name.toLower(), column.name);
            added->append(column.name);
            targets.append(column.name);
        }
        return targets;
    }

    QStringList keepWithoutConstraints(const QString &tableName, const JetDatabase::Table &table, QStringList *added)
    {
        const QList<ColumnDeclaration> schemaColumns = columnsOf(m_library, tableName);
        const QStringList indexes = indexStatements(m_library, tableName);
        QStringList declarations;
        QHash<QString, QString> existing;
        for (const ColumnDeclaration &column : schemaColumns) {
            declarations.append(quoted(column.name) + u' ' + column.type);
            existing.insert(column.name.toLower(), column.name);
        }
        added->clear();
        QStringList targets;
        for (const JetDatabase::Column &column : table.columns) {
            const QString known = existing.value(column.name.toLower());
            if (!known.isEmpty()) {
                targets.append(known);
                continue;
            }
            declarations.append(quoted(column.name) + u' ' + JetDatabase::declaredType(column.storage));
            existing.insert(column.name.toLower(), column.name);
            added->append(column.name);
            targets.append(column.name);
        }
        m_library.exec(QStringLiteral("drop table %1").arg(quoted(tableName)));
        m_library.exec(QStringLiteral("create table %1 (%2)").arg(quoted(tableName), declarations.join(u", ")));
        for (const QString &index : indexes)
            m_library.exec(index);
        return targets;
    }

    void createTable(const QString &tableName, const JetDatabase::Table &table)
    {
        QStringList declarations;
        for (const JetDatabase::Column &column : table.columns)
            declarations.append(quoted(column.name) + u' ' + JetDatabase::declaredType(column.storage));
        m_library.exec(QStringLiteral("create table %1 (%2)").arg(quoted(tableName), declarations.join(u", ")));
    }

    qint64 copyRows(const QString &tableName, const JetDatabase::Table &table, const QStringList &targetColumns)
    {
        QStringList names;
        for (const QString &column : targetColumns)
            names.append(quoted(column));
        const QString marks = QStringList(targetColumns.size(), QStringLiteral("?")).join(u", ");
        SqliteStatement insert(
            m_library.handle(),
            QStringLiteral("insert into %1 (%2) values (%3)").arg(quoted(tableName), names.join(u", "), marks));
        qint64 rows = 0;
        m_jet.readRows(table.name, [&](const QVariantList &values) {
            for (int i = 0; i < values.size(); ++i)
                bind(insert, i + 1, values.at(i));
            insert.run();
            ++rows;
            m_rowDone();
            return true;
        });
        return rows;
    }

    static void bind(SqliteStatement &statement, int index, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            statement.bindText(index, static_cast<const std::string *>(nullptr));
            break;
        case QMetaType::LongLong:
            statement.bind(index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(statement.handle(), index, value.toDouble());
            break;
        case QMetaType::QByteArray:
            // Bound without a copy: the row's values outlive the statement's run.
            statement.bindBlob(index, *static_cast<const QByteArray *>(value.constData()));
            break;
        default:
            statement.bindText(index, value.toString());
            break;
        }
    }

    const Library &m_library;
    const JetDatabase &m_jet;
    std::function<void()> m_rowDone;
};

void removeWorkingDir(const QString &dir)
{
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        QDir(dir).removeRecursively();
}

} // namespace

JetImport::JetImport(Request request)
    : m_request(std::move(request))
{
}

QStringList JetImport::filesCopiedAlong()
{
    QStringList names;
    for (MediaKind kind : MediaKinds::all()) {
        if (kind != MediaKind::Books)
            names.append(MediaKinds::mediaFolder(kind));
    }
    names << QStringLiteral("blank.html") << QStringLiteral("theme");
    return names;
}

QString JetImport::workingDir(const QString &targetDir)
{
    const QFileInfo target(QDir::cleanPath(QDir(targetDir).absolutePath()));
    return target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QStringLiteral(".importing-%1").arg(QCoreApplication::applicationPid());
}

JetImportResult JetImport::run(const std::function<void(const JetImportProgress &)> &progress,
                               const std::atomic_bool *stop)
{
    JetImportResult result;
    const QString target = QDir::cleanPath(QDir(m_request.targetDir).absolutePath());
    result.libraryDir = target;
    result.databaseFile = target + QStringLiteral("/info.dat");
    const auto report = [&](JetImportProgress::Stage stage, qint64 done, qint64 total) {
        if (progress)
            progress({stage, done, total});
    };

    QString working;
    try {
        if (!QFileInfo(m_request.source).isFile())
            throw LibraryError(QStringLiteral("Could not find file '%1'.").arg(m_request.source));
        if (!JetFileDetector::isJetDatabase(m_request.source))
            throw LibraryError(
                QStringLiteral("'%1' is not a Jet (Access) database: nothing to import").arg(m_request.source));
        const QFileInfo targetInfo(target);
        if (targetInfo.exists()
            && (!targetInfo.isDir()
                || !QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)))
            throw LibraryError(
                QStringLiteral("%1 already exists and is not an empty folder: import into a new folder").arg(target));
        if (!QFileInfo(targetInfo.absolutePath()).isDir())
            throw LibraryError(QStringLiteral("No folder %1: make it first").arg(targetInfo.absolutePath()));

        const auto jet = JetDatabase::open(m_request.source);

        working = workingDir(target);
        removeWorkingDir(working);
        if (!QDir().mkdir(working))
            throw LibraryError(QStringLiteral("Cannot make the folder %1").arg(working));

        const QString sourceDir = QFileInfo(m_request.source).absolutePath();
        const FolderCopy::Listing listing = FolderCopy::list(sourceDir, filesCopiedAlong());
        result.skippedFiles = listing.skipped;
        for (const QString &file : listing.files) {
            if (stopRequested(stop))
                throw Stopped();
            FolderCopy::copyFile(sourceDir, working, file);
            ++result.filesCopied;
            report(JetImportProgress::Stage::CopyingFiles, result.filesCopied, listing.files.size());
        }

        const QStringList tables = jet->tableNames();
        qint64 totalRows = 0;
        for (const QString &table : tables)
            totalRows += jet->table(table).rowCount;
        {
            const auto library = Library::create(working + QStringLiteral("/info.dat"));
            const QHash<QString, QString> schema = schemaTables(*library);
            library->transaction();
            TableImporter importer(*library, *jet, [&] {
                if (stopRequested(stop))
                    throw Stopped();
                ++result.rows;
                report(JetImportProgress::Stage::ImportingRows, result.rows, std::max(totalRows, result.rows));
            });
            try {
                for (const QString &table : tables)
                    result.tables.append(importer.import(table, schema));
                library->commit();
            } catch (...) {
                library->rollback();
                throw;
            }
        }
        report(JetImportProgress::Stage::ImportingRows, result.rows, result.rows);
        // The last moment a stop still leaves nothing behind.
        if (stopRequested(stop))
            throw Stopped();

        // The whole library appears at once: an empty target folder gives way to it.
        if (targetInfo.exists() && !QDir().rmdir(target))
            throw LibraryError(QStringLiteral("Cannot replace the empty folder %1").arg(target));
        if (!QDir().rename(working, target))
            throw LibraryError(QStringLiteral("Cannot rename %1 to %2").arg(working, target));
        result.outcome = JetImportResult::Outcome::Completed;
    } catch (const Stopped &) {
        removeWorkingDir(working);
        result.outcome = JetImportResult::Outcome::Cancelled;
    } catch (const LibraryError &failure) {
        removeWorkingDir(working);
        result.outcome = JetImportResult::Outcome::Failed;
        result.error = failure.message();
    } catch (const std::exception &failure) {
        removeWorkingDir(working);
        result.outcome = JetImportResult::Outcome::Failed;
        result.error = QString::fromLocal8Bit(failure.what());
    }
    if (result.outcome != JetImportResult::Outcome::Completed) {
        result.tables.clear();
        result.rows = 0;
        result.filesCopied = 0;
    }
    return result;
}
