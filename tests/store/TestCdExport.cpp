/*
 * Exercises CdExport on a small library built by TinyLibrary in one temporary folder, exporting
 * into a second one. Each test queues Export rows for a CD number through ExportQueries::add and
 * runs startExport through exportCd. It then opens the exported Data/info.dat with the Library and
 * query helpers, compares copied files byte for byte with the source, and checks which Export rows
 * remain. The failure, cancel and unwritable-library tests take SHA-256 checksums before the
 * export, so any change to the library or to an earlier export shows.
 */
#include <atomic>
#include <optional>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "store/BookQueries.h"
#include "store/CdExport.h"
#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryPaths.h"
#include "store/MediaQueries.h"
#include "store/SearchIndexBuilder.h"
#include "store/SubjectQueries.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

// Collects the first column of every row as text, in the order the query returns them.
QStringList column(const Library &library, const QString &sql)
{
    QSqlQuery query = library.query(sql);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so tests compare an absent file
    // with an empty QByteArray.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray checksum(const QString &path)
{
    // An absent file hashes as empty bytes, so two checksums of a file that never existed compare
    // equal.
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
}

// An Export row as a table line gives it: "book", or "Photo:7".
void select(const Library &library, qint64 cdId, const QString &row)
{
    const QStringList parts = row.split(u':');
    // A row without a colon gets id 0: "book" adds the part book with id 0, and "Photo:7" adds
    // Photo with id 7. The part is passed exactly as written, spaces and case included.
    ExportQueries::add(library, cdId, parts.at(0), parts.value(1, u"0"_s).toLongLong());
}

bool hasPartialFiles(const QString &dataFolder)
{
    // Hidden files are listed too, so a leftover .partial file is found whatever its name starts
    // with.
    return !QDir(dataFolder).entryList({u"*.partial"_s}, QDir::Files | QDir::Hidden).isEmpty();
}

} // namespace

// The CD export on tiny libraries: what the exported database holds, what the library keeps
// and what a failure, a cancel or a library that cannot be written leave behind.
class TestCdExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selection_data();
    void selection();
    void exportedDataIsTheSameLibrary();
    void onlyTheExportedCdIsRemoved();
    void exportOverAnEarlierExport();
    void templateAndSupportFiles_data();
    void templateAndSupportFiles();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void cancelLeavesNothing();
    void libraryThatCannotBeWritten_data();
    void libraryThatCannotBeWritten();

private:
    CdExportResult exportCd(qint64 cdId, bool buildIndex = true, const CdExport::Progress &progress = {},
                            const std::atomic_bool *cancel = nullptr) const;
    // The exported database and the copied media live under Data in the target; start.exe goes to
    // the target's root.
    QString dataFolder() const { return m_target->path() + u"/Data"_s; }
    QString exportedFile() const { return dataFolder() + u"/info.dat"_s; }

    // Recreated by init for each test; optional lets cleanup destroy them in a chosen order.
    std::optional<QTemporaryDir> m_source;
    std::optional<QTemporaryDir> m_target;
    std::unique_ptr<TinyLibrary> m_library;
};

// Books 1 (under subjects 2 and 3), 2 (under 3) and 3 (under none); subjects 2 and 3 hang
// below 1. Photos 7 (subject 30) and 8 (subject 31) below the shared subject 29; only 7 has
// its file. Book 1 has a cover file.
void TestCdExport::init()
{
    m_source.emplace();
    m_target.emplace();
    QVERIFY(m_source->isValid() && m_target->isValid());
    m_library = std::make_unique<TinyLibrary>(m_source->path());
    m_library->subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
        .subject(MediaKind::Books, 2, 1, u"شعر"_s)
        .subject(MediaKind::Books, 3, 1, u"  نثر  "_s)
        .subject(MediaKind::Books, 4, 0, u"تاریخ"_s)
        .book(1, u"گلستان"_s, u"jpg"_s)
        .book(2, u"بوستان"_s)
        .book(3, u"کلیله"_s)
        .file(1, 2)
        .file(1, 3)
        .file(2, 3)
        .page(10, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1)
        .page(11, 1, u"باب اول"_s, u"<p>حکایت</p>"_s, 2)
        .page(20, 2, u"باب"_s, u"<p>بوستان</p>"_s, 1)
        .subject(MediaKind::Photo, 29, 0, u"طبیعت"_s)
        .subject(MediaKind::Photo, 30, 29, u"گل"_s)
        .subject(MediaKind::Photo, 31, 29, u"کوه"_s)
        .item(MediaKind::Photo, 7, u"لاله"_s, 30, u".jpg"_s, u"گل سرخ"_s)
        .item(MediaKind::Photo, 8, u"دماوند"_s, 31, u".jpg"_s)
        .writeFile(u"Photo/30/7.jpg"_s, "photo seven")
        .writeFile(u"Photo/1.jpg"_s, "cover one");
}

