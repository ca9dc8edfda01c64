/*
 * Checks that searches answered through the search index give the row ids, counts and order a full
 * scan gives, and that they stay right when the library changes inside the program, through
 * another connection, or while the index is closed. initTestCase builds two shared fixtures, one
 * from the demo catalogue and one from generated pages, for the data-driven comparison; every
 * other case makes its own SearchFixture. The expected answer comes from reference, which matches
 * every row itself without the engine's LIKE. The raw sqlite3 calls stand in for other programs:
 * they hold locks, forge index rows and put foreign files at the index's place.
 */
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "demo/DemoCatalogue.h"
#include "demo/DemoDatabase.h"
#include "logic/LikeMatcher.h"
#include "search/SearchFixture.h"
#include "SearchPageGenerator.h"
#include "store/BackgroundSearch.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/PersianFold.h"
#include "store/SearchIndex.h"
#include "store/SearchIndexBuilder.h"
#include "store/SearchIndexSchema.h"
#include "store/SearchPattern.h"
#include "store/SearchQuery.h"
#include "support/FileChecksum.h"
#include "support/TableRows.h"

using namespace Qt::StringLiterals;
using Ids = QList<qint64>;
// Needed so SearchRequest can be a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(SearchRequest)

// The index gives the hits the scan gives, in the same order, and stays true when the
// library changes.
class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameHitsAsScan_data();
    void sameHitsAsScan();
    void changeByThisProgram();
    void changeByAnotherProgramWhileOpen();
    void changeWhileClosed();
    void unchangedLibraryIsNotReadAgain();
    void unreadableIndexIsMadeAgain();
    void indexCarriedBesideIsCopiedNotBuilt();
    void libraryFileIsNotWritten();
    void progressAndCancel();
    void leavingStopsTheBuildWithinAPage();
    void replacedIndexFileIsNotUsed_data();
    void replacedIndexFileIsNotUsed();
    void walLibraryStampIsItsContent();
    void readerNeverWritesTheIndex();
    void twoBuildsAtOnce();
    void strangersFileIsSetAside_data();
    void strangersFileIsSetAside();
    void forgedIndexCostsNoWrongHit();
    void cacheKeyNamesTheLibrary();
    void notALibraryIsSaidInWords();
    void staleCandidatesCostAComparisonUntilTheyPileUp();
    void firstPageOfACommonPhrase_data();
    void firstPageOfACommonPhrase();
    void countBesideTheWindowUsesTheCheckedFile();

private:
    // Shared by the demo rows of sameHitsAsScan; built and indexed once in initTestCase.
    std::unique_ptr<SearchFixture> m_demo;
    // Filled by the page generator and indexed once; its rows test larger volumes than the demo.
    std::unique_ptr<SearchFixture> m_generated;
};

namespace {

// The hits worked out without the engine's LIKE: every row read, folded, and matched.
Ids reference(const Library &library, const SearchRequest &request)
{
    Ids ids;
    // A request that searches neither column has no hits.
    if (!request.firstColumn && !request.secondColumn)
        return ids;
    // The phrase is folded the way each row is folded, so the two spellings in the phrase list
    // must give the same hits.
    const LikeMatcher matcher(PersianFold::fold(request.searchPhrase()));
    // Ordered by id: compareWithScan expects both routes to return hits in this order.
    QSqlQuery rows = library.query(u"select id, %1, %2 from %3 order by id"_s.arg(
        SearchKinds::firstColumn(request.kind), SearchKinds::secondColumn(request.kind),
        SearchKinds::table(request.kind)));
    while (rows.next()) {
        const auto hit = [&](int column) {
            // A null column never matches, whatever the pattern.
            return !rows.value(column).isNull() && matcher.matches(PersianFold::fold(rows.value(column).toString()));
        };
        if ((request.firstColumn && hit(1)) || (request.secondColumn && hit(2)))
            ids.append(rows.value(0).toLongLong());
    }
    return ids;
}

void compareWithScan(const SearchFixture &fixture, const SearchRequest &request)
{
    const Ids expected = reference(fixture.library(), request);
    const SearchQuery scan = fixture.scan();
    const SearchQuery indexed = fixture.indexed();
    // A phrase whose pattern gives no runs the index can look up must take the scan route; every
    // other phrase must be answered by the index.
    const bool indexable = !SearchPattern(request.searchPhrase()).indexRuns().isEmpty();
    QCOMPARE(indexed.route(request), indexable ? SearchQuery::Route::Index : SearchQuery::Route::Scan);
    // Counts and the full list over every page are compared for both routes, so the order and the
    // paging are checked too.
    QCOMPARE(scan.count(request), expected.size());
    QCOMPARE(indexed.count(request), expected.size());
    QCOMPARE(allRowIds(scan, request), expected);
    QCOMPARE(allRowIds(indexed, request), expected);
}

bool waitForRoute(const SearchQuery &query, const SearchRequest &request, SearchQuery::Route route)
{
    // A query returns to the Index route only once the index has caught up in the background; this
    // polls for up to 60 seconds.
    return QTest::qWaitFor([&] { return query.route(request) == route; }, 60000);
}

} // namespace

void TestSearchIndex::initTestCase()
{
    m_demo = std::make_unique<SearchFixture>();
    // The demo catalogue gives every search kind some rows.
    DemoDatabase::insert(m_demo->library(), DemoCatalogue::load());
    QVERIFY(m_demo->buildIndex());

    m_generated = std::make_unique<SearchFixture>();
    SearchPageGenerator::generate(m_generated->library(), 300, 1200);
    QVERIFY(m_generated->buildIndex());
}

