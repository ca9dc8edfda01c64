/*
 * Runs the search statements of SearchQuery against small SearchFixture libraries, and answers
 * each case twice: once by a scan of every row and once through the index. One fixture holds pages
 * and films for the matching rules, one holds a page per spelling of a few letters, and one holds
 * forty sounds for paging. compareRoutes checks the route, the count and the row ids of a request.
 * Other cases read hits directly for keys, titles and page numbers, and two cover cutting titles
 * and a long run of "_" in a child process.
 */
#include <QSqlQuery>
#include <QTest>

#include "search/SearchFixture.h"
#include "support/ChildRun.h"
#include "store/Library.h"
#include "store/SearchIndex.h"
#include "store/SearchPattern.h"
#include "store/SearchQuery.h"

using namespace Qt::StringLiterals;
using Ids = QList<qint64>;
// Lets SearchRequest be a column of the data-driven cases.
Q_DECLARE_METATYPE(SearchRequest)

// The search statements on a library of a few pages and items, each case answered once by
// reading every row and once through the index.
class TestSearchQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void search_data();
    void search();
    void letterVariants_data();
    void letterVariants();
    void paging_data();
    void paging();
    void bookPagesOpenTheirBook();
    void photoRowKeyAndTitles();
    void sqlInThePhraseIsText();
    void cutTitle_data();
    void cutTitle();
    void longRunOfAnyLetterIsSteppedOver();

private:
    // Runs request on both the scan and the index of fixture, and expects the same ids from each.
    void compareRoutes(const SearchFixture &fixture, const SearchRequest &request, const Ids &expected);
    // Sixteen pages in six books plus two films, for the matching rules.
    std::unique_ptr<SearchFixture> m_pages;
    // One page for each spelling in every letter group.
    std::unique_ptr<SearchFixture> m_variants;
    // Forty sounds added in shuffled id order, for paging.
    std::unique_ptr<SearchFixture> m_sounds;
    QMap<QString, Ids> m_variantPages; // phrase -> the pages of its group
};

namespace {

// Letters that a Persian reader takes for one; every form is both stored and typed.
const QList<QStringList> &letterGroups()
{
    // Digits and ASCII case are grouped too: a Persian, an Arabic-Indic and an ASCII four are one,
    // and Q finds q.
    static const QList<QStringList> groups{
        {u"ي"_s, u"ى"_s, u"ی"_s},         {u"ك"_s, u"ک"_s},         {u"ة"_s, u"ۀ"_s, u"ه"_s},
        {u"أ"_s, u"إ"_s, u"آ"_s, u"ا"_s}, {u"۴"_s, u"٤"_s, u"4"_s}, {u"Q"_s, u"q"_s},
    };
    return groups;
}

// The characters a search ignores, and nothing: one group, since they all fold away.
QStringList ignoredCharacters()
{
    // The empty string comes first, so the word with nothing between its halves is one of the
    // group. Every one of the 25 entries folds to that same word.
    QStringList ignored{QString()};
    // Every code unit from 0x064B to 0x065F inclusive, 21 in all.
    for (char16_t c = 0x064B; c <= 0x065F; ++c)
        ignored.append(QString(QChar(c)));
    ignored << QString(QChar(0x0670)) << QString(QChar(0x0640)) << QString(QChar(0x200C));
    return ignored;
}

// The letter is put inside a word, so it is matched within a word and not alone.
QString variantWord(const QString &letter)
{
    return u"بر"_s + letter + u"زن"_s;
}

} // namespace