void TestCdExport::cleanup()
{
    // The library is closed before the folder holding it goes, and the export folder goes last.
    m_library.reset();
    m_source.reset();
    m_target.reset();
}

CdExportResult TestCdExport::exportCd(qint64 cdId, bool buildIndex, const CdExport::Progress &progress,
                                      const std::atomic_bool *cancel) const
{
    // buildIndex false skips the search index for tests that do not look at it.
    CdExport exporter({m_source->path(), m_target->path(), cdId, buildIndex});
    return exporter.startExport(progress, cancel);
}

void TestCdExport::selection_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("bookSubjects");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("photoSubjects");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("unknownParts");
    QTest::addColumn<QStringList>("missingFiles");

    const QStringList allBooks{u"1"_s, u"2"_s, u"3"_s};
    // A book under two subjects has both links, two books under one subject share it, the
    // book without subjects has no link, and each subject comes once with its ancestor.
    const QStringList allLinks{u"1-2"_s, u"1-3"_s, u"2-3"_s};
    const QStringList allPages{u"10"_s, u"11"_s, u"20"_s};
    // Subject 4 has no book, so the exported book tree holds only subject 1 and the two subjects
    // below it.
    const QStringList bookTree{u"1"_s, u"2"_s, u"3"_s};
    const QStringList cover{u"Photo/1.jpg"_s};
    QTest::newRow("the book collection") << QStringList{u"book"_s} << allBooks << allLinks << allPages << bookTree
                                         << QStringList() << QStringList() << cover << QStringList() << QStringList();
    // A second part with spaces around book still selects the collection, and each book is
    // exported once.
    QTest::newRow("two book rows: written once")
        << QStringList{u"book"_s, u" book "_s} << allBooks << allLinks << allPages << bookTree << QStringList()
        << QStringList() << cover << QStringList() << QStringList();
    QTest::newRow("the same photo twice: written once")
        << QStringList{u"Photo:7"_s, u"Photo:7"_s} << QStringList() << QStringList() << QStringList() << QStringList()
        << QStringList{u"7"_s} << QStringList{u"29"_s, u"30"_s} << QStringList{u"Photo/30/7.jpg"_s} << QStringList()
        << QStringList();
    // Photo 8's subject 31 shares parent 29 with subject 30, and 29 is written once. Photo 8 has
    // no file, so it is reported with backslash separators and is not counted among the copied
    // files.
    QTest::newRow("a subject whose parent was copied before; a missing file")
        << QStringList{u"Photo:7"_s, u"Photo:8"_s} << QStringList() << QStringList() << QStringList() << QStringList()
        << QStringList{u"7"_s, u"8"_s} << QStringList{u"29"_s, u"30"_s, u"31"_s} << QStringList{u"Photo/30/7.jpg"_s}
        << QStringList() << QStringList{u"Photo\\31\\8.jpg"_s};
    // Part names are matched with their case, so Book is returned as unknown while the photo row
    // beside it is still exported.
    QTest::newRow("Book with a capital B names no table")
        << QStringList{u"Book"_s, u"Photo:7"_s} << QStringList() << QStringList() << QStringList() << QStringList()
        << QStringList{u"7"_s} << QStringList{u"29"_s, u"30"_s} << QStringList{u"Photo/30/7.jpg"_s}
        << QStringList{u"Book"_s} << QStringList();
    // A part that names no known kind is reported as unknown, not run as SQL. The book row beside
    // it is still exported with Tree intact.
    QTest::newRow("a part that would be a table name")
        << QStringList{u"Photo_info; drop table Tree; --"_s, u"book"_s} << allBooks << allLinks << allPages << bookTree
        << QStringList() << QStringList() << cover << QStringList{u"Photo_info; drop table Tree; --"_s}
        << QStringList();
}