void TestSearchIndex::sameHitsAsScan_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<SearchRequest>("request");
    // Single letters, both spellings of a word, digits in two scripts, a word with and without its
    // joiner, LIKE wildcards alone and inside words, quote characters, an empty phrase and long
    // runs of underscores.
    const QStringList phrases{u"ا"_s,
                              u"ک"_s,
                              u"ي"_s,
                              u"از"_s,
                              u"در"_s,
                              u"es"_s,
                              u"است"_s,
                              u"کتاب"_s,
                              u"كتاب"_s,
                              u"ایران"_s,
                              u"حافظ"_s,
                              u"شعر فارسی"_s,
                              u"class"_s,
                              u"Tehran"_s,
                              u"۱۲"_s,
                              u"123"_s,
                              u"می‌شود"_s,
                              u"میشود"_s,
                              u"کتاب%است"_s,
                              u"ک_ا"_s,
                              u"ا_ت"_s,
                              u"اس_"_s,
                              u"%"_s,
                              u"_"_s,
                              u"%ست"_s,
                              u"ست%"_s,
                              u"ن%"_s,
                              QString(),
                              u"'"_s,
                              u"\""_s,
                              SearchPageGenerator::kRareWord,
                              u"گوهرنام_"_s,
                              u"ـ"_s,
                              u"___"_s,
                              u"__ت"_s,
                              u"ک__ب"_s,
                              u"ا___"_s,
                              QString(40, u'_') + u"است"_s,
                              u"ک"_s + QString(60, u'_') + u"ب"_s,
                              QString(100, u'_') + u"با"_s,
                              u"%_ت_%"_s};
    for (const QString &phrase : phrases) {
        for (const bool exact : {false, true}) {
            // Exact rows are made only for phrases of at most three characters.
            if (exact && phrase.size() > 3)
                continue;
            const QString tag = (exact ? u"exact "_s : QString()) + u"«"_s + phrase + u"»"_s;
            // Each kind is searched over both columns of the demo data; the book kind is also
            // searched by titles alone, and the generated pages by both columns and by text alone.
            for (const SearchKind kind : SearchKinds::all())
                QTest::addRow("demo %s %s", qPrintable(SearchKinds::text(kind)), qPrintable(tag))
                    << true << request(kind, true, true, exact, phrase);
            QTest::addRow("demo book titles %s", qPrintable(tag))
                << true << request(SearchKind::Book, true, false, exact, phrase);
            QTest::addRow("generated %s", qPrintable(tag))
                << false << request(SearchKind::Book, true, true, exact, phrase);
            QTest::addRow("generated text %s", qPrintable(tag))
                << false << request(SearchKind::Book, false, true, exact, phrase);
        }
    }
}

void TestSearchIndex::sameHitsAsScan()
{
    QFETCH(bool, demo);
    QFETCH(SearchRequest, request);
    compareWithScan(demo ? *m_demo : *m_generated, request);
}

void TestSearchIndex::changeByThisProgram()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"متن نخست"_s).page(2, 1, u"دو"_s, u"متن دوم"_s).page(3, 2, u"سه"_s, u"متن سوم"_s);
    QVERIFY(fixture.buildIndex());
    const SearchQuery indexed = fixture.indexed();
    const SearchRequest text = request(SearchKind::Book, true, true, false, u"متن"_s);
    QCOMPARE(indexed.route(text), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(indexed, text), (Ids{1, 2, 3}));

    // An update, a delete, an insert and a changed id: row 2 loses the word, row 3 goes, row 4
    // arrives and row 1 becomes row 7, which gives {4, 7}.
    fixture.library().exec(u"update book_index set content = 'نوشته' where id = 2"_s);
    fixture.library().exec(u"delete from book_index where id = 3"_s);
    fixture.page(4, 2, u"چهار"_s, u"متن چهارم"_s);
    fixture.library().exec(u"update book_index set id = 7 where id = 1"_s);
    // Until the index has the change, every row is read; the answer is right all along.
    QCOMPARE(indexed.route(text), SearchQuery::Route::Scan);
    QCOMPARE(allRowIds(indexed, text), (Ids{4, 7}));
    QVERIFY(waitForRoute(indexed, text, SearchQuery::Route::Index));
    QCOMPARE(allRowIds(indexed, text), (Ids{4, 7}));
    // The index found row 2's new content, so it follows updates, not only inserts and deletes.
    QCOMPARE(allRowIds(indexed, request(SearchKind::Book, false, true, false, u"نوشته"_s)), Ids{2});
}

void TestSearchIndex::changeByAnotherProgramWhileOpen()
{
    SearchFixture fixture;
    fixture.item(SearchKind::Film, 1, u"فیلم باغ"_s, u"درباره‌ی باغ"_s)
        .item(SearchKind::Film, 2, u"فیلم کوه"_s, u"کوه"_s);
    QVERIFY(fixture.buildIndex());
    const SearchQuery indexed = fixture.indexed();
    const SearchRequest garden = request(SearchKind::Film, true, true, false, u"باغ"_s);
    QCOMPARE(indexed.route(garden), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(indexed, garden), Ids{1});

    {
        // A second connection stands for another program; its scope closes it before the search
        // runs again.
        const std::unique_ptr<Library> other = Library::open(fixture.libraryPath());
        other->exec(u"update Film_info set description = 'باغ و کوه' where id = 2"_s);
    }
    // Right at once, before the index has caught up.
    QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
    QVERIFY(waitForRoute(indexed, garden, SearchQuery::Route::Index));
    QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
}