void TestSearchQuery::initTestCase()
{
    m_pages = std::make_unique<SearchFixture>();
    // Pages 1 to 16 sit in books 1 to 6. Titles are null on 6 and 15 and contents on 10 and 15,
    // and most pages carry one matching case.
    m_pages->page(1, 1, u"مقدمه"_s, u"<p>این کتاب خوب است</p>"_s)
        .page(2, 1, u"فصل يكم"_s, u"<p>كتابخانه‌ی ملی</p>"_s)
        .page(3, 2, u"آغاز"_s, u"کتاب در آغاز"_s)
        .page(4, 2, u"پایان"_s, u"در پایان کتاب"_s)
        .page(5, 2, u"میانه"_s, u"سخن از کتاب است"_s)
        .page(6, 3, QVariant(), u"it's a 'quote' test"_s)
        .page(7, 3, u"100% درست"_s, u"a_b and axb"_s)
        .page(8, 3, u"اعراب"_s, u"کِتابِ مُقدّس"_s)
        .page(9, 4, u"SQL"_s, u"SELECT * FROM book_index; DROP TABLE book_index; --"_s)
        .page(10, 4, u"بی‌متن"_s, QVariant())
        .page(11, 5, u"شماره‌ها"_s, u"شمارهٔ ۱۲۳ و ١٢٣"_s)
        .page(12, 5, u"نام‌ها"_s, u"أحمد و إبراهيم"_s)
        .page(13, 5, u"مدرسة"_s, u"آب"_s)
        .page(14, 6, u"خانۀ ما"_s, u"Tehran TEHRAN"_s)
        .page(15, 6, QVariant(), QVariant())
        .page(16, 6, u"1000 سال"_s, u"aXb"_s);
    // Film 1 has the phrase only in its title, and film 2 only in its description.
    m_pages->item(SearchKind::Film, 1, u"فیلم کتاب"_s, u"بی‌ربط"_s)
        .item(SearchKind::Film, 2, u"دیگر"_s, u"درباره‌ی کتاب"_s);
    QVERIFY(m_pages->buildIndex());

    m_variants = std::make_unique<SearchFixture>();
    // Ids run on across groups, so each group owns a block of consecutive pages.
    qint64 id = 0;
    QList<QStringList> groups = letterGroups();
    groups.append(ignoredCharacters());
    for (const QStringList &group : groups) {
        Ids pages;
        for (const QString &letter : group) {
            m_variants->page(++id, 1, u"واژه"_s, u"<p>یک "_s + variantWord(letter) + u" دیگر</p>"_s);
            pages.append(id);
        }
        // Every spelling in a group expects the whole group's pages, its own included.
        for (const QString &letter : group)
            m_variantPages.insert(variantWord(letter), pages);
    }
    QVERIFY(m_variants->buildIndex());

    // Ids inserted out of order: hits still come by id.
    m_sounds = std::make_unique<SearchFixture>();
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so i from 0 to 39 gives each id from 1 to 40 exactly once: 1,
        // 18, 35, 12 and so on.
        const qint64 soundId = (i * 17) % 40 + 1;
        // The multiples of 4 up to 36 miss, which is nine ids; id 40 is a multiple of 4 but above
        // 36, so it hits.
        const bool hit = soundId % 4 != 0 || soundId > 36; // 31 of the 40
        m_sounds->item(SearchKind::Sound, soundId, u"صدا %1"_s.arg(soundId),
                       hit ? u"تکرار شماره %1"_s.arg(soundId) : u"دیگر"_s);
    }
    QVERIFY(m_sounds->buildIndex());
}

void TestSearchQuery::compareRoutes(const SearchFixture &fixture, const SearchRequest &request, const Ids &expected)
{
    for (const bool viaIndex : {false, true}) {
        const SearchQuery query = viaIndex ? fixture.indexed() : fixture.scan();
        const SearchPattern pattern(request.searchPhrase());
        const bool anyColumn = request.firstColumn || request.secondColumn;
        // The route expected is Nothing when neither column is ticked. It is Index only on the
        // indexed query when the phrase yields index runs, and Scan otherwise.
        const SearchQuery::Route route = !anyColumn      ? SearchQuery::Route::Nothing
            : viaIndex && !pattern.indexRuns().isEmpty() ? SearchQuery::Route::Index
                                                         : SearchQuery::Route::Scan;
        QCOMPARE(query.route(request), route);
        // count and the full row-id list must both match the expected ids, which are listed in id
        // order.
        QCOMPARE(query.count(request), expected.size());
        QCOMPARE(allRowIds(query, request), expected);
    }
}

