/*
 * Checks SearchPager on its own: how a page of hits becomes fifteen result slots, where the credit
 * line goes, and how the page moves with next and previous once a total is known. The helpers
 * build numbered hits and requests, and each case feeds them through request, accept, slotsFor or
 * acceptTotal, then reads back slot texts, page and total. The pager keeps page, kind and total
 * between calls, so the cases call request before accept, and restart before a new search.
 */
#include <QTest>

#include "logic/SearchPager.h"

using namespace Qt::StringLiterals;

namespace {

// Hits run from number first to first + count - 1. Hit n gets row id 100 + n and that id as its
// row key, so hitsFrom(16, 2) gives keys "116" and "117". Every hit opens item 7.
QList<SearchHit> hitsFrom(qint64 first, int count)
{
    QList<SearchHit> hits;
    for (int i = 0; i < count; ++i) {
        SearchHit hit;
        hit.number = first + i;
        hit.rowId = 100 + first + i;
        hit.title = u"عنوان %1"_s.arg(first + i);
        hit.openId = 7;
        hit.rowKey = QString::number(hit.rowId);
        hits.append(hit);
    }
    return hits;
}

SearchRequest requestFor(const QString &phrase, int page, bool exact = false)
{
    SearchRequest request;
    request.phrase = phrase;
    request.page = page;
    request.exact = exact;
    return request;
}

// The slot texts in slot order, so a whole page is compared in one QCOMPARE.
QStringList textsOf(const QList<ResultSlot> &slotList)
{
    QStringList texts;
    for (const ResultSlot &slot : slotList)
        texts.append(slot.text);
    return texts;
}

} // namespace

// The result slots and the paging of the search window, without the window.
class TestSearchPager : public QObject
{
    Q_OBJECT

private slots:
    void initialSlots();
    void separatorFollowsTheSlot_data();
    void separatorFollowsTheSlot();
    void creditSlot_data();
    void creditSlot();
    void paging_data();
    void paging();
    void totalIsKeptFromPageOne();
    void countComesAfterThePage_data();
    void countComesAfterThePage();
};

// Before any search every slot shows a dash and none opens. slotsFor with no hits gives empty
// texts instead, as the "no hits" row shows.
void TestSearchPager::initialSlots()
{
    const QList<ResultSlot> initial = SearchPager::initialSlots();
    QCOMPARE(initial.size(), 15);
    QCOMPARE(textsOf(initial), QStringList(15, u"-"_s));
    for (const ResultSlot &slot : initial)
        QVERIFY(!slot.opens());
}

void TestSearchPager::separatorFollowsTheSlot_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QStringList>("expected");

    // Numbers 1 to 9 take two spaces before the dot and 10 to 15 take one, because on page 1 each
    // number stands in the slot of the same number.
    QStringList first;
    for (int n = 1; n <= 15; ++n)
        first.append(QString::number(n) + (n <= 9 ? u"  . "_s : u" . "_s) + u"عنوان %1"_s.arg(n));
    QTest::newRow("page 1") << 1 << 15 << first;
    // Hit 16 stands in slot 1: two spaces, whatever its digits.
    QStringList second{u"16  . عنوان 16"_s, u"17  . عنوان 17"_s};
    // Slots past the hits are empty strings, not the dash of the initial slots.
    for (int slot = 3; slot <= 15; ++slot)
        second.append(QString());
    QTest::newRow("page 2, two hits") << 2 << 2 << second;
    QTest::newRow("no hits") << 1 << 0 << QStringList(15, QString());
}

void TestSearchPager::separatorFollowsTheSlot()
{
    QFETCH(int, page);
    QFETCH(int, hits);
    QFETCH(QStringList, expected);

    // Page p's hits start at number (p - 1) * 15 + 1, so page 2 starts at 16.
    const QList<ResultSlot> shown =
        SearchPager::slotsFor(requestFor(u"واژه"_s, page), hitsFrom((page - 1) * 15 + 1, hits));
    QCOMPARE(textsOf(shown), expected);
    // Only slots that hold a hit open, and each carries its hit's row key. On page 2, slot 0 holds
    // hit 16 with key "116".
    for (int slot = 0; slot < 15; ++slot) {
        QCOMPARE(shown.at(slot).opens(), slot < hits);
        if (slot < hits)
            QCOMPARE(shown.at(slot).rowKey, QString::number(100 + (page - 1) * 15 + 1 + slot));
    }
}