void TestCdExport::selection()
{
    QFETCH(QStringList, rows);
    for (const QString &row : rows)
        select(m_library->db(), 1, row);

    // No search index here; this test is about which rows and files the selection brings.
    const CdExportResult result = exportCd(1, false);
    QVERIFY2(result.completed(), qPrintable(result.error));

    const auto exported = Library::open(exportedFile(), Library::OpenMode::ReadOnly);
    // QTEST compares with the column of the same name in the current data row.
    QTEST(column(*exported, u"select id from book_info order by id"_s), "books");
    QTEST(column(*exported, u"select book_id || '-' || subject_id from book_subjects order by 1"_s), "links");
    QTEST(column(*exported, u"select id from book_index order by id"_s), "pages");
    QTEST(column(*exported, u"select id from Tree order by id"_s), "bookSubjects");
    QTEST(column(*exported, u"select id from Photo_info order by id"_s), "photos");
    QTEST(column(*exported, u"select id from TreePhoto order by id"_s), "photoSubjects");
    QTEST(result.unknownParts, "unknownParts");
    QTEST(result.missingFiles, "missingFiles");

    QFETCH(QStringList, files);
    QStringList copied;
    for (const QString &file : files) {
        QVERIFY2(QFileInfo(dataFolder() + u'/' + file).isFile(), qPrintable(file));
        QCOMPARE(fileBytes(dataFolder() + u'/' + file), fileBytes(m_source->filePath(file)));
    }
    // Each listed file must match its source byte for byte and be counted once in filesCopied, so
    // a photo selected twice copies its file once.
    QCOMPARE(result.filesCopied, files.size());
    // The selection of the exported CD is used up.
    QVERIFY(ExportQueries::rowsOf(m_library->db(), 1).isEmpty());
    // No file ending in .partial may remain in Data after a completed export.
    QVERIFY(!hasPartialFiles(dataFolder()));
}

// The exported Data folder opened as a library shows what the library shows for the exported
// items: the book list, the subject lists, a page, a photo with its file, a cover, and its own
// search index.
void TestCdExport::exportedDataIsTheSameLibrary()
{
    // CD 5 holds the whole book collection and photo 7: 3 books, 3 pages and 1 media item.
    select(m_library->db(), 5, u"book"_s);
    select(m_library->db(), 5, u"Photo:7"_s);
    QList<CdExportProgress> reports;
    // Every progress report is kept for the checks at the end.
    const CdExportResult result = exportCd(5, true, [&](const CdExportProgress &report) { reports << report; });
    QVERIFY2(result.completed(), qPrintable(result.error));
    QCOMPARE(result.books, 3);
    QCOMPARE(result.pages, 3);
    QCOMPARE(result.mediaItems, 1);
    QVERIFY(result.indexBuilt);

    const auto exported = Library::open(exportedFile());
    const Library &source = m_library->db();
    // Lists are compared whole between the exported and the source library, so both order and
    // fields must match.
    QCOMPARE(BookQueries::alphabetical(*exported), BookQueries::alphabetical(source));
    for (qint64 subject : {2, 3})
        QCOMPARE(BookQueries::ofSubject(*exported, subject), BookQueries::ofSubject(source, subject));
    QCOMPARE(BookQueries::pages(*exported, 1), BookQueries::pages(source, 1));
    const auto page = BookQueries::page(*exported, 1, 11);
    QVERIFY(page);
    QCOMPARE(page->content, BookQueries::page(source, 1, 11)->content);
    QCOMPARE(page->title, u"باب اول"_s);
    QCOMPARE(BookQueries::book(*exported, 1)->pic1, u"jpg"_s);

    const QList<SubjectRecord> subjects = SubjectQueries::all(*exported, MediaKind::Books);
    QCOMPARE(subjects.size(), 3);
    for (const SubjectRecord &subject : subjects)
        QVERIFY(subject.title == subject.title.trimmed());
    QCOMPARE(SubjectQueries::all(*exported, MediaKind::Photo).size(), 2);

    const auto photo = MediaQueries::item(*exported, MediaKind::Photo, 7);
    QVERIFY(photo);
    QCOMPARE(photo->title, u"لاله"_s);
    QCOMPARE(photo->description, u"گل سرخ"_s);
    // The photo file is looked up where the viewer would look for it in the exported Data folder:
    // by subject 30, id 7 and the stored extension.
    const QString photoFile = LibraryPaths::mediaFile(dataFolder(), MediaKind::Photo, 30, 7, photo->extension);
    QCOMPARE(fileBytes(photoFile), QByteArray("photo seven"));
    QCOMPARE(fileBytes(LibraryPaths::coverFile(dataFolder(), u"1"_s, u"jpg"_s)), QByteArray("cover one"));

    // The index written beside the exported database must be current for it.
    QVERIFY(SearchIndexBuilder(exportedFile(), dataFolder() + u"/info.search"_s).isCurrent());

    // Progress: every item once with its title, then the index.
    QVERIFY(!reports.isEmpty());
    qint64 lastWritten = 0;
    QStringList titles;
    for (const CdExportProgress &report : reports) {
        if (report.stage == CdExportProgress::Stage::Writing) {
            // Writing reports count up by one from 1, each naming the item written, against a
            // total of 4: the 3 books and the photo.
            QCOMPARE(report.done, lastWritten + 1);
            lastWritten = report.done;
            QCOMPARE(report.total, 4);
            titles << report.item;
        }
    }
    QCOMPARE(lastWritten, 4);
    // The expected order is books 1, 2 and 3, then photo 7.
    QCOMPARE(titles, (QStringList{u"گلستان"_s, u"بوستان"_s, u"کلیله"_s, u"لاله"_s}));
    // The index is built after all items, and its last report is complete.
    QCOMPARE(reports.last().stage, CdExportProgress::Stage::Indexing);
    QCOMPARE(reports.last().done, reports.last().total);
}