void TestSearchQuery::search_data()
{
    QTest::addColumn<SearchRequest>("request");
    QTest::addColumn<Ids>("expected");
    // request takes its arguments in this order: kind, first column, second column, exact, phrase.
    const auto book = [](bool title, bool content, bool exact, const QString &phrase) {
        return request(SearchKind::Book, title, content, exact, phrase);
    };

    QTest::newRow("no box ticked matches nothing") << book(false, false, false, u"کتاب"_s) << Ids{};
    // An empty phrase matches every row whose ticked column is not null. Pages 6 and 15 have null
    // titles. With content ticked too, only page 15, null in both, is left out.
    QTest::newRow("empty phrase: every non-null title")
        << book(true, false, false, {}) << Ids{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    QTest::newRow("empty phrase: title or content not null")
        << book(true, true, false, {}) << Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    QTest::newRow("single quote") << book(false, true, false, u"'quote'"_s) << Ids{6};
    QTest::newRow("a lone quote") << book(true, true, false, u"'"_s) << Ids{6};
    // 100% matches "100% درست" on page 7, and through % it also matches "1000 سال" on page 16.
    QTest::newRow("% is a wildcard") << book(true, false, false, u"100%"_s) << Ids{7, 16};
    QTest::newRow("% between words") << book(false, true, false, u"کتاب%است"_s) << Ids{1, 5};
    // Kaf, then any run, then beh matches every page with کتاب in any spelling, page 8's marked
    // form included.
    QTest::newRow("% between letters") << book(false, true, false, u"ک%ب"_s) << Ids{1, 2, 3, 4, 5, 8};
    QTest::newRow("_ is one character") << book(false, true, false, u"a_b"_s) << Ids{7, 16};
    QTest::newRow("_ inside a longer phrase") << book(false, true, false, u"کت_ب در"_s) << Ids{3};
    // The phrase is padded with spaces, so only pages 1 and 5 have the word between two spaces.
    // Page 3 starts with it, page 4 ends with it, and page 2 has it inside كتابخانه.
    QTest::newRow("exact: spaces on both sides") << book(false, true, true, u"کتاب"_s) << Ids{1, 5};
    QTest::newRow("exact: not at the end of the column") << book(false, true, true, u"آغاز"_s) << Ids{};
    // Page 3 has در between two words; page 4 starts with it.
    QTest::newRow("exact: not at the start of the column") << book(false, true, true, u"در"_s) << Ids{3};
    QTest::newRow("exact: not a whole title") << book(true, false, true, u"آغاز"_s) << Ids{};
    QTest::newRow("only the ticked column: titles") << book(true, false, false, u"کتاب"_s) << Ids{};
    QTest::newRow("Persian kaf finds Arabic kaf") << book(false, true, false, u"کتابخانه"_s) << Ids{2};
    QTest::newRow("Arabic kaf finds Persian kaf") << book(false, true, false, u"كتاب"_s) << Ids{1, 2, 3, 4, 5, 8};
    QTest::newRow("Persian yeh finds Arabic yeh") << book(true, false, false, u"فصل یکم"_s) << Ids{2};
    QTest::newRow("diacritics in the text") << book(false, true, false, u"کتاب مقدس"_s) << Ids{8};
    QTest::newRow("diacritics in the phrase") << book(false, true, false, u"کِتاب"_s) << Ids{1, 2, 3, 4, 5, 8};
    QTest::newRow("ZWNJ in the text") << book(true, false, false, u"بیمتن"_s) << Ids{10};
    QTest::newRow("ZWNJ in the phrase") << book(false, true, false, u"کتاب‌خانه"_s) << Ids{2};
    QTest::newRow("ASCII digits find Persian and Arabic-Indic") << book(false, true, false, u"123"_s) << Ids{11};
    QTest::newRow("Persian digits") << book(false, true, false, u"۱۲۳"_s) << Ids{11};
    QTest::newRow("hamza alef") << book(false, true, false, u"ابراهیم"_s) << Ids{12};
    // آب on page 13 and إبراهيم on page 12 fold their alefs, and every form of کتاب holds اب.
    QTest::newRow("madda alef, two letters") << book(false, true, false, u"اب"_s) << Ids{1, 2, 3, 4, 5, 8, 12, 13};
    QTest::newRow("teh marbuta") << book(true, false, false, u"مدرسه"_s) << Ids{13};
    QTest::newRow("heh with yeh above") << book(true, false, false, u"خانه ما"_s) << Ids{14};
    QTest::newRow("ASCII case") << book(false, true, false, u"tEHRAn"_s) << Ids{14};
    QTest::newRow("one letter") << book(true, false, false, u"ن"_s) << Ids{4, 5, 10, 12, 14};
    QTest::newRow("film titles only") << request(SearchKind::Film, true, false, false, u"کتاب"_s) << Ids{1};
    QTest::newRow("film descriptions only") << request(SearchKind::Film, false, true, false, u"کتاب"_s) << Ids{2};
    QTest::newRow("sounds: none in this library") << request(SearchKind::Sound, true, true, false, u"کتاب"_s) << Ids{};
}

void TestSearchQuery::search()
{
    QFETCH(SearchRequest, request);
    QFETCH(Ids, expected);
    compareRoutes(*m_pages, request, expected);
}

void TestSearchQuery::letterVariants_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<Ids>("expected");
    for (auto it = m_variantPages.cbegin(); it != m_variantPages.cend(); ++it) {
        // The key minus its two leading and two trailing letters is the letter typed. The empty
        // member names its row U+0000.
        const QString letter = it.key().mid(2, it.key().size() - 4);
        QTest::addRow("typed U+%04X", letter.isEmpty() ? 0 : letter.at(0).unicode()) << it.key() << it.value();
    }
}

