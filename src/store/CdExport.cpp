/*
 * Exports one CD's selection of a library into a folder. startExport makes a Run that holds both
 * connections, the names of the partial files, the step counters and the sets that keep each book,
 * item, link, subject and file to one copy. It copies the fixed files, then writes the rows inside
 * a read transaction on the library and a write transaction on the target, then builds the index,
 * and renames each partial file over its final name. Failures travel as LibraryError or Cancelled
 * up to startExport, and Run's destructor removes any partial file left behind. Only a completed
 * export then removes the CD's Export rows from the library.
 */
#include "store/CdExport.h"

#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QTemporaryFile>

#include "store/BookQueries.h"
#include "store/ExportCopier.h"
#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"
#include "store/LibraryTransaction.h"
#include "store/MediaQueries.h"
#include "store/RowId.h"
#include "store/SearchIndexBuilder.h"
#include "store/SubjectQueries.h"

namespace {

// The layout of the exported library: DIR/Data/info.dat, with its search index beside it.
const QString dataFolderName = QStringLiteral("Data");
const QString databaseName = QStringLiteral("info.dat");
const QString indexName = QStringLiteral("info.search");
// Temporary files of an export that did not finish start like this; the next export removes them.
const QString partialDatabasePrefix = QStringLiteral(".info.dat-");
const QString partialIndexPrefix = QStringLiteral(".info.search-");
const QString partialSuffix = QStringLiteral(".partial");

// Thrown between items when the caller asked to stop.
struct Cancelled
{
};

// Data reaches the disk before its name does: a rename that outlives a crash must not name a
// file whose pages were still in memory.
void syncPath(const QString &path)
{
    // Opened read-only, which also works for a folder, so the same call makes the Data folder's
    // entry durable after the rename; a path that cannot be opened is skipped.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces target in one step: a reader sees the old file or the new one, never a part.
void renameOver(const QString &source, const QString &target)
{
    // Source and target both lie in the Data folder, so this is a rename within one folder, and on
    // POSIX it replaces an existing target.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        throw LibraryError(QStringLiteral("Could not put '%1' in place").arg(target));
}

// Reserves a unique name by creating an empty file: the prefix ".info.dat-" gives
// ".info.dat-XXXXXX.partial", with the six X replaced by characters QTemporaryFile picks.
QString partialName(const QString &folder, const QString &prefix)
{
    QTemporaryFile file(folder + u'/' + prefix + QStringLiteral("XXXXXX") + partialSuffix);
    // Without this the file would be deleted when `file` goes out of scope, and the returned name
    // would name nothing.
    file.setAutoRemove(false);
    if (!file.open())
        throw LibraryError(QStringLiteral("Could not write in '%1'").arg(folder));
    return file.fileName();
}

void removeStalePartials(const QString &dataFolder)
{
    const QDir folder(dataFolder);
    // Matching only the prefix also catches a "-journal" file left beside a partial file;
    // QDir::Hidden is needed because the names start with a dot.
    const QStringList patterns{partialDatabasePrefix + u'*', partialIndexPrefix + u'*'};
    for (const QString &name : folder.entryList(patterns, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

// The library's names may use backslashes, as in "Photo\12.jpg"; they become '/' so the name can
// serve as a path below the Data folder.
QString slashed(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

} // namespace

// The state of one export, living on startExport's stack; it cannot be copied because its
// destructor removes files.
struct CdExport::Run
{
    Run(const Progress &progressCallback, const std::atomic_bool *cancelFlag)
        : progress(progressCallback),
          cancel(cancelFlag)
    {
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // A reference to the caller's callback, valid only while startExport runs.
    const Progress &progress;
    const std::atomic_bool *cancel;
    CdExportResult result;

    QString dataFolder;
    QString partialDatabase;
    QString partialIndex;
    std::unique_ptr<Library> source;
    std::unique_ptr<Library> target;

    // done counts steps taken; total is set in writeRows before the first row is written.
    qint64 done = 0;
    qint64 total = 0;
    bool booksDone = false;
    QSet<QPair<int, qint64>> itemsDone; // (kind, id)
    // (book, subject) links already written to the target.
    QSet<QPair<qint64, qint64>> linksDone;
    QSet<QPair<int, qint64>> subjectsDone; // (kind, id), met by a walk of this run
    // Target paths written in this run; copyFile skips a second copy to the same path.
    QSet<QString> filesDone;

    void checkCancel() const
    {
        if (cancel && cancel->load())
            throw Cancelled{};
    }
    void step(const QString &item)
    {
        ++done;
        if (progress)
            progress({CdExportProgress::Stage::Writing, done, total, item});
    }
    // A partial file left by this run goes; the finished files were renamed away already.
    ~Run()
    {
        // Both connections are closed before their files are removed.
        source.reset();
        target.reset();
        for (const QString &path : {partialDatabase, partialIndex}) {
            if (!path.isEmpty()) {
                QFile::remove(path);
                // Also removes a rollback journal the engine may have left beside the file.
                QFile::remove(path + QStringLiteral("-journal"));
            }
        }
    }
};

CdExport::CdExport(CdExportRequest request)
    : m_request(std::move(request))
{
}

CdExport::~CdExport() = default;

CdExportResult CdExport::startExport(const Progress &progress, const std::atomic_bool *cancel)
{
    Run run(progress, cancel);
    // Set before the try, so that even a failed result names where the database would have gone.
    run.result.databaseFile = QDir(m_request.targetFolder).filePath(dataFolderName + u'/' + databaseName);
    try {
        if (!QFileInfo(m_request.targetFolder).isDir())
            throw LibraryError(QStringLiteral("The export folder '%1' does not exist").arg(m_request.targetFolder));
        run.dataFolder = QDir(m_request.targetFolder).filePath(dataFolderName);
        if (!QDir().mkpath(run.dataFolder))
            throw LibraryError(QStringLiteral("Could not make the folder '%1'").arg(run.dataFolder));

        const QString libraryFile = LibraryPaths::databaseFileIn(m_request.libraryFolder);
        const QFileInfo exported(run.result.databaseFile);
        // exists() is checked first: canonicalFilePath is empty for a missing file, and two empty
        // paths would compare equal.
        if (exported.exists() && exported.canonicalFilePath() == QFileInfo(libraryFile).canonicalFilePath())
            throw LibraryError(QStringLiteral("The export would replace the library itself"));
        run.source = Library::open(libraryFile, Library::OpenMode::ReadOnly);

        // Runs before the new partial file is made, or that file would match the patterns and be
        // removed too.
        removeStalePartials(run.dataFolder);
        run.partialDatabase = partialName(run.dataFolder, partialDatabasePrefix);
        const QString templateFile =
            LibraryPaths::resolveBelow(m_request.libraryFolder, QStringLiteral("export/info.dat"));
        // A prepared info.dat in the library's export folder is copied and filled when usable;
        // otherwise an empty library is created.
        if (LibraryFile::usable(templateFile, LibraryFile::Kind::Copied)) {
            // partialName left an empty file under this name, and QFile::copy does not overwrite
            // an existing file.
            QFile::remove(run.partialDatabase);
            if (!QFile::copy(templateFile, run.partialDatabase))
                throw LibraryError(QStringLiteral("Could not copy the template '%1'").arg(templateFile));
            // QFile::copy carries over the template's permissions; owner write is set so the copy
            // can be opened for writing.
            QFile(run.partialDatabase)
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther);
            run.target = Library::open(run.partialDatabase);
        } else {
            run.target = Library::create(run.partialDatabase);
        }
        // The file is thrown away unless the whole export lands, so the engine need not guard
        // each page against a crash; it is synced once before it is renamed into place.
        run.target->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        run.target->exec(QStringLiteral("PRAGMA synchronous=OFF"));

        copyFixedFiles(run);
        writeRows(run);
        // Both connections are closed before the sync, and the index builder then reads the
        // finished partial database from its file.
        run.target.reset();
        run.source.reset();
        syncPath(run.partialDatabase);

        if (m_request.buildIndex)
            buildIndex(run);
        else
            QFile::remove(QDir(run.dataFolder).filePath(indexName)); // it would describe an earlier export

        // The last chance to stop: after the rename the new database is in place.
        run.checkCancel();
        renameOver(run.partialDatabase, run.result.databaseFile);
        // Cleared so that ~Run leaves the renamed file's old name alone.
        run.partialDatabase.clear();
        // Syncing the folder makes the rename itself survive a crash.
        syncPath(run.dataFolder);
        run.result.outcome = CdExportResult::Outcome::Completed;
    } catch (const Cancelled &) {
        run.result.outcome = CdExportResult::Outcome::Cancelled;
        return std::move(run.result);
    } catch (const LibraryError &failure) {
        run.result.outcome = CdExportResult::Outcome::Failed;
        run.result.error = failure.message();
        return std::move(run.result);
    } catch (const std::exception &failure) {
        run.result.outcome = CdExportResult::Outcome::Failed;
        run.result.error = QString::fromLocal8Bit(failure.what());
        return std::move(run.result);
    }
    // Failures here do not change the outcome; they only set exportRowsKept and keptBecause.
    clearExportRows(run);
    return std::move(run.result);
}

void CdExport::writeRows(Run &run)
{
    // One read transaction: the selection, the books and their subjects are read as one state
    // of the library, even while the viewer writes it.
    LibraryTransaction reading(*run.source);
    const QList<ExportRow> rows = ExportQueries::rowsOf(*run.source, m_request.cdId);
    if (rows.isEmpty())
        throw LibraryError(QStringLiteral("CD %1 has no rows in Export").arg(m_request.cdId));

    // Each non-book row is one step, and all "book" rows together count as the number of books.
    // For example, rows book, Photo 3, book and Film 7 give total = bookCount + 2.
    bool booksCounted = false;
    for (const ExportRow &row : rows) {
        if (row.part.trimmed() != u"book")
            ++run.total;
        else if (!std::exchange(booksCounted, true))
            run.total += ExportQueries::bookCount(*run.source);
    }

    // All target rows go into one transaction, committed only after the last row is written.
    LibraryTransaction writing(*run.target);
    for (const ExportRow &row : rows) {
        run.checkCancel();
        const QString part = row.part.trimmed();
        if (part == u"book") {
            // The first "book" row exports every book; later "book" rows do nothing and take no
            // step, matching how total counted them.
            if (!std::exchange(run.booksDone, true))
                exportBooks(run);
            continue;
        }
        MediaKind kind = MediaKind::Books;
        // "Book" or "" are no media kind, and only a known kind may name a table.
        if (!MediaKinds::fromName(part, &kind) || kind == MediaKind::Books) {
            run.result.unknownParts.append(row.part);
            // Skipped rows still take a step, so done keeps pace with total.
            run.step({});
            continue;
        }
        // The stored id may be text or some other value; a value that is not a whole number counts
        // as a missing item.
        const std::optional<qint64> id = wholeNumber(row.id);
        if (!id) {
            run.result.missingItems.append(part + u' ' + row.id.toString());
            run.step({});
            continue;
        }
        exportItem(run, kind, *id);
    }
    writing.commit();
}

void CdExport::exportBooks(Run &run)
{
    // The Photo folder is made only when a cover is actually copied.
    const QString coverFolder = run.dataFolder + QStringLiteral("/Photo");
    ExportCopier copier(*run.source, *run.target);
    QSet<qint64> booksSeen;
    // One row per (book, subject) pair, so a book filed under three subjects comes three times;
    // booksSeen copies it once and links it three times.
    for (const BookSubjectRow &row : ExportQueries::booksWithSubjects(*run.source)) {
        run.checkCancel();
        const std::optional<qint64> bookId = wholeNumber(row.bookId);
        if (!bookId)
            continue;
        if (!booksSeen.contains(*bookId)) {
            booksSeen.insert(*bookId);
            const ExportCopier::Book book = copier.copyBook(*bookId);
            if (book.copied)
                ++run.result.books;
            // A cover is copied as "<id>.<pic1>" into Photo; for example, book 12 with pic1 "jpg"
            // becomes Photo/12.jpg.
            if (book.found && !book.pic1.isEmpty()) {
                const QString cover =
                    LibraryPaths::coverFile(m_request.libraryFolder, QString::number(*bookId), book.pic1);
                const QString target = coverFolder + u'/' + QString::number(*bookId) + u'.' + book.pic1;
                if (LibraryFile::usable(cover, LibraryFile::Kind::Picture)) {
                    QDir().mkpath(coverFolder);
                    if (copyFile(run, cover, target))
                        ++run.result.filesCopied;
                } else {
                    run.result.missingFiles.append(QStringLiteral("Photo\\%1.%2").arg(*bookId).arg(book.pic1));
                }
            }
            if (book.found)
                run.result.pages += copier.copyPages(*bookId);
            // One step per distinct book, matching the bookCount added to total.
            run.step(book.title);
        }
        // A book filed under no subject comes with a NULL subject: no link, no subject walk.
        const std::optional<qint64> subjectId = wholeNumber(row.subjectId);
        if (!subjectId)
            continue;
        const QPair<qint64, qint64> link(*bookId, *subjectId);
        if (!run.linksDone.contains(link)) {
            run.linksDone.insert(link);
            copier.link(*bookId, *subjectId);
        }
        // Runs for every row; a subject met before returns at its first check.
        insertTreeInfo(run, MediaKind::Books, *subjectId);
    }
}

void CdExport::exportItem(Run &run, MediaKind kind, qint64 itemId)
{
    // Keyed by kind as well as id, since each kind numbers its items on its own.
    const QPair<int, qint64> key(int(kind), itemId);
    // A repeated row still takes its step, so done matches total.
    if (run.itemsDone.contains(key)) {
        run.step({});
        return;
    }
    run.itemsDone.insert(key);
    std::optional<MediaItemRecord> item = MediaQueries::item(*run.source, kind, itemId);
    if (!item) {
        run.result.missingItems.append(MediaKinds::name(kind) + u' ' + QString::number(itemId));
        run.step({});
        return;
    }
    item->title = item->title.trimmed();
    // An item the template already holds is neither inserted nor counted, but its file is still
    // copied.
    if (!ExportQueries::hasItem(*run.target, kind, itemId)) {
        MediaQueries::insert(*run.target, kind, *item);
        ++run.result.mediaItems;
    }

    // The file keeps the name the library gives it, so the exported library finds it the same way.
    const QString named = LibraryPaths::mediaFileInLibrary(kind, item->subjectId, itemId, item->extension);
    const QString source =
        LibraryPaths::mediaFile(m_request.libraryFolder, kind, item->subjectId, itemId, item->extension);
    const LibraryFile::Kind fileKind = kind == MediaKind::Photo ? LibraryFile::Kind::Photo : LibraryFile::Kind::Media;
    // An item without an extension, or whose file is not usable, is listed under the name the
    // library would give it.
    if (!item->hasExtension || !LibraryFile::usable(source, fileKind)) {
        run.result.missingFiles.append(named);
    } else {
        // The library's relative name becomes a path below Data, and its folders are made first.
        const QString target = run.dataFolder + u'/' + slashed(named);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (copyFile(run, source, target))
            ++run.result.filesCopied;
    }
    insertTreeInfo(run, kind, item->subjectId);
    run.step(item->title);
}

void CdExport::insertTreeInfo(Run &run, MediaKind kind, qint64 subjectId)
{
    // 0 is no subject: the top of the tree.
    while (subjectId != 0) {
        const QPair<int, qint64> key(int(kind), subjectId);
        if (run.subjectsDone.contains(key))
            return; // copied before, and with it its ancestors
        run.subjectsDone.insert(key);
        if (ExportQueries::hasSubject(*run.target, kind, subjectId))
            return; // the template has it
        const std::optional<SubjectRecord> subject = ExportQueries::subject(*run.source, kind, subjectId);
        if (!subject) {
            ++run.result.missingSubjects;
            return;
        }
        SubjectQueries::insert(*run.target, kind, {subject->id, subject->parentId, subject->title.trimmed()});
        ++run.result.subjects;
        subjectId = subject->parentId;
    }
}

void CdExport::copyFixedFiles(Run &run) const
{
    const QString library = m_request.libraryFolder;
    // start.exe goes at the top of the target folder and the other two into Data, where iframe.css
    // is renamed to main.css; a missing source is skipped without a note.
    const QList<QPair<QString, QString>> files{
        {QStringLiteral("export/start.exe"), m_request.targetFolder + QStringLiteral("/start.exe")},
        {QStringLiteral("export/blank.html"), run.dataFolder + QStringLiteral("/blank.html")},
        {QStringLiteral("HTMLArea/iframe.css"), run.dataFolder + QStringLiteral("/main.css")},
    };
    for (const auto &[from, to] : files) {
        const QString source = LibraryPaths::resolveBelow(library, from);
        if (LibraryFile::usable(source, LibraryFile::Kind::Copied))
            copyFile(run, source, to);
    }
}

bool CdExport::copyFile(Run &run, const QString &source, const QString &target) const
{
    // Returns false for a path already written in this run, so each file is counted once.
    if (run.filesDone.contains(target))
        return false;
    run.filesDone.insert(target);
    // A copy replaces a file of the same name, as an earlier export left it.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw LibraryError(QStringLiteral("Could not copy '%1' to '%2'").arg(source, target));
    return true;
}

void CdExport::buildIndex(Run &run)
{
    run.partialIndex = partialName(run.dataFolder, partialIndexPrefix);
    // The empty file partialName made is removed, so the builder creates the index itself under
    // the reserved name.
    QFile::remove(run.partialIndex);
    bool completed = false;
    {
        SearchIndexBuilder builder(run.partialDatabase, run.partialIndex);
        // update returns false when it stops before finishing; this counts as a cancel.
        completed = builder.update(
            [&run](qint64 done, qint64 total) {
                if (run.progress)
                    run.progress({CdExportProgress::Stage::Indexing, done, total, {}});
            },
            run.cancel);
    }
    if (!completed)
        throw Cancelled{};
    run.checkCancel();
    syncPath(run.partialIndex);
    renameOver(run.partialIndex, QDir(run.dataFolder).filePath(indexName));
    run.partialIndex.clear();
    run.result.indexBuilt = true;
}

void CdExport::clearExportRows(Run &run) const
{
    // A new read-write connection, opened after the export's own connections are closed.
    const QString libraryFile = LibraryPaths::databaseFileIn(m_request.libraryFolder);
    try {
        const std::unique_ptr<Library> library = Library::open(libraryFile);
        // open can hand back a library that cannot be written; the rows then stay and the reason
        // is recorded.
        if (library->isReadOnly()) {
            run.result.exportRowsKept = true;
            run.result.keptBecause = QStringLiteral("the library cannot be written");
            return;
        }
        ExportQueries::removeCd(*library, m_request.cdId);
    } catch (const LibraryError &failure) {
        run.result.exportRowsKept = true;
        run.result.keptBecause = failure.message();
    }
}
