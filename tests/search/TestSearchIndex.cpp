#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "demo/DemoCatalogue.h"
#include "demo/DemoDatabase.h"
#include "logic/LikeMatcher.h"
#include "search/SearchFixture.h"
#include "SearchPageGenerator.h"
#include "store/Library.h"
#include "store/PersianFold.h"
#include "store/SearchIndex.h"
#include "store/SearchIndexBuilder.h"
#include "store/SearchPattern.h"
#include "store/SearchQuery.h"

using namespace Qt::StringLiterals;
using Ids = QList<qint64>;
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

private:
    std::unique_ptr<SearchFixture> m_demo;
    std::unique_ptr<SearchFixture> m_generated;
};

namespace {

// The hits worked out without the engine's LIKE: every row read, folded, and matched.
Ids reference(const Library &library, const SearchRequest &request)
{
    Ids ids;
    if (!request.firstColumn && !request.secondColumn)
        return ids;
    const LikeMatcher matcher(PersianFold::fold(request.searchPhrase()));
    QSqlQuery rows = library.query(u"select id, %1, %2 from %3 order by id"_s.arg(
        SearchKinds::firstColumn(request.kind), SearchKinds::secondColumn(request.kind),
        SearchKinds::table(request.kind)));
    while (rows.next()) {
        const auto hit = [&](int column) {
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
    const bool indexable = !SearchPattern(request.searchPhrase()).indexRuns().isEmpty();
    QCOMPARE(indexed.route(request), indexable ? SearchQuery::Route::Index : SearchQuery::Route::Scan);
    QCOMPARE(scan.count(request), expected.size());
    QCOMPARE(indexed.count(request), expected.size());
    QCOMPARE(allRowIds(scan, request), expected);
    QCOMPARE(allRowIds(indexed, request), expected);
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool waitForRoute(const SearchQuery &query, const SearchRequest &request, SearchQuery::Route route)
{
    return QTest::qWaitFor([&] { return query.route(request) == route; }, 60000);
}

} // namespace

void TestSearchIndex::initTestCase()
{
    m_demo = std::make_unique<SearchFixture>();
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
                              u"ـ"_s};
    for (const QString &phrase : phrases) {
        for (const bool exact : {false, true}) {
            if (exact && phrase.size() > 3)
                continue;
            const QString tag = (exact ? u"exact "_s : QString()) + u"«"_s + phrase + u"»"_s;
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

    fixture.library().exec(u"update book_index set content = 'نوشته' where id = 2"_s);
    fixture.library().exec(u"delete from book_index where id = 3"_s);
    fixture.page(4, 2, u"چهار"_s, u"متن چهارم"_s);
    fixture.library().exec(u"update book_index set id = 7 where id = 1"_s);
    // Until the index has the change, every row is read; the answer is right all along.
    QCOMPARE(indexed.route(text), SearchQuery::Route::Scan);
    QCOMPARE(allRowIds(indexed, text), (Ids{4, 7}));
    QVERIFY(waitForRoute(indexed, text, SearchQuery::Route::Index));
    QCOMPARE(allRowIds(indexed, text), (Ids{4, 7}));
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
        const std::unique_ptr<Library> other = Library::open(fixture.libraryPath());
        other->exec(u"update Film_info set description = 'باغ و کوه' where id = 2"_s);
    }
    QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
    QVERIFY(waitForRoute(indexed, garden, SearchQuery::Route::Index));
    QCOMPARE(allRowIds(indexed, garden), (Ids{1, 2}));
}

void TestSearchIndex::changeWhileClosed()
{
    SearchFixture fixture;
    fixture.item(SearchKind::Sound, 1, u"آواز"_s, u"نی"_s).item(SearchKind::Sound, 2, u"ساز"_s, u"تار"_s);
    QVERIFY(fixture.buildIndex());
    fixture.reopenIndex(); // the program is left, and the library changed before it comes back
    {
        const std::unique_ptr<Library> other = Library::open(fixture.libraryPath());
        other->exec(u"update Sound_info set title = 'آواز نی' where id = 2"_s);
        other->exec(u"insert into Sound_info (id, title, subject_id) values (9, 'آوازی دیگر', 1)"_s);
    }
    QSignalSpy states(fixture.index(), &SearchIndex::stateChanged);
    QVERIFY(fixture.buildIndex());
    QVERIFY(states.contains(QVariantList{QVariant::fromValue(SearchIndex::State::Building)}));
    const SearchRequest singing = request(SearchKind::Sound, true, false, false, u"آواز"_s);
    QCOMPARE(fixture.indexed().route(singing), SearchQuery::Route::Index);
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
    QVERIFY(!states.contains(QVariantList{QVariant::fromValue(SearchIndex::State::Building)}));
}

// An exported disc carries its index beside its library, where nothing can be written: the
// cache starts from a copy of it and answers at once.
void TestSearchIndex::indexCarriedBesideIsCopiedNotBuilt()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"باغ انار"_s).page(2, 1, u"دو"_s, u"کوه"_s);
    QVERIFY(SearchIndexBuilder(fixture.libraryPath(), SearchIndex::besidePath(fixture.libraryPath())).update());

    QTemporaryDir cache;
    const QString cachePath = cache.filePath(u"copy.search"_s);
    SearchIndex carried(fixture.library(), cachePath);
    QSignalSpy states(&carried, &SearchIndex::stateChanged);
    carried.start();
    QTRY_COMPARE_WITH_TIMEOUT(carried.state(), SearchIndex::State::Ready, 60000);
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
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(fixture.indexPath() + QLatin1String(suffix));
    QFile garbage(fixture.indexPath());
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    QVERIFY(fixture.buildIndex());
    const SearchRequest text = request(SearchKind::Book, false, true, false, u"نخست"_s);
    QCOMPARE(fixture.indexed().route(text), SearchQuery::Route::Index);
    QCOMPARE(allRowIds(fixture.indexed(), text), Ids{1});
}

void TestSearchIndex::libraryFileIsNotWritten()
{
    SearchFixture fixture;
    fixture.page(1, 1, u"یک"_s, u"متن"_s);
    const QByteArray before = fileHash(fixture.libraryPath());
    const QDateTime modified = QFileInfo(fixture.libraryPath()).lastModified();
    QVERIFY(fixture.buildIndex());
    fixture.indexed().hits(request(SearchKind::Book, true, true, false, u"متن"_s));
    fixture.reopenIndex();
    QCOMPARE(fileHash(fixture.libraryPath()), before);
    QCOMPARE(QFileInfo(fixture.libraryPath()).lastModified(), modified);
    QVERIFY(QFileInfo::exists(fixture.indexPath()));
    // Beside the library, when its folder can be written.
    QCOMPARE(SearchIndex::defaultPath(fixture.libraryPath()),
             QFileInfo(fixture.libraryPath()).absolutePath() + u"/info.search"_s);
}

void TestSearchIndex::progressAndCancel()
{
    SearchFixture fixture;
    SearchPageGenerator::generate(fixture.library(), 3000, 3000);
    SearchIndex index(fixture.library(), fixture.indexPath());
    QSignalSpy progress(&index, &SearchIndex::progressChanged);
    QSignalSpy states(&index, &SearchIndex::stateChanged);
    connect(&index, &SearchIndex::progressChanged, &index, &SearchIndex::cancel, Qt::SingleShotConnection);
    index.start();
    QTRY_COMPARE_WITH_TIMEOUT(index.state(), SearchIndex::State::Idle, 60000);
    QVERIFY(progress.size() >= 1);
    QVERIFY(index.progressDone() < 3000);

    index.start(); // goes on from where it stopped
    QTRY_COMPARE_WITH_TIMEOUT(index.state(), SearchIndex::State::Ready, 120000);
    QCOMPARE(progress.last().at(0).toLongLong(), 3000);
    QCOMPARE(progress.last().at(1).toLongLong(), 3000);
    QVERIFY(std::any_of(states.cbegin(), states.cend(), [](const QVariantList &signal) {
        return signal.first().value<SearchIndex::State>() == SearchIndex::State::Building;
    }));
    QCOMPARE(states.last().first().value<SearchIndex::State>(), SearchIndex::State::Ready);

    const SearchQuery indexed(fixture.library(), &index);
    for (const QString &phrase : {SearchPageGenerator::kRareWord, u"کتاب"_s}) {
        const SearchRequest r = request(SearchKind::Book, true, true, false, phrase);
        QCOMPARE(indexed.route(r), SearchQuery::Route::Index);
        QCOMPARE(allRowIds(indexed, r), reference(fixture.library(), r));
    }
}

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "TestSearchIndex.moc"