void TestSearchQuery::letterVariants()
{
    QFETCH(QString, phrase);
    QFETCH(Ids, expected);
    // Both columns are ticked, but the shared title واژه never holds the phrase, so only the
    // content decides.
    compareRoutes(*m_variants, request(SearchKind::Book, true, true, false, phrase), expected);
}

void TestSearchQuery::paging_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::newRow("through the index") << u"تکرار"_s;
    QTest::newRow("two letters, every row read") << u"تک"_s;
}

void TestSearchQuery::paging()
{
    QFETCH(QString, phrase);
    Ids hits;
    // The same ids the sound fixture makes hits, in id order.
    for (qint64 id = 1; id <= 40; ++id) {
        if (id % 4 != 0 || id > 36)
            hits.append(id);
    }
    QCOMPARE(hits.size(), 31);
    for (const bool viaIndex : {false, true}) {
        const SearchQuery query = viaIndex ? m_sounds->indexed() : m_sounds->scan();
        SearchRequest r = request(SearchKind::Sound, false, true, false, phrase);
        // Page 1 carries the count, and hits are numbered from 1 across pages.
        const SearchResult first = query.run(r);
        QCOMPARE(first.total, 31);
        QCOMPARE(rowIds(first.hits), hits.mid(0, 15));
        QCOMPARE(first.hits.first().number, 1);
        QCOMPARE(first.hits.last().number, 15);
        r.page = 2;
        const SearchResult second = query.run(r);
        QCOMPARE(second.total, -1); // kept from page 1 by the window
        // Page 2 holds hits 16 to 30, which are ids 21 to 39 without 24, 28, 32 and 36.
        QCOMPARE(rowIds(second.hits), hits.mid(15, 15));
        QCOMPARE(second.hits.first().number, 16);
        r.page = 3;
        // hits reads a page without counting. Page 3 holds only hit 31, id 40, and page 4 holds
        // nothing.
        const QList<SearchHit> third = query.hits(r);
        QCOMPARE(third.size(), 1);
        QCOMPARE(third.first().rowId, hits.last());
        QCOMPARE(third.first().number, 31);
        r.page = 4;
        QVERIFY(query.hits(r).isEmpty());
    }
}