void TestSearchIndex::changeWhileClosed()
{
    SearchFixture fixture;
    fixture.item(SearchKind::Sound, 1, u"آواز"_s, u"نی"_s).item(SearchKind::Sound, 2, u"ساز"_s, u"تار"_s);
    QVERIFY(fixture.buildIndex());
    // The library is changed only after the reopen, so the reopened index must notice a change
    // made while nothing had it open.
    fixture.reopenIndex(); // the program is left, and the library changed before it comes back
    {
        const std::unique_ptr<Library> other = Library::open(fixture.libraryPath());
        other->exec(u"update Sound_info set title = 'آواز نی' where id = 2"_s);
        other->exec(u"insert into Sound_info (id, title, subject_id) values (9, 'آوازی دیگر', 1)"_s);
    }
    // The spy is made after the reopen, so it records only the new index's states.
    QSignalSpy states(fixture.index(), &SearchIndex::stateChanged);
    QVERIFY(fixture.buildIndex());
    // A Building state shows the change was seen and built in.
    QVERIFY(states.contains(QVariantList{QVariant::fromValue(SearchIndex::State::Building)}));
    const SearchRequest singing = request(SearchKind::Sound, true, false, false, u"آواز"_s);
    QCOMPARE(fixture.indexed().route(singing), SearchQuery::Route::Index);
    // Row 2's new title and the new row 9 both hold the phrase, beside row 1.
    QCOMPARE(allRowIds(fixture.indexed(), singing), (Ids{1, 2, 9}));
}

void TestSearchIndex::unchangedLibraryIsNotReadAgain()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"متن"_s);
    QVERIFY(fixture.buildIndex());
    // A write to a table the search does not read, while the index is open.
    fixture.library().exec(u"insert into styles (title, format) values ('s', 'color: red')"_s);
    fixture.reopenIndex();
    QSignalSpy states(fixture.index(), &SearchIndex::stateChanged);
    QVERIFY(fixture.buildIndex());
    // No Building state: the index was found current and was not built again.
    QVERIFY(!states.contains(QVariantList{QVariant::fromValue(SearchIndex::State::Building)}));
}

// An exported disc carries its index beside its library, where nothing can be written: the
// cache starts from a copy of it and answers at once.
void TestSearchIndex::indexCarriedBesideIsCopiedNotBuilt()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"باغ انار"_s).page(2, 1, u"دو"_s, u"کوه"_s);
    // The index is built at the beside path, where an exported disc carries it.
    QVERIFY(SearchIndexBuilder(fixture.libraryPath(), SearchIndex::besidePath(fixture.libraryPath())).update());

    QTemporaryDir cache;
    const QString cachePath = cache.filePath(u"copy.search"_s);
    // The cache path is a different file, so it can only be filled by copying or building.
    SearchIndex carried(fixture.library(), cachePath);
    QSignalSpy states(&carried, &SearchIndex::stateChanged);
    carried.start();
    QTRY_COMPARE_WITH_TIMEOUT(carried.state(), SearchIndex::State::Ready, 60000);
    // Ready without ever Building, so the carried file was copied.
    QVERIFY(!states.contains(QVariantList{QVariant::fromValue(SearchIndex::State::Building)}));
    QVERIFY(QFileInfo(cachePath).isFile());

    const SearchRequest garden = request(SearchKind::Book, false, true, false, u"انار"_s);
    const SearchQuery indexed(fixture.library(), &carried);
    QCOMPARE(indexed.route(garden), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(indexed, garden), Ids{1});
}

void TestSearchIndex::unreadableIndexIsMadeAgain()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"متن نخست"_s);
    QVERIFY(fixture.buildIndex());
    fixture.reopenIndex();
    // The log and shared-memory files go too, so only the garbage written below stands at the
    // index's place.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(fixture.indexPath() + QLatin1String(suffix));
    QFile garbage(fixture.indexPath());
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x', which SQLite cannot open as a database.
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    // The build still succeeds, making a new index over the garbage.
    QVERIFY(fixture.buildIndex());
    const SearchRequest text = request(SearchKind::Book, false, true, false, u"نخست"_s);
    QCOMPARE(fixture.indexed().route(text), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(fixture.indexed(), text), Ids{1});
}

void TestSearchIndex::libraryFileIsNotWritten()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"متن"_s);
    const QByteArray before = fileChecksum(fixture.libraryPath());
    // Both the bytes and the modification time are compared, so even a write that leaves the
    // content as it was would fail the test.
    const QDateTime modified = QFileInfo(fixture.libraryPath()).lastModified();
    QVERIFY(fixture.buildIndex());
    // A search runs too, so reads through the index are covered as well as the build.
    fixture.indexed().hits(request(SearchKind::Book, true, true, false, u"متن"_s));
    // Closes the index's connection before the library file is compared.
    fixture.reopenIndex();
    QCOMPARE(fileChecksum(fixture.libraryPath()), before);
    QCOMPARE(QFileInfo(fixture.libraryPath()).lastModified(), modified);
    QVERIFY(QFileInfo::exists(fixture.indexPath()));
    // Beside the library, when its folder can be written.
    QCOMPARE(SearchIndex::defaultPath(fixture.libraryPath()),
             QFileInfo(fixture.libraryPath()).absolutePath() + u"/info.search"_s);
}

