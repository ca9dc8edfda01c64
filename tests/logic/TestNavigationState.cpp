/*
 * Pins the text forms of the navigation values and the defaults of a fresh NavigationState.
 * NavigationTexts gives the text for each view origin and tree caller; the None values give an
 * empty string. SearchKinds is checked as a round trip: each kind's text must parse back through
 * fromText to the same kind. Each kind must also open its MediaKind and name its table. Unknown
 * texts, including a lower-case spelling, a table name and text carrying SQL, must give an empty
 * optional.
 */
#include <QtTest>

#include "logic/NavigationState.h"
#include "store/SearchKind.h"

using namespace Qt::StringLiterals;

// The navigation values are typed in the program and meet text only where a kind is typed on
// the command line or a value is written out; these are those texts.
class TestNavigationState : public QObject
{
    Q_OBJECT

private slots:
    void startsWithNothingChosen();
    void originAndCallerTexts();
    void searchKindTexts_data();
    void searchKindTexts();
    void unknownSearchKindIsRefused_data();
    void unknownSearchKindIsRefused();
};

void TestNavigationState::startsWithNothingChosen()
{
    // A default-built state opens on books with no origin, no caller and empty book, item and page
    // ids.
    const NavigationState state;
    QCOMPARE(state.mediaKind, MediaKind::Books);
    QCOMPARE(state.viewOrigin, ViewOrigin::None);
    QCOMPARE(state.treeCaller, TreeCaller::None);
    QVERIFY(state.currentBookId.isEmpty());
    QVERIFY(state.currentItemId.isEmpty());
    QVERIFY(state.currentPageId.isEmpty());
}

void TestNavigationState::originAndCallerTexts()
{
    QCOMPARE(NavigationTexts::text(ViewOrigin::Search), u"search"_s);
    QCOMPARE(NavigationTexts::text(ViewOrigin::None), QString());
    // The caller texts differ from the enum names, so they are checked one by one.
    QCOMPARE(NavigationTexts::text(TreeCaller::BookBrowser), u"page1"_s);
    QCOMPARE(NavigationTexts::text(TreeCaller::MediaBrowser), u"gallery"_s);
    QCOMPARE(NavigationTexts::text(TreeCaller::None), QString());
}

void TestNavigationState::searchKindTexts_data()
{
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MediaKind>("opens");
    QTest::addColumn<QString>("table");
    QTest::newRow("books") << SearchKind::Book << u"book"_s << MediaKind::Books << u"book_index"_s;
    // Only "book" is lower case; the other kinds' texts and tables start with a capital.
    QTest::newRow("films") << SearchKind::Film << u"Film"_s << MediaKind::Film << u"Film_info"_s;
    QTest::newRow("sounds") << SearchKind::Sound << u"Sound"_s << MediaKind::Sound << u"Sound_info"_s;
    QTest::newRow("photos") << SearchKind::Photo << u"Photo"_s << MediaKind::Photo << u"Photo_info"_s;
}

void TestNavigationState::searchKindTexts()
{
    QFETCH(SearchKind, kind);
    QFETCH(QString, text);
    QFETCH(MediaKind, opens);
    QFETCH(QString, table);
    QCOMPARE(SearchKinds::text(kind), text);
    // fromText must give back exactly the kind whose text was made, which makes text and fromText
    // inverses over these four kinds.
    QCOMPARE(SearchKinds::fromText(text), std::optional<SearchKind>(kind));
    QCOMPARE(SearchKinds::mediaKind(kind), opens);
    QCOMPARE(SearchKinds::table(kind), table);
}

void TestNavigationState::unknownSearchKindIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // Differs from the accepted "Film" only in case, so fromText is case-sensitive.
    QTest::newRow("lower case film") << u"film"_s;
    QTest::newRow("table name") << u"book_info"_s;
    // Text that starts with a valid kind but goes on is refused whole, not taken by its prefix.
    QTest::newRow("sql") << u"Film; drop table book_info"_s;
}

void TestNavigationState::unknownSearchKindIsRefused()
{
    QFETCH(QString, text);
    QVERIFY(!SearchKinds::fromText(text).has_value());
}

QTEST_GUILESS_MAIN(TestNavigationState)
#include "TestNavigationState.moc"