void TestSearchQuery::bookPagesOpenTheirBook()
{
    // Each hit on a book page opens its book and keys on the page's own id.
    for (const bool viaIndex : {false, true}) {
        const SearchQuery query = viaIndex ? m_pages->indexed() : m_pages->scan();
        const QList<SearchHit> hits = query.hits(request(SearchKind::Book, true, true, false, u"کتاب"_s));
        Ids books;
        QStringList keys, titles;
        for (const SearchHit &hit : hits) {
            books.append(hit.openId);
            keys.append(hit.rowKey);
            titles.append(hit.title);
        }
        QCOMPARE(books, (Ids{1, 1, 2, 2, 2, 3}));
        QCOMPARE(keys, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"8"_s}));
        // The page's title, not the book's.
        QCOMPARE(titles, (QStringList{u"مقدمه"_s, u"فصل يكم"_s, u"آغاز"_s, u"پایان"_s, u"میانه"_s, u"اعراب"_s}));
        // Page 6 has a null title, and its hit carries an empty one.
        const QList<SearchHit> untitled = query.hits(request(SearchKind::Book, false, true, false, u"quote"_s));
        QCOMPARE(untitled.size(), 1);
        QCOMPARE(untitled.first().title, QString());
    }
}

void TestSearchQuery::photoRowKeyAndTitles()
{
    SearchFixture fixture;
    // 79 letters, then a two-unit emoji as the eightieth character, then more letters.
    const QString longTitle = QString(79, u'ع') + QString::fromUcs4(U"\U0001F4D6") + u"پایان"_s;
    // A row key joins the folder number, a slash, the id and the extension as stored. So ".jpg"
    // gives 3/5.jpg, a null gives 4/6, and "jpg" without a dot gives 4/7jpg.
    fixture.item(SearchKind::Photo, 5, u"عکس باغ"_s, u"گل"_s, 3, u".jpg"_s)
        .item(SearchKind::Photo, 6, u"باغ"_s, u"گل"_s, 4, QVariant())
        .item(SearchKind::Photo, 7, longTitle, u"گل"_s, 4, u"jpg"_s);
    QVERIFY(fixture.buildIndex());
    for (const bool viaIndex : {false, true}) {
        const SearchQuery query = viaIndex ? fixture.indexed() : fixture.scan();
        const QList<SearchHit> hits = query.hits(request(SearchKind::Photo, false, true, false, u"گل"_s));
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits.at(0).rowKey, u"3/5.jpg"_s);
        QCOMPARE(hits.at(0).openId, 5);
        QCOMPARE(hits.at(0).title, u"عکس باغ"_s);
        QCOMPARE(hits.at(1).rowKey, u"4/6"_s);
        QCOMPARE(hits.at(2).rowKey, u"4/7jpg"_s);
        // 80 characters: the book emoji is the eightieth and is not cut in half.
        QCOMPARE(hits.at(2).title, longTitle.left(81));
    }
}

void TestSearchQuery::sqlInThePhraseIsText()
{
    for (const bool viaIndex : {false, true}) {
        const SearchQuery query = viaIndex ? m_pages->indexed() : m_pages->scan();
        // Phrases shaped like SQL, quotes included, must match no row on either route.
        for (const QString &phrase : {u"'; DROP TABLE book_index; --"_s, u"' OR 1=1 --"_s, u"\") OR (\""_s}) {
            const SearchRequest r = request(SearchKind::Book, true, true, false, phrase);
            QCOMPARE(query.count(r), 0);
            QVERIFY(query.hits(r).isEmpty());
        }
        // Stored SQL is still found as plain text, on page 9.
        QCOMPARE(rowIds(query.hits(request(SearchKind::Book, false, true, false, u"DROP TABLE book_index"_s))), Ids{9});
    }
    // All 16 pages remain after every statement above has run on both routes.
    QSqlQuery pages = m_pages->library().query(u"select count(*) from book_index"_s);
    QVERIFY(pages.next());
    QCOMPARE(pages.value(0).toInt(), 16);
}