void TestSearchIndex::progressAndCancel()
{
    SearchFixture fixture;
    // 3000 pages, which the progress checks below expect as the total.
    SearchPageGenerator::generate(fixture.library(), 3000, 3000);
    SearchIndex index(fixture.library(), fixture.indexPath());
    QSignalSpy progress(&index, &SearchIndex::progressChanged);
    QSignalSpy states(&index, &SearchIndex::stateChanged);
    // SingleShotConnection cancels on the first progress report, so the build stops partway and
    // the index falls back to Idle.
    connect(&index, &SearchIndex::progressChanged, &index, &SearchIndex::cancel, Qt::SingleShotConnection);
    index.start();
    QTRY_COMPARE_WITH_TIMEOUT(index.state(), SearchIndex::State::Idle, 60000);
    QVERIFY(progress.size() >= 1);
    QVERIFY(index.progressDone() < 3000);

    index.start(); // goes on from where it stopped
    QTRY_COMPARE_WITH_TIMEOUT(index.state(), SearchIndex::State::Ready, 120000);
    // The last report gives 3000 done of 3000, so the resumed build covered every page.
    QCOMPARE(progress.last().at(0).toLongLong(), 3000);
    QCOMPARE(progress.last().at(1).toLongLong(), 3000);
    QVERIFY(std::any_of(states.cbegin(), states.cend(), [](const QVariantList &signal) {
        return signal.first().value<SearchIndex::State>() == SearchIndex::State::Building;
    }));
    QCOMPARE(states.last().first().value<SearchIndex::State>(), SearchIndex::State::Ready);

    const SearchQuery indexed(fixture.library(), &index);
    // A rare word and a common one are both answered by the index and match the reference.
    for (const QString &phrase : {SearchPageGenerator::kRareWord, u"کتاب"_s}) {
        const SearchRequest r = request(SearchKind::Book, true, true, false, phrase);
        QCOMPARE(indexed.route(r), SearchQuery::Route::Index);
        QCOMPARE(allRowIds(indexed, r), reference(fixture.library(), r));
    }
}

// The exit button and the search window's closing destroy the index while it builds: its
// thread is waited for, and it stops after the page at hand, not after a whole chunk of pages
// that takes seconds. What was indexed is kept.
void TestSearchIndex::leavingStopsTheBuildWithinAPage()
{
    SearchFixture fixture;
    constexpr int kPages = 300; // more than the builder reads in one chunk (256)
    // Enough pages to need more than one chunk of the builder.
    SearchPageGenerator::generate(fixture.library(), kPages, 200000);
    auto index = std::make_unique<SearchIndex>(fixture.library(), fixture.indexPath());
    index->start();
    QTRY_COMPARE_WITH_TIMEOUT(index->state(), SearchIndex::State::Building, 60000);
    // Destroying the index while it builds must wait for its thread and stop it.
    index.reset();

    const qint64 indexed = tableRows(fixture.indexPath(), SearchIndexSchema::rowsTable(SearchKind::Book));
    QVERIFY(indexed >= 0);
    // Under half the pages, 150 of 300, so the build stopped well before the end of its first
    // 256-page chunk.
    QVERIFY2(indexed < kPages / 2, qPrintable(u"%1 of %2 pages indexed after the stop"_s.arg(indexed).arg(kPages)));
}

namespace {

// Runs statements on a file with the engine directly, as another program would.
void sqlite(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // The file is opened with the engine directly, not through Library, as another program would
    // open it.
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free, and the result is checked only after the handle
    // is closed, so a failing statement still releases both.
    const QByteArray message(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(result == SQLITE_OK, message.constData());
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so stray lock or temporary files show up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Whatever happens to the file at the index's place, the index in use is that file, and its
// answers are the library's.
void TestSearchIndex::replacedIndexFileIsNotUsed_data()
{
    QTest::addColumn<bool>("stranger");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by another library's index") << true;
}

void TestSearchIndex::replacedIndexFileIsNotUsed()
{
    QFETCH(bool, stranger);
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"باغ انار"_s).page(2, 1, u"دو"_s, u"کوه"_s);
    QVERIFY(fixture.buildIndex());
    const SearchQuery indexed = fixture.indexed();
    const SearchRequest garden = request(SearchKind::Book, true, true, false, u"انار"_s);
    QCOMPARE(indexed.route(garden), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(indexed, garden), Ids{1});

    // The index file and its companions are removed while the query still holds the index open.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(fixture.indexPath() + QLatin1String(suffix));
    if (stranger) {
        // Another library's index, true for that library, takes the place.
        SearchFixture other;
        // Both of this library's pages hold the word, so an index built from it names both rows.
        other.page(1, 1, u"یک"_s, u"انار"_s).page(2, 1, u"دو"_s, u"انار"_s);
        // The stranger's index is built directly at the fixture's index path.
        QVERIFY(SearchIndexBuilder(other.libraryPath(), fixture.indexPath()).update());
    }
    {
        const std::unique_ptr<Library> another = Library::open(fixture.libraryPath());
        // A change made through another connection, so the query must look at the library again.
        another->exec(u"update book_index set content = 'انار و کوه' where id = 2"_s);
    }
    // Right at once by the scan, and right again once the file at the place is the index.
    QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
    QVERIFY(waitForRoute(indexed, garden, SearchQuery::Route::Index));
    QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
    // The count must agree with the list, not only the hits.
    QCOMPARE(indexed.count(garden), 2);
    // Row 1 loses the word; the stranger's index would still name it, so the single hit {2} shows
    // which file is used.
    fixture.library().exec(u"update book_index set content = 'کوه' where id = 1"_s);
    QVERIFY(waitForRoute(indexed, garden, SearchQuery::Route::Index));
    QCOMPARE(allRowIds(indexed, garden), Ids{2});
    // The file now standing at the index's place belongs to this library.
    QVERIFY(SearchIndexBuilder::isOwnIndex(fixture.indexPath(), fixture.libraryPath()));
}

// Opening a library in WAL journal mode makes an empty log beside it; that is no change.
void TestSearchIndex::walLibraryStampIsItsContent()
{
    QTemporaryDir dir;
    const QString libraryPath = dir.filePath(u"info.dat"_s);
    {
        const std::unique_ptr<Library> library = Library::create(libraryPath);
        // WAL mode stays with the database file after this connection closes.
        library->exec(u"pragma journal_mode=wal"_s);
        library->exec(u"insert into book_index (id, book_id, title, content) values (1, 1, 'یک', 'باغ')"_s);
    }
    const QString indexPath = dir.filePath(u"info.search"_s);
    QVERIFY(SearchIndexBuilder(libraryPath, indexPath).update());
    // Once every connection is closed, no log is left beside the library.
    QVERIFY(!QFileInfo::exists(libraryPath + u"-wal"_s));
    const std::unique_ptr<Library> opened = Library::open(libraryPath);
    // A read through a new connection makes an empty log.
    opened->query(u"select count(*) from book_index"_s);
    QVERIFY(QFileInfo::exists(libraryPath + u"-wal"_s));
    // The empty log does not count as a change.
    QVERIFY(SearchIndexBuilder(libraryPath, indexPath).isCurrent());

    const std::unique_ptr<Library> writer = Library::open(libraryPath);
    writer->exec(u"update book_index set content = 'کوه' where id = 1"_s);
    // A write leaves its pages in the log, which now has content.
    QVERIFY(QFileInfo(libraryPath + u"-wal"_s).size() > 0);
    QVERIFY(!SearchIndexBuilder(libraryPath, indexPath).isCurrent());
    writer->exec(u"update book_index set content = 'دشت' where id = 1"_s);
    QVERIFY(SearchIndexBuilder(libraryPath, indexPath).update());
    QVERIFY(SearchIndexBuilder(libraryPath, indexPath).isCurrent());
    // After the index was built on the second content, a third change again makes it out of date.
    writer->exec(u"update book_index set content = 'باغ' where id = 1"_s);
    QVERIFY(!SearchIndexBuilder(libraryPath, indexPath).isCurrent());
}

// A reader answers from the index while another program holds its write lock, and leaves the
// file as it was.
void TestSearchIndex::readerNeverWritesTheIndex()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"باغ انار"_s).page(2, 1, u"دو"_s, u"کوه"_s);
    QVERIFY(SearchIndexBuilder(fixture.libraryPath(), fixture.indexPath()).update());
    const QByteArray before = fileChecksum(fixture.indexPath());

