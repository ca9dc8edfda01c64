#include <QtTest>

#include "NavigationState.h"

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
    QCOMPARE(NavigationTexts::text(TreeCaller::BookBrowser), u"page1"_s);
    QCOMPARE(NavigationTexts::text(TreeCaller::MediaBrowser), u"gallery"_s);
    QCOMPARE(NavigationTexts::text(TreeCaller::None), QString());
}

void TestNavigationState::searchKindTexts_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table");
    QTest::newRow("books") << MediaKind::Books << u"book"_s << u"book_info"_s;
    QTest::newRow("films") << MediaKind::Film << u"Film"_s << u"Film_info"_s;
    QTest::newRow("sounds") << MediaKind::Sound << u"Sound"_s << u"Sound_info"_s;
    QTest::newRow("photos") << MediaKind::Photo << u"Photo"_s << u"Photo_info"_s;
}

void TestNavigationState::searchKindTexts()
{
    QFETCH(MediaKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, table);
    QCOMPARE(NavigationTexts::searchKindText(kind), text);
    MediaKind parsed = kind == MediaKind::Books ? MediaKind::Photo : MediaKind::Books;
    QVERIFY(NavigationTexts::searchKindFromText(text, &parsed));
    QCOMPARE(parsed, kind);
    QCOMPARE(MediaKinds::itemTable(kind), table);
}

void TestNavigationState::unknownSearchKindIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("lower case film") << u"film"_s;
    QTest::newRow("table name") << u"book_info"_s;
    QTest::newRow("sql") << u"Film; drop table book_info"_s;
}

void TestNavigationState::unknownSearchKindIsRefused()
{
    QFETCH(QString, text);
    MediaKind kind = MediaKind::Sound;
    QVERIFY(!NavigationTexts::searchKindFromText(text, &kind));
    QCOMPARE(kind, MediaKind::Sound);
}

QTEST_GUILESS_MAIN(TestNavigationState)
#include "TestNavigationState.moc"
