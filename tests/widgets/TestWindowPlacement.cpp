/*
 * Tests window centring, first through the pure centredPosition function and then through a
 * Navigator showing a ProgramWindow on a forced 1024x768 screen. The window is centred only on its
 * first showing; later hide, show and reopen keep wherever it was moved to. These tests build
 * their own Navigator and ProgramContext and start no program.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "support/TestMain.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"
#include "widgets/WindowPlacement.h"

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void centredPosition_data();
    void centredPosition();
    void centredOnTheScreenWhenFirstShown();
    void laterShowingsKeepThePosition();
};

// The top-left corner is half the leftover space, rounded down and never below zero. For example,
// (1027-800)/2 is 113, (640-800)/2 is clamped to 0, and (1024-301, 768-121)/2 gives 361, 323.
void TestWindowPlacement::centredPosition_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("topLeft");

    const QSize window(800, 600);
    QTest::newRow("1024x768") << QSize(1024, 768) << window << QPoint(112, 84);
    QTest::newRow("800x600") << QSize(800, 600) << window << QPoint(0, 0);
    QTest::newRow("1027 wide: half a pixel dropped") << QSize(1027, 768) << window << QPoint(113, 84);
    QTest::newRow("769 high: half a pixel dropped") << QSize(1024, 769) << window << QPoint(112, 84);
    QTest::newRow("640x480: never off the top left") << QSize(640, 480) << window << QPoint(0, 0);
    QTest::newRow("narrower only") << QSize(640, 1080) << window << QPoint(0, 240);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << window << QPoint(560, 240);
    QTest::newRow("small dialog") << QSize(1024, 768) << QSize(301, 121) << QPoint(361, 323);
}

void TestWindowPlacement::centredPosition()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, topLeft);
    QCOMPARE(::centredPosition(screen, window), topLeft);
}

void TestWindowPlacement::centredOnTheScreenWhenFirstShown()
{
    // Guards the screen size that the expected 112, 84 depends on.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    Navigator navigator;
    ProgramContext context;
    context.navigator = &navigator;
    // An 800x600 window that sits at the origin until it is first shown.
    ProgramWindow window(context, {QStringLiteral("placed"), {}, QSize(800, 600), {}}, true);
    navigator.addWindow(&window);
    QCOMPARE(window.pos(), QPoint(0, 0));

    navigator.show(&window);
    // The position is read only after the window is exposed, once the window system has placed it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(112, 84));
    QCOMPARE(window.bounds(), QRect(112, 84, 800, 600));
    QCOMPARE(window.size(), QSize(800, 600));
}

void TestWindowPlacement::laterShowingsKeepThePosition()
{
    Navigator navigator;
    ProgramContext context;
    context.navigator = &navigator;
    ProgramWindow window(context, {QStringLiteral("moved"), {}, QSize(800, 600), {}}, true);
    navigator.addWindow(&window);
    navigator.show(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The skin, or the designer, moves the window; it stays there from then on.
    window.setBounds(QRect(30, 40, 800, 600));
    // A plain hide and show, and then a reopen, must all keep the moved position rather than
    // centring again.
    navigator.hide(&window);
    navigator.show(&window);
    QCOMPARE(window.pos(), QPoint(30, 40));
    navigator.reopen(&window);
    QCOMPARE(window.pos(), QPoint(30, 40));
    QCOMPARE(window.bounds(), QRect(30, 40, 800, 600));
}

GANJINE_TEST_MAIN_ON_SCREEN(TestWindowPlacement, QSize(1024, 768))
#include "TestWindowPlacement.moc"