    sqlite3 *holder = nullptr;
    // BEGIN IMMEDIATE takes the index file's write lock and holds it for the whole block below.
    QCOMPARE(sqlite3_open(QFile::encodeName(fixture.indexPath()).constData(), &holder), SQLITE_OK);
    QCOMPARE(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SearchIndex reader(fixture.library(), fixture.indexPath());
        // useIfCurrent opens the index as it stands and builds nothing.
        QVERIFY(reader.useIfCurrent());
        const SearchQuery indexed(fixture.library(), &reader);
        const SearchRequest garden = request(SearchKind::Book, true, true, false, u"انار"_s);
        QCOMPARE(indexed.route(garden), SearchQuery::Route::Index);
        QCOMPARE(allRowIds(indexed, garden), Ids{1});
        // A change it sees sends it to the scan; it builds nothing.
        const std::unique_ptr<Library> another = Library::open(fixture.libraryPath());
        another->exec(u"update book_index set content = 'انار' where id = 2"_s);
        QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
        QCOMPARE(indexed.route(garden), SearchQuery::Route::Scan);
        // Still Idle after the change: the reader neither built nor started a build.
        QCOMPARE(reader.state(), SearchIndex::State::Idle);
    }
    // The lock is released only after the reader is gone; the checksum then shows the file was
    // never written.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(fileChecksum(fixture.indexPath()), before);
}

// The second build waits for the first, says so, and then finds the index true.
void TestSearchIndex::twoBuildsAtOnce()
{
    SearchFixture fixture;
    SearchPageGenerator::generate(fixture.library(), 600, 800);
    // These flags cross threads, so they are atomic; firstCompleted and firstFailure are written
    // only by the first thread and read only after it is joined.
    std::atomic_bool secondWaits = false;
    std::atomic_bool secondReturned = false;
    std::atomic_bool firstDone = false;
    bool firstCompleted = false;
    QString firstFailure;
    std::thread first([&] {
        SearchIndexBuilder builder(fixture.libraryPath(), fixture.indexPath());
        try {
            // The first report comes with done at zero; from the next report on, the first build
            // waits until the second build is waiting for it or has returned.
            firstCompleted = builder.update([&](qint64 done, qint64) {
                // Holds the build until the second one stands waiting for it, or went on without.
                while (done > 0 && !secondWaits && !secondReturned)
                    std::this_thread::yield();
            });
        } catch (const LibraryError &error) {
            firstFailure = error.message();
        }
        firstDone = true;
    });
    // If a check fails and the test returns early, the guard still frees the first thread and
    // joins it.
    const auto joinFirst = qScopeGuard([&] {
        secondReturned = true;
        if (first.joinable())
            first.join();
    });
    // The lock file beside the index shows the first build has started.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(fixture.indexPath() + u".lock"_s); }, 60000));
    bool readRows = false;
    bool secondCompleted = false;
    QString secondFailure;
    SearchIndexBuilder second(fixture.libraryPath(), fixture.indexPath());
    try {
        // The progress callback records any rows read; the third callback runs when the second
        // build starts waiting, and the first must not be done by then.
        secondCompleted = second.update([&](qint64 done, qint64 total) { readRows |= done < total; }, nullptr,
                                        [&] {
                                            QVERIFY(!firstDone);
                                            secondWaits = true;
                                        });
    } catch (const LibraryError &error) {
        secondFailure = error.message();
    }
    // Freed again in case the second build returned without waiting.
    secondReturned = true;
    first.join();
    QCOMPARE(firstFailure, QString());
    QCOMPARE(secondFailure, QString());
    QVERIFY(firstCompleted);
    QVERIFY(secondCompleted);
    QVERIFY(secondWaits);
    QVERIFY(!readRows); // it found the index true and read no rows
    // No lock file is left once both builds are over.
    QVERIFY(!QFileInfo::exists(fixture.indexPath() + u".lock"_s));
    SearchIndex index(fixture.library(), fixture.indexPath());
    QVERIFY(index.useIfCurrent());
    const SearchRequest rare = request(SearchKind::Book, true, true, false, SearchPageGenerator::kRareWord);
    // The index both builds left answers the rare word as the reference does.
    QCOMPARE(allRowIds(SearchQuery(fixture.library(), &index), rare), reference(fixture.library(), rare));
}