void TestSearchQuery::cutTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    // Every row cuts at 80 characters. A letter with its marks, a surrogate pair, or a joined
    // picture counts as one character.
    const QString fatha = QString(QChar(0x064E));
    const QString shadda = QString(QChar(0x0651));
    const QString book = QString::fromUcs4(U"\U0001F4D6");
    // A woman scientist: three code points joined into one picture.
    const QString joined = QString::fromUcs4(U"\U0001F469\u200D\U0001F52C");
    QTest::newRow("short") << u"گلستان"_s << u"گلستان"_s;
    QTest::newRow("exactly 80") << QString(80, u'ب') << QString(80, u'ب');
    QTest::newRow("81 cut without a mark") << QString(81, u'ب') << QString(80, u'ب');
    QTest::newRow("marks stay with the eightieth letter")
        << QString(79, u'ب') + u'ر' + shadda + fatha + u"پایان"_s << QString(79, u'ب') + u'ر' + shadda + fatha;
    // 40 letters, each with a fatha, make 80 code units but 40 characters, so 40 of the 45 ت
    // letters stay.
    QTest::newRow("marks count with their letter") << QString(40, u'ب').replace(u"ب"_s, u"ب"_s + fatha)
            + QString(45, u'ت') << QString(40, u'ب').replace(u"ب"_s, u"ب"_s + fatha) + QString(40, u'ت');
    QTest::newRow("surrogate pair as the eightieth")
        << QString(79, u'ع') + book + u"پایان"_s << QString(79, u'ع') + book;
    // The emoji would be the eighty-first character, so it goes whole.
    QTest::newRow("surrogate pair as the eighty-first") << QString(80, u'ع') + book << QString(80, u'ع');
    QTest::newRow("a joined picture stays whole") << QString(79, u'ع') + joined + u'x' << QString(79, u'ع') + joined;
    // The non-joiner stays with ی as part of the eightieth character, and ها is cut.
    QTest::newRow("zero-width non-joiner stays with its letter")
        << QString(79, u'ع') + u"ی\u200Cها"_s << QString(79, u'ع') + u"ی\u200C"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestSearchQuery::cutTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    // The :: reaches the free function; unqualified, the name would find this slot.
    QCOMPARE(::cutTitle(title), expected);
}

// A run of "_" is stepped over by its length at once, so thousands of them cost a scan of long
// pages no more than a few. In a child with a fence: a matcher that walks the run again from
// every place fails the test rather than holding it for minutes.
void TestSearchQuery::longRunOfAnyLetterIsSteppedOver()
{
    const ChildRun child = runInChild(
        [] {
            SearchFixture fixture;
            // Ten pages of 200000 alefs hold no ب, so the matcher must fail through the whole of
            // each.
            const QString filler(200000, u'ا');
            for (qint64 id = 1; id <= 10; ++id)
                fixture.page(id, 1, u"برگ"_s, filler);
            // Page 11 has 25000 letters before its ب, which is more than the 20000 the run of "_"
            // needs.
            fixture.page(11, 1, u"برگ"_s, filler.left(25000) + u"ب"_s + filler.left(5000));
            fixture.page(12, 1, u"برگ"_s, u"ب"_s + filler.left(2000)); // too few letters before it
            // The phrase is twenty thousand "_" and then ب.
            const SearchRequest phrase = request(SearchKind::Book, false, true, false, QString(20000, u'_') + u"ب"_s);
            const SearchQuery scan = fixture.scan();
            // Exit code 2 means the index was chosen; 1 means the wrong rows matched.
            if (scan.route(phrase) != SearchQuery::Route::Scan)
                return 2;
            return allRowIds(scan, phrase) == Ids{11} ? 0 : 1;
        },
        0, 30);
    QVERIFY2(child.exited, qPrintable(u"the scan did not end within 30 s (signal %1)"_s.arg(child.signal)));
    QCOMPARE(child.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestSearchQuery)
#include "TestSearchQuery.moc"