void TestSearchPager::creditSlot_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("credit");

    // Only the keyword alone, in its own letter case and with exact mode off, brings the credit.
    // Exact mode adds a space on each side, so the phrase no longer equals the keyword.
    QTest::newRow("the keyword") << SearchPager::kCreditKeyword << false << true;
    QTest::newRow("exact mode pads it") << SearchPager::kCreditKeyword << true << false;
    QTest::newRow("letter case counts") << SearchPager::kCreditKeyword.toUpper() << false << false;
    QTest::newRow("part of a phrase") << SearchPager::kCreditKeyword + u" "_s << false << false;
}

void TestSearchPager::creditSlot()
{
    QFETCH(QString, phrase);
    QFETCH(bool, exact);
    QFETCH(bool, credit);

    // Both pages are checked because the credit shows on every page, not just the first.
    for (const int page : {1, 2}) {
        const QList<ResultSlot> shown =
            SearchPager::slotsFor(requestFor(phrase, page, exact), hitsFrom((page - 1) * 15 + 1, 15));
        QCOMPARE(shown.size(), 15);
        const qint64 firstNumber = (page - 1) * 15 + 1;
        // Without the credit, the page's first hit stands in slot 1.
        if (!credit) {
            QCOMPARE(shown.first().text, QString::number(firstNumber) + u"  . عنوان %1"_s.arg(firstNumber));
            continue;
        }
        QCOMPARE(shown.first().text, SearchPager::creditText());
        QVERIFY(!shown.first().opens());
        // The hits move down a slot with their numbers; the separator follows the slot, and the
        // fifteenth hit of the page is not shown.
        QCOMPARE(shown.at(1).text, QString::number(firstNumber) + u"  . عنوان %1"_s.arg(firstNumber));
        QCOMPARE(shown.at(8).text, QString::number(firstNumber + 7) + u"  . عنوان %1"_s.arg(firstNumber + 7));
        // Index 9 is slot 10 and takes one space, although on page 1 it shows hit 9, a single
        // digit.
        QCOMPARE(shown.at(9).text, QString::number(firstNumber + 8) + u" . عنوان %1"_s.arg(firstNumber + 8));
        // The last slot shows firstNumber + 13, for example 29 on page 2; hit 30 is dropped.
        QCOMPARE(shown.last().text, QString::number(firstNumber + 13) + u" . عنوان %1"_s.arg(firstNumber + 13));
    }
}

void TestSearchPager::paging_data()
{
    // The last page is the total divided by 15, rounded up, and never below 1. So 31 hits give 15
    // + 15 + 1, which is three pages, and no hits still leave page 1.
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("lastPage");

    QTest::newRow("31 hits: three pages") << qint64(31) << 3;
    QTest::newRow("30 hits: two pages") << qint64(30) << 2;
    QTest::newRow("one hit") << qint64(1) << 1;
    QTest::newRow("no hits") << qint64(0) << 1;
}

void TestSearchPager::paging()
{
    QFETCH(qint64, total);
    QFETCH(int, lastPage);

    SearchPager pager;
    QVERIFY(!pager.previous());
    // A fresh search ignores the page in its inputs: page 9 is asked for, and page 1 runs.
    const SearchRequest first = pager.request(requestFor(u"واژه"_s, 9));
    QCOMPARE(first.page, 1);
    SearchResult result;
    result.total = total;
    pager.accept(first, result);
    // Next moves one page at a time, up to the last page the total allows.
    for (int page = 2; page <= lastPage; ++page) {
        QVERIFY(pager.next());
        QCOMPARE(pager.page(), page);
    }
    // Next on the last page and previous on the first do nothing.
    QVERIFY(!pager.next());
    QCOMPARE(pager.page(), lastPage);
    for (int page = lastPage - 1; page >= 1; --page) {
        QVERIFY(pager.previous());
        QCOMPARE(pager.page(), page);
    }
    QVERIFY(!pager.previous());
    QCOMPARE(pager.page(), 1);
}