// Whatever stands at the index's place and is not the program's own index is set aside and
// never written, read as an index or followed.
void TestSearchIndex::strangersFileIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to an empty file outside") << u"link outside"_s;
    QTest::newRow("dangling link") << u"dangling link"_s;
    QTest::newRow("link to the library") << u"link library"_s;
    QTest::newRow("hard link to the library") << u"hard link library"_s;
    QTest::newRow("another schema") << u"schema"_s;
    QTest::newRow("the index's tables and a trigger that never ends") << u"trigger"_s;
    QTest::newRow("fifo") << u"fifo"_s;
    QTest::newRow("folder") << u"folder"_s;
}

void TestSearchIndex::strangersFileIsSetAside()
{
    QFETCH(QString, kind);
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"باغ انار"_s).page(2, 1, u"دو"_s, u"کوه"_s);
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath(u"empty"_s);
    const QByteArray place = QFile::encodeName(fixture.indexPath());
    // The library's checksum before the case; the trigger case takes it again after adding its
    // page.
    QByteArray libraryBefore = fileChecksum(fixture.libraryPath());
    if (kind == u"link outside") {
        QFile(outsideFile).open(QIODevice::WriteOnly);
        // A link to an empty file in another folder, whose size must stay zero.
        QVERIFY(QFile::link(outsideFile, fixture.indexPath()));
    } else if (kind == u"dangling link") {
        QVERIFY(QFile::link(outsideFile, fixture.indexPath()));
    } else if (kind == u"link library") {
        QVERIFY(QFile::link(fixture.libraryPath(), fixture.indexPath()));
    } else if (kind == u"hard link library") {
        // A hard link is made by bytes, since QFile has no call for one.
        QCOMPARE(::link(QFile::encodeName(fixture.libraryPath()).constData(), place.constData()), 0);
    } else if (kind == u"schema") {
        sqlite(fixture.indexPath(), "create table notes (id integer primary key, text)");
    } else if (kind == u"trigger") {
        QVERIFY(SearchIndexBuilder(fixture.libraryPath(), fixture.indexPath()).update());
        // A real index gets an endless trigger and a changed stamp, so it is not current and any
        // build through it would fire the trigger.
        sqlite(fixture.indexPath(),
               "create trigger endless after insert on rows_book_index begin "
               "select count(*) from (with recursive n(i) as (select 1 union all select i + 1 from n) "
               "select i from n); end;"
               "update meta set value = 'other' where key = 'stamp'");
        // A page the index has not seen: a build that used this file would fire the trigger.
        fixture.page(3, 1, u"سه"_s, u"دشت"_s);
        libraryBefore = fileChecksum(fixture.libraryPath());
    } else if (kind == u"fifo") {
        // A FIFO at the place: opening it for reading blocks until some writer opens it.
        QCOMPARE(::mkfifo(place.constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkdir(fixture.indexPath()));
    }
    // Not one of these counts as a current index.
    QVERIFY(!SearchIndexBuilder(fixture.libraryPath(), fixture.indexPath()).isCurrent());

    // The viewer's background build, stopped as the exit button stops it: at once.
    {
        // Started and destroyed at once; this must not hang or harm what stands at the place.
        SearchIndex index(fixture.library(), fixture.indexPath());
        index.start();
    }
    QVERIFY(fixture.buildIndex());
    const SearchRequest garden = request(SearchKind::Book, true, true, false, u"انار"_s);
    QCOMPARE(fixture.indexed().route(garden), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(fixture.indexed(), garden), Ids{1});

    struct stat info
    {
    };
    // lstat, not stat, so a symbolic link at the place is seen as a link and fails the check for a
    // regular file.
    QCOMPARE(::lstat(place.constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    QVERIFY(SearchIndexBuilder::isOwnIndex(fixture.indexPath(), fixture.libraryPath()));
    QCOMPARE(fileChecksum(fixture.libraryPath()), libraryBefore);
    if (kind == u"link outside")
        QCOMPARE(QFileInfo(outsideFile).size(), 0);
    if (kind == u"dangling link")
        QVERIFY(!QFileInfo::exists(outsideFile));
    // What stood there is kept under another name, not built over.
    const QString aside = fixture.indexPath() + u".set-aside"_s;
    // The thing set aside may itself be a dangling link, which exists reports as missing, hence
    // the isSymLink check.
    QVERIFY2(QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(),
             qPrintable(entries(QFileInfo(fixture.libraryPath()).absolutePath()).join(u' ')));
    const QStringList left = entries(QFileInfo(fixture.libraryPath()).absolutePath());
    // No temporary new file and no lock file are left in the folder.
    for (const QString &name : left)
        QVERIFY2(!name.contains(u".new-"_s) && !name.endsWith(u".lock"_s), qPrintable(name));
}

// Rows added to the index by hand cost a comparison, never a wrong hit or count.
void TestSearchIndex::forgedIndexCostsNoWrongHit()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"باغ انار"_s).page(2, 1, u"دو"_s, u"کوه"_s).page(3, 1, u"سه"_s, u"zzqq"_s);
    QVERIFY(fixture.buildIndex());
    // Closes the index's connection before the file is written by hand.
    fixture.reopenIndex();
    // Row 3 holds the word; rows 1, 2 and the absent row 99 are forged as candidates in the text
    // table, and row 2 in the titles table.
    sqlite(fixture.indexPath(),
           "insert into fts_book_index_second (rowid, text) values (1, 'zzqq'), (2, 'zzqq'), (99, 'zzqq');"
           "insert into fts_book_index_first (rowid, text) values (2, 'zzqq')");
    QVERIFY(fixture.buildIndex());
    // The whole word, a part of it and a pattern with wildcards all give only row 3.
    for (const QString &phrase : {u"zzqq"_s, u"zzq"_s, u"%zzq%q"_s}) {
        const SearchRequest forged = request(SearchKind::Book, true, true, false, phrase);
        QCOMPARE(fixture.indexed().route(forged), SearchQuery::Route::Index);
        QCOMPARE(fixture.indexed().count(forged), 1);
        QCOMPARE(allRowIds(fixture.indexed(), forged), Ids{3});
    }
}