void TestCdExport::onlyTheExportedCdIsRemoved()
{
    select(m_library->db(), 1, u"Photo:7"_s);
    select(m_library->db(), 2, u"book"_s);
    // Film 4 does not exist in the library; its row only has to survive under CD 3.
    select(m_library->db(), 3, u"Film:4"_s);
    QVERIFY(exportCd(1, false).completed());
    QVERIFY(ExportQueries::rowsOf(m_library->db(), 1).isEmpty());
    // CDs 2 and 3 remain, listed in that order.
    const QList<ExportCd> kept = ExportQueries::cds(m_library->db());
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).cdId, 2);
    QCOMPARE(kept.at(1).cdId, 3);
}

// The database and the support files are replaced; media files of the earlier export stay.
void TestCdExport::exportOverAnEarlierExport()
{
    // start.exe in the library's export folder is copied to the target root. It changes between
    // the two exports so the replacement shows.
    m_library->writeFile(u"export/start.exe"_s, "viewer one");
    select(m_library->db(), 1, u"Photo:7"_s);
    QVERIFY(exportCd(1, true).completed());

    m_library->writeFile(u"export/start.exe"_s, "viewer two");
    select(m_library->db(), 2, u"book"_s);
    const CdExportResult second = exportCd(2, true);
    QVERIFY2(second.completed(), qPrintable(second.error));

    QCOMPARE(fileBytes(m_target->filePath(u"start.exe"_s)), QByteArray("viewer two"));
    const auto exported = Library::open(exportedFile());
    // The new database holds only CD 2's books, so photo 7 is gone from it. Its file from the
    // first export stays in Data.
    QCOMPARE(column(*exported, u"select id from Photo_info"_s), QStringList());
    QCOMPARE(column(*exported, u"select id from book_info order by id"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(QFileInfo(dataFolder() + u"/Photo/30/7.jpg"_s).isFile());
    QVERIFY(SearchIndexBuilder(exportedFile(), dataFolder() + u"/info.search"_s).isCurrent());
    QVERIFY(!hasPartialFiles(dataFolder()));
}

void TestCdExport::templateAndSupportFiles_data()
{
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<bool>("withSupportFiles");
    QTest::newRow("template and support files") << true << true;
    QTest::newRow("no template: a fresh database; no support files") << false << false;
}

void TestCdExport::templateAndSupportFiles()
{
    QFETCH(bool, withTemplate);
    QFETCH(bool, withSupportFiles);
    // A template database at export/info.dat carries an extra table and a styles row; with a
    // template, both must appear in the export.
    if (withTemplate) {
        QDir(m_source->path()).mkpath(u"export"_s);
        const auto templateDb = Library::create(m_source->filePath(u"export/info.dat"_s));
        templateDb->exec(u"create table Marker (note text)"_s);
        templateDb->exec(u"insert into styles (title, format) values ('class', 'color: red')"_s);
    }
    if (withSupportFiles) {
        // Support files come from two places in the library and arrive under other names:
        // Blank.HTML as Data/blank.html and HTMLArea/iframe.css as Data/main.css.
        m_library->writeFile(u"export/start.exe"_s, "viewer")
            .writeFile(u"export/Blank.HTML"_s, "<html></html>")
            .writeFile(u"HTMLArea/iframe.css"_s, ".class1 {}");
    }
    select(m_library->db(), 1, u"book"_s);
    const CdExportResult result = exportCd(1, false);
    QVERIFY2(result.completed(), qPrintable(result.error));

    const auto exported = Library::open(exportedFile());
    QCOMPARE(column(*exported, u"select name from sqlite_master where name = 'Marker'"_s).size(), withTemplate ? 1 : 0);
    QCOMPARE(column(*exported, u"select format from styles"_s),
             withTemplate ? QStringList{u"color: red"_s} : QStringList());
    // The three books are exported whether or not a template is used.
    QCOMPARE(column(*exported, u"select count(*) from book_info"_s), QStringList{u"3"_s});
    // Without support files these read as empty, because the files are absent.
    QCOMPARE(fileBytes(m_target->filePath(u"start.exe"_s)), withSupportFiles ? QByteArray("viewer") : QByteArray());
    QCOMPARE(fileBytes(dataFolder() + u"/blank.html"_s), withSupportFiles ? QByteArray("<html></html>") : QByteArray());
    QCOMPARE(fileBytes(dataFolder() + u"/main.css"_s), withSupportFiles ? QByteArray(".class1 {}") : QByteArray());
}

void TestCdExport::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("earlierExport");
    // Each failure that can follow an earlier export is tried both with and without one. The
    // missing export folder is tried only without, since removing the folder would also remove an
    // earlier export.
    for (bool earlier : {false, true}) {
        const char *over = earlier ? " (over an earlier export)" : "";
        QTest::addRow("template without the tables%s", over) << u"template"_s << earlier;
        QTest::addRow("no rows for the CD%s", over) << u"empty"_s << earlier;
        QTest::addRow("a duplicate page id in the template%s", over) << u"duplicate"_s << earlier;
    }
    QTest::newRow("export folder missing") << u"folder"_s << false;
}

void TestCdExport::failureLeavesNothing()
{
    QFETCH(QString, failure);
    QFETCH(bool, earlierExport);
    if (earlierExport) {
        select(m_library->db(), 9, u"Photo:7"_s);
        // CD 9 is exported first, so the failing export has an earlier export it must leave
        // untouched.
        QVERIFY(exportCd(9, false).completed());
    }
    // Taken before the failure is set up; when there is no earlier export, it is the hash of empty
    // bytes.
    const QByteArray earlier = checksum(exportedFile());

    qint64 cdId = 1;
    select(m_library->db(), 1, u"book"_s);
    select(m_library->db(), 1, u"Photo:7"_s);
    if (failure == u"template") {
        // An empty template file gives a database without the tables the export needs.
        m_library->writeFile(u"export/info.dat"_s, QByteArray());
    } else if (failure == u"empty") {
        // CD 77 has no Export rows, while CD 1's rows stay queued.
        cdId = 77;
    } else if (failure == u"duplicate") {
        // The template already has page 11 but not page 10: the book's pages meet it.
        QDir(m_source->path()).mkpath(u"export"_s);
        const auto templateDb = Library::create(m_source->filePath(u"export/info.dat"_s));
        BookQueries::insertPage(*templateDb, {11, 9, u"other"_s, u"other"_s, 1});
    } else if (failure == u"folder") {
        // The whole target folder goes, so there is nowhere to write.
        m_target->remove();
    }
    // The library's bytes after setup; the export must not change them.
    const QByteArray library = checksum(m_library->db().path());

    const CdExportResult result = exportCd(cdId, true);
    QCOMPARE(result.outcome, CdExportResult::Outcome::Failed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(checksum(exportedFile()), earlier); // absent, or the earlier export untouched
    QCOMPARE(QFileInfo::exists(exportedFile()), earlierExport);
    QCOMPARE(checksum(m_library->db().path()), library);
    // Both Export rows of CD 1 remain, since a failed export uses none up.
    QCOMPARE(ExportQueries::rowsOf(m_library->db(), 1).size(), 2);
    QVERIFY(!hasPartialFiles(dataFolder()));
}

void TestCdExport::cancelLeavesNothing()
{
    select(m_library->db(), 1, u"book"_s);
    select(m_library->db(), 1, u"Photo:7"_s);
    const QByteArray library = checksum(m_library->db().path());
    // Shared between the progress callback, which sets it, and the exporter, which reads it.
    std::atomic_bool cancel = false;
    qint64 reportsAfterCancel = 0;
    const CdExportResult result = exportCd(
        1, true,
        [&](const CdExportProgress &report) {
            if (cancel)
                ++reportsAfterCancel;
            // The report for the second item raises the flag; any report after that counts as one
            // too many.
            if (report.done == 2)
                cancel = true;
        },
        &cancel);
    QCOMPARE(result.outcome, CdExportResult::Outcome::Cancelled);
    QCOMPARE(reportsAfterCancel, 0); // stopped at the next item
    QVERIFY(!QFileInfo::exists(exportedFile()));
    // The search index is not written either.
    QVERIFY(!QFileInfo::exists(dataFolder() + u"/info.search"_s));
    QVERIFY(!hasPartialFiles(dataFolder()));
    QCOMPARE(checksum(m_library->db().path()), library);
    // The Export rows of a cancelled CD are kept.
    QCOMPARE(ExportQueries::rowsOf(m_library->db(), 1).size(), 2);
}

void TestCdExport::libraryThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("readOnlyFiles");
    QTest::newRow("read-only file and folder") << true;
    QTest::newRow("locked by another writer") << false;
}

// The export reads the library and writes elsewhere, so it runs; the Export rows it cannot
// remove stay, and the result says so.
void TestCdExport::libraryThatCannotBeWritten()
{
    QFETCH(bool, readOnlyFiles);
    select(m_library->db(), 1, u"Photo:7"_s);
    const QString path = m_library->db().path();
    // The helper's own connection is closed, so only the permissions or the other writer decide
    // whether the library can be written.
    m_library->close();
    std::unique_ptr<Library> writer;
    if (readOnlyFiles) {
        // The database file becomes read-only for everyone, and its folder readable and enterable
        // by the owner only, so no file can be created beside it either.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile::setPermissions(m_source->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Root writes read-only files anyway. The folder is made writable again before skipping,
        // so the temporary folder can still be removed.
        if (QFileInfo(path).isWritable()) {
            QFile::setPermissions(m_source->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user writes read-only files anyway (running as root); the locked library covers it");
        }
    } else {
        writer = Library::open(path);
        // A second connection takes SQLite's write lock with begin immediate and holds it through
        // the export.
        writer->exec(u"begin immediate"_s);
    }
    // Taken after the lock or the permissions are in place.
    const QByteArray library = checksum(path);

    const CdExportResult result = exportCd(1, false);
    // Write permission comes back before any check can fail, so cleanup can remove the folder.
    if (readOnlyFiles)
        QFile::setPermissions(m_source->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Ends the second connection and its lock before the library is reopened below.
    writer.reset();
    QVERIFY2(result.completed(), qPrintable(result.error));
    // The export completes, but the result says its Export rows were kept and gives a reason.
    QVERIFY(result.exportRowsKept);
    QVERIFY(!result.keptBecause.isEmpty());
    QCOMPARE(checksum(path), library);
    const auto reopened = Library::open(path, Library::OpenMode::ReadOnly);
    // CD 1's single Export row is still in the library.
    QCOMPARE(ExportQueries::rowsOf(*reopened, 1).size(), 1);
    QCOMPARE(column(*Library::open(exportedFile()), u"select id from Photo_info"_s), QStringList{u"7"_s});
}

QTEST_GUILESS_MAIN(TestCdExport)
#include "TestCdExport.moc"
