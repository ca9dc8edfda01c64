/*
 * Turns an old Jet library into a new one, built inside a hidden working folder beside the target.
 * run checks the source and target, then opens the Jet file. Next it copies the listed side files
 * and writes every user table through LibraryTableWriter in one transaction of a new info.dat.
 * Only then does it rename the working folder onto the target. The stop flag is checked before
 * each file and each row, and a set flag surfaces as Stopped. Stopped, LibraryError and other
 * standard exceptions all remove the working folder and return a result with its counts cleared.
 */
#include "import/JetImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "import/FolderCopy.h"
#include "import/JetDatabase.h"
#include "import/LibraryTableWriter.h"
#include "store/JetFileDetector.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"

namespace {

// Thrown out of the row loop when the stop flag is set.
struct Stopped
{
};

bool stopRequested(const std::atomic_bool *stop)
{
    // A null flag means the import cannot be stopped.
    return stop && stop->load();
}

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
    // The media folder of every kind except Books is copied along.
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
    // For example, targetDir "/data/Lib" under process 4242 gives "/data/.Lib.importing-4242":
    // hidden by its dot, apart per process, and in the target's own parent for the final rename.
    return target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QStringLiteral(".importing-%1").arg(QCoreApplication::applicationPid());
}

JetImportResult JetImport::run(const std::function<void(const JetImportProgress &)> &progress,
                               const std::atomic_bool *stop)
{
    JetImportResult result;
    // cleanPath drops a trailing slash, so "Lib/" still yields the file name "Lib" that workingDir
    // builds on.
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
        // Hidden and system entries count as content, so a folder holding only a dot file is
        // refused.
        if (targetInfo.exists()
            && (!targetInfo.isDir()
                || !QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)))
            throw LibraryError(
                QStringLiteral("%1 already exists and is not an empty folder: import into a new folder").arg(target));
        // Neither mkdir nor the final rename makes missing parents.
        if (!QFileInfo(targetInfo.absolutePath()).isDir())
            throw LibraryError(QStringLiteral("No folder %1: make it first").arg(targetInfo.absolutePath()));

        // Opened before the working folder exists, so a file mdbtools cannot read leaves nothing
        // to remove.
        const auto jet = JetDatabase::open(m_request.source);

        working = workingDir(target);
        // A leftover folder from an earlier run with the same process id would make mkdir fail.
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
        // These counts come from the table definitions, and the rows actually read may differ from
        // them.
        for (const QString &table : tables)
            totalRows += jet->table(table).rowCount;
        {
            // The library lives in this block so the object is destroyed before the working folder
            // is renamed.
            const auto library = Library::create(working + QStringLiteral("/info.dat"));
            library->transaction();
            // Throwing Stopped here, inside the row callback, unwinds through readRows and the
            // writer into the rollback below.
            LibraryTableWriter writer(*library, [&] {
                if (stopRequested(stop))
                    throw Stopped();
                ++result.rows;
                // max keeps done within total: if the definitions promise 100 rows and 103 arrive,
                // the count shows 103 of 103.
                report(JetImportProgress::Stage::ImportingRows, result.rows, std::max(totalRows, result.rows));
            });
            try {
                for (const QString &name : tables) {
                    result.tables.append(
                        writer.write(jet->table(name), [&](const auto &row) { jet->readRows(name, row); }));
                }
                library->commit();
            } catch (...) {
                // Every table written so far is undone before the error goes on to the outer
                // handlers.
                library->rollback();
                throw;
            }
        }
        // A closing report with done equal to total, even when the definitions overstated the row
        // count.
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
    // A cancelled or failed result reports no partial work; error and skippedFiles are kept.
    if (result.outcome != JetImportResult::Outcome::Completed) {
        result.tables.clear();
        result.rows = 0;
        result.filesCopied = 0;
    }
    return result;
}