// Two libraries in folders whose names are not UTF-8, reached through the same kind of alias,
// keep their own cache files; every path to one library gives its one file.
void TestSearchIndex::cacheKeyNamesTheLibrary()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    QStringList keys;
    // Two folder names made of bytes that are not UTF-8.
    for (const char *name : {"/\xff\xfe", "/\xfe\xff"}) {
        const QByteArray folder = root + name;
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        // The folder is reached through a /proc/self/fd alias, which exists only on Linux.
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        const QString alias = u"/proc/self/fd/%1/info.dat"_s.arg(fd);
        Library::create(alias);
        keys.append(SearchIndex::cachePath(alias));
        // A path with an extra "." to the same library gives the same key.
        QCOMPARE(SearchIndex::cachePath(u"/proc/self/fd/%1/./info.dat"_s.arg(fd)), keys.last());
        ::close(fd);
        // Names that are not UTF-8 cannot be named back through QString: removed by their bytes.
        ::unlink((folder + "/info.dat").constData());
        ::rmdir(folder.constData());
    }
    // Each descriptor is closed before the next folder is opened, so both aliases may read alike;
    // the keys must still differ.
    QVERIFY(keys.at(0) != keys.at(1));
    const QString plain = dir.filePath(u"info.dat"_s);
    Library::create(plain);
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY);
    // The alias and the plain path to one library give the same cache file.
    QCOMPARE(SearchIndex::cachePath(u"/proc/self/fd/%1/info.dat"_s.arg(fd)), SearchIndex::cachePath(plain));
    ::close(fd);
}