void TestSearchPager::totalIsKeptFromPageOne()
{
    SearchPager pager;
    // No kind is known before the first request.
    QVERIFY(!pager.kind());
    SearchRequest inputs = requestFor(u"واژه"_s, 1);
    SearchResult result;
    result.total = 31;
    pager.accept(pager.request(inputs), result);
    QVERIFY(pager.next());

    // Other inputs on page 2: they are what runs, with the total of page 1.
    inputs.kind = SearchKind::Photo;
    inputs.phrase = u"دیگر"_s;
    inputs.exact = true;
    // On page 2 the request keeps the pager's page but takes kind, phrase and exact flag from the
    // new inputs. Exact mode shows in searchPhrase as a space on each side.
    const SearchRequest second = pager.request(inputs);
    QCOMPARE(second.page, 2);
    QCOMPARE(second.kind, SearchKind::Photo);
    QCOMPARE(pager.kind(), SearchKind::Photo);
    QCOMPARE(pager.searchPhrase(), u" دیگر "_s);
    // later sets no total, yet the pager keeps the 31 it took from page 1.
    SearchResult later;
    later.hits = hitsFrom(16, 1);
    const QList<ResultSlot> shown = pager.accept(second, later);
    QCOMPARE(pager.total(), 31);
    QCOMPARE(shown.first().text, u"16  . عنوان 16"_s);

    // A new search starts at page 1 and counts again.
    pager.restart();
    // After restart the page is 1 again, whatever page the pager was on.
    const SearchRequest fresh = pager.request(inputs);
    QCOMPARE(fresh.page, 1);
    SearchResult none;
    none.total = 0;
    pager.accept(fresh, none);
    QCOMPARE(pager.total(), 0);
    // A total of 0 leaves only page 1.
    QVERIFY(!pager.next());
}

void TestSearchPager::countComesAfterThePage_data()
{
    // Each row gives the hits on page 1, whether next works before the count, the total then
    // given, and whether next works after it. A full page of 15 allows page 2 until the count
    // arrives, and a count of exactly 15 then closes it.
    QTest::addColumn<int>("firstPageHits");
    QTest::addColumn<bool>("nextBeforeCount");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("nextAfterCount");
    QTest::newRow("full page, more hits") << 15 << true << qint64(40) << true;
    QTest::newRow("full page, exactly fifteen") << 15 << true << qint64(15) << false;
    QTest::newRow("part of a page") << 7 << false << qint64(7) << false;
    QTest::newRow("no hits") << 0 << false << qint64(0) << false;
}

// Page 1's hits show before they are counted: until the count comes, a full page lets the
// reader go on; then the count decides, as it does for every later page.
void TestSearchPager::countComesAfterThePage()
{
    QFETCH(int, firstPageHits);
    QFETCH(bool, nextBeforeCount);
    QFETCH(qint64, total);
    QFETCH(bool, nextAfterCount);

    SearchPager pager;
    // A counted search comes first, so the case can show that restart forgets its total of 99.
    SearchResult counted;
    counted.total = 99;
    pager.accept(pager.request(requestFor(u"پیشین"_s, 1)), counted);
    QVERIFY(pager.isCounted());

    pager.restart();
    SearchResult page;
    // Only hits are set, no total, as the first page arrives before its count.
    page.hits = hitsFrom(1, firstPageHits);
    const QList<ResultSlot> shown = pager.accept(pager.request(requestFor(u"واژه"_s, 1)), page);
    // Slot 1 is a hit only when the page had any.
    QCOMPARE(shown.first().isHit, firstPageHits > 0);
    // The earlier search's total is not this one's.
    QVERIFY(!pager.isCounted());
    QCOMPARE(pager.total(), -1);

    // The copy tries next, so the original is still on page 1 when the count arrives.
    SearchPager later = pager;
    QCOMPARE(later.next(), nextBeforeCount);
    pager.acceptTotal(total);
    QVERIFY(pager.isCounted());
    QCOMPARE(pager.total(), total);
    // After the count only the total decides: 40 hits leave page 2 open, and 15 do not.
    QCOMPARE(pager.next(), nextAfterCount);
    QCOMPARE(pager.page(), nextAfterCount ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestSearchPager)
#include "TestSearchPager.moc"