// A file that is not a library is said in words, and nothing is left beside it.
void TestSearchIndex::notALibraryIsSaidInWords()
{
    QTemporaryDir dir;
    QFile notLibrary(dir.filePath(u"info.dat"_s));
    QVERIFY(notLibrary.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x', which is not a database.
    notLibrary.write(QByteArray(4096, 'x'));
    notLibrary.close();
    try {
        SearchIndexBuilder(notLibrary.fileName(), dir.filePath(u"info.search"_s)).update();
        QFAIL("built an index of a file that is not a library");
    } catch (const LibraryError &error) {
        // The message names the file by its file name, not its full path.
        QCOMPARE(error.message(), u"info.dat is not a library database"_s);
    }
    // Only the file itself is left: no index, lock or temporary file.
    QCOMPARE(entries(dir.path()), QStringList{u"info.dat"_s});
}

// A changed row's old trigrams stay in the index as candidates that the comparison with the
// library turns away; when more rows changed than the file tolerates, a new file is built.
void TestSearchIndex::staleCandidatesCostAComparisonUntilTheyPileUp()
{
    SearchFixture fixture;
    // One transaction for the 1100 inserts.
    fixture.library().transaction();
    for (int id = 1; id <= 1100; ++id)
        fixture.page(id, 1, u"برگ"_s, u"کهنه %1"_s.arg(id));
    fixture.library().commit();
    QVERIFY(SearchIndexBuilder(fixture.libraryPath(), fixture.indexPath()).update());
    // Counts the rows the text table names as candidates for a trigram, through a read-only
    // connection; -1 if the step gives no row.
    const auto candidates = [&](const char *trigram) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(fixture.indexPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM fts_book_index_second(?)", -1, &count, nullptr);
        sqlite3_bind_text(count, 1, trigram, -1, SQLITE_STATIC);
        const qint64 number = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_finalize(count);
        sqlite3_close(db);
        return number;
    };
    // The inode tells whether the update wrote into the same file or put a new one in its place.
    const auto inode = [&] {
        struct stat info
        {
        };
        ::stat(QFile::encodeName(fixture.indexPath()).constData(), &info);
        return info.st_ino;
    };
    // A fresh index object on the file; a list holding -1 means the file was not current.
    const auto search = [&](const QString &phrase) {
        SearchIndex index(fixture.library(), fixture.indexPath());
        if (!index.useIfCurrent())
            return Ids{-1};
        return allRowIds(SearchQuery(fixture.library(), &index), request(SearchKind::Book, false, true, false, phrase));
    };
    const QByteArray oldTrigram = u"\"کهن\""_s.toUtf8();
    // Every one of the 1100 pages is a candidate.
    QCOMPARE(candidates(oldTrigram.constData()), 1100);
    const auto firstFile = inode();

    // One row changed: the file is updated in place, and row 7's old candidates stay.
    fixture.library().exec(u"update book_index set content = 'نو' where id = 7"_s);
    QVERIFY(SearchIndexBuilder(fixture.libraryPath(), fixture.indexPath()).update());
    QCOMPARE(inode(), firstFile);
    QCOMPARE(candidates(oldTrigram.constData()), 1100); // page 7 is still a candidate
    const SearchRequest seven = request(SearchKind::Book, false, true, false, u"کهنه 7"_s);
    QCOMPARE(search(seven.phrase), reference(fixture.library(), seven));
    // Row 7 is still a candidate but is turned away by the comparison.
    QVERIFY(!search(seven.phrase).contains(7));
    // Rows 70 and 700 to 709 hold this phrase; ids are in order, so 70 comes first.
    QCOMPARE(search(u"کهنه 70"_s).first(), 70);

    // Every row changes, more than the file tolerates, so a new file is built and the old trigram
    // has no candidates left.
    fixture.library().exec(u"update book_index set content = 'نو ' || id"_s);
    SearchIndexBuilder builder(fixture.libraryPath(), fixture.indexPath());
    QVERIFY(builder.update());
    QVERIFY(inode() != firstFile);
    QCOMPARE(candidates(oldTrigram.constData()), 0);
    QVERIFY(builder.isCurrent());
    QCOMPARE(search(u"کهنه"_s), Ids{});
    QCOMPARE(search(u"نو 1099"_s), Ids{1099});
}

void TestSearchIndex::firstPageOfACommonPhrase_data()
{
    QTest::addColumn<int>("every");
    // On nearly every page: page 1 lies in the first rows, read before the index is asked.
    QTest::newRow("on most pages") << 1;
    // On one page in five: too few among the first rows, the index names the candidates.
    QTest::newRow("on some pages") << 5;
}

// Page 1 comes from the first rows when they hold fifteen hits, and from the index's
// candidates otherwise; either way the same hits in the same order as the scan, and the
// pages after it follow on.
void TestSearchIndex::firstPageOfACommonPhrase()
{
    QFETCH(int, every);
    SearchFixture fixture;
    for (int id = 1; id <= 200; ++id) {
        // With every = 1, 171 of the 200 pages hit (29 have id % 7 == 3); with every = 5, 34 of
        // the 40 multiples of five hit. Both give more than one page of 15.
        const bool hit = id % every == 0 && id % 7 != 3;
        fixture.page(id, 1, u"برگ %1"_s.arg(id), hit ? u"<p>واژهٔ همگانی %1</p>"_s.arg(id) : u"<p>دیگر</p>"_s);
    }
    QVERIFY(fixture.buildIndex());
    SearchRequest text = request(SearchKind::Book, false, true, false, u"همگانی"_s);
    QCOMPARE(fixture.indexed().route(text), SearchQuery::Route::Index);
    const Ids expected = reference(fixture.library(), text);
    QVERIFY(expected.size() > 15);
    const QList<SearchHit> first = fixture.indexed().hits(text);
    // The first page holds the first 15 reference hits, numbered 1 to 15.
    QCOMPARE(rowIds(first), expected.mid(0, 15));
    QCOMPARE(first.first().number, 1);
    QCOMPARE(first.last().number, 15);
    // The same first page as the scan gives.
    QCOMPARE(rowIds(fixture.indexed().hits(text)), rowIds(fixture.scan().hits(text)));
    text.page = 2;
    // Page 2 continues with hits 16 to 30.
    QCOMPARE(rowIds(fixture.indexed().hits(text)), expected.mid(15, 15));
    QCOMPARE(fixture.indexed().count(text), expected.size());
}

// The count runs on a connection of its own through the very file the window's index checked:
// forged entries in it cost nothing, and a file put in its place afterwards is not attached,
// the scan counting instead, with the same number.
void TestSearchIndex::countBesideTheWindowUsesTheCheckedFile()
{
    SearchFixture fixture;
    for (int id = 1; id <= 40; ++id)
        fixture.page(id, 1, u"برگ %1"_s.arg(id), id % 3 ? u"<p>باغ انار %1</p>"_s.arg(id) : u"<p>کوه</p>"_s);
    QVERIFY(fixture.buildIndex());
    const SearchRequest text = request(SearchKind::Book, false, true, false, u"انار"_s);
    QCOMPARE(fixture.indexed().route(text), SearchQuery::Route::Index);
    // The file the window's index checked, passed to the background count below.
    const SearchIndex::FileInUse file = fixture.index()->fileInUse();
    QVERIFY(!file.isNull());
    QCOMPARE(file.path, fixture.indexPath());
    const qint64 expected = reference(fixture.library(), text).size();
    QCOMPARE(expected, 27);

    // Every page named a candidate of the phrase: each is compared, and the count stays true.
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(fixture.indexPath()).constData(), &db), SQLITE_OK);
        // Every row from 1 to 40 is forged as a candidate of the word.
        QCOMPARE(sqlite3_exec(db,
                              "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 40) "
                              "INSERT INTO fts_book_index_second (rowid, text) SELECT x, 'انار' FROM n",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    // Counts through BackgroundSearch with the checked file; -2 if it never finishes, -3 if a
    // count returns hits.
    const auto countBeside = [&] {
        BackgroundSearch search;
        QSignalSpy counted(&search, &BackgroundSearch::finished);
        search.start(fixture.libraryPath(), text, BackgroundSearch::Work::Count, file);
        if (!counted.wait(60000))
            return qint64(-2);
        // The result is the second argument of finished.
        const auto result = counted.first().at(1).value<SearchResult>();
        return result.hits.isEmpty() ? result.total : qint64(-3);
    };
    QCOMPARE(countBeside(), expected);
    const std::unique_ptr<Library> other = Library::open(fixture.libraryPath());
    // The checked file still stands at its place, so it can be attached; it is detached again at
    // once.
    QVERIFY(SearchIndex::attachTo(*other, file));
    other->exec(u"DETACH DATABASE search_index"_s);

    // Another file renamed into the index's place: not the one checked.
    const QString copy = fixture.indexPath() + u".copy"_s;
    QVERIFY(QFile::copy(fixture.indexPath(), copy));
    // A copy renamed over the index: the same bytes, but a different file from the one checked, so
    // attachTo refuses it and the scan gives the same count.
    QCOMPARE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(fixture.indexPath()).constData()), 0);
    QVERIFY(!SearchIndex::attachTo(*other, file));
    QCOMPARE(countBeside(), expected);
}

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "TestSearchIndex.moc"
