/*
 * Tests the caption buttons that program windows carry (minimize, maximize, home and exit), both
 * in the layout table from WindowLayouts and as built on the running program's windows. init
 * starts a fresh program with a two-book library before each test function. runInsideMainMenu
 * shows the backdrop through the navigator, runs a step while the main menu's modal showing is
 * open, and ends the program if the step did not. Each step records what it sees into locals, and
 * the checks run only after whileModal has returned. The screen is forced to 1024x768, and the
 * full-screen rectangles below depend on that size.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "shell/GanjineApplication.h"
#include "skin/WindowLayouts.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/WindowButtons.h"

class TestWindowButtons : public ProgramTest
{
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts a new program; it must not already be
    // ending, because runInsideMainMenu ends the program only when it is not ending.
    void init();

    void layoutOfTheButtons_data();
    void layoutOfTheButtons();
    void minimizeCollapsesTheBackdrop();
    void maximizeTwice_data();
    void maximizeTwice();
    void homeClosesTheWindowAndShowsTheMainMenu();
    void exitEndsTheProgram();

private:
    // Starts the program as a person does and runs step inside the main menu's showing;
    // step must end with the program ended or the main menu's showing closed.
    void runInsideMainMenu(const std::function<void()> &step);
    PictureControl *button(ProgramWindow *window, const char *name) const;
    ProgramWindow *backdrop() const { return m_program->windows().zeroForm; }
    ProgramWindow *mainMenu() const { return m_program->windows().mainForm; }
};

void TestWindowButtons::init()
{
    ProgramTest::init();
    startProgram(
        [](TinyLibrary &library) { library.book(1, QStringLiteral("گلستان")).book(2, QStringLiteral("بوستان")); });
    QVERIFY(!m_program->navigator.isEnding());
}

void TestWindowButtons::runInsideMainMenu(const std::function<void()> &step)
{
    whileModal(
        mainMenu(), [&] { m_program->navigator.show(backdrop()); },
        [&] {
            // The step's own clicks can close windows or end the program; the check below then
            // skips a second endProgram.
            step();
            // Whatever the step did, the run ends here, as it would when the user ends it.
            if (!m_program->navigator.isEnding())
                m_program->navigator.endProgram();
        });
}

// Same lookup as window->picture, but takes a Latin-1 literal so the tests can pass plain C
// strings.
PictureControl *TestWindowButtons::button(ProgramWindow *window, const char *name) const
{
    return window->picture(QString::fromLatin1(name));
}

// On ordinary windows the four buttons run leftward in 20-pixel steps from x 776: minimize at 776,
// maximize at 756, home at 736 and exit at 716. The main window moves exit into home's 736 slot
// and keeps home, hidden, at 716.
void TestWindowButtons::layoutOfTheButtons_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("visible");

    QTest::newRow("minimise") << false << QStringLiteral("minimize_icon") << QRect(776, 5, 18, 18) << true;
    QTest::newRow("maximise") << false << QStringLiteral("maximize_icon") << QRect(756, 5, 18, 18) << true;
    QTest::newRow("home") << false << QStringLiteral("home_icon") << QRect(736, 5, 18, 18) << true;
    QTest::newRow("exit") << false << QStringLiteral("exit_icon") << QRect(716, 5, 18, 18) << true;
    QTest::newRow("main: minimise") << true << QStringLiteral("minimize_icon") << QRect(776, 5, 18, 18) << true;
    QTest::newRow("main: maximise") << true << QStringLiteral("maximize_icon") << QRect(756, 5, 18, 18) << true;
    QTest::newRow("main: exit in home's place") << true << QStringLiteral("exit_icon") << QRect(736, 5, 18, 18) << true;
    QTest::newRow("main: home hidden") << true << QStringLiteral("home_icon") << QRect(716, 5, 18, 18) << false;
}

void TestWindowButtons::layoutOfTheButtons()
{
    QFETCH(bool, mainWindow);
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(bool, visible);
    // If the name occurs more than once, the last matching entry wins; entry points into the const
    // local list, which outlives every use.
    const ControlEntry *entry = nullptr;
    const QList<ControlEntry> entries = WindowLayouts::windowButtons(mainWindow);
    for (const ControlEntry &candidate : entries) {
        if (candidate.name == name)
            entry = &candidate;
    }
    QVERIFY(entry);
    QCOMPARE(entry->bounds, bounds);
    QCOMPARE(entry->visible, visible);

    // And as built on the real windows.
    ProgramWindow *window = mainWindow ? mainMenu() : m_program->windows().galleryForm;
    PictureControl *control = window->picture(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), bounds);
    QCOMPARE(control->isHidden(), !visible);
    // A picture counts as a caption button only if it acts as a button and has a non-empty
    // tooltip.
    QVERIFY(control->isButton());
    QVERIFY(!control->toolTip().isEmpty());
}

// Minimizing the main menu also moves the backdrop to y -5000 with zero size at its old left edge,
// and a later restore of the menu must not bring the backdrop back.
void TestWindowButtons::minimizeCollapsesTheBackdrop()
{
    QRect before;
    QRect collapsed;
    bool menuMinimized = false;
    bool backdropStillCollapsedAfterRestore = false;
    runInsideMainMenu([&] {
        before = backdrop()->bounds();
        ProgramHarness::click(button(mainMenu(), "minimize_icon"));
        collapsed = backdrop()->bounds();
        menuMinimized = mainMenu()->isMinimized();
        // The user brings the program back from the task bar.
        mainMenu()->showNormal();
        // The restore's own events, which would carry any reaction to it.
        QCoreApplication::processEvents();
        backdropStillCollapsedAfterRestore = backdrop()->bounds() == collapsed;
    });
    // The backdrop started out covering the whole forced 1024x768 screen from the origin.
    QCOMPARE(before, QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
    QCOMPARE(collapsed, QRect(before.left(), -5000, 0, 0));
    QVERIFY(menuMinimized);
    QVERIFY(backdropStillCollapsedAfterRestore);
}

void TestWindowButtons::maximizeTwice_data()
{
    QTest::addColumn<bool>("startCollapsed");
    QTest::addColumn<bool>("firstRestores");

    QTest::newRow("from collapsed: restored, then collapsed") << true << true;
    QTest::newRow("from shown: collapsed, then restored") << false << false;
}

// Each press of maximize toggles the backdrop between full screen and collapsed. When
// startCollapsed is set, minimize is pressed first, so the first maximize restores the backdrop;
// otherwise the first press collapses it.
void TestWindowButtons::maximizeTwice()
{
    QFETCH(bool, startCollapsed);
    QFETCH(bool, firstRestores);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QRect restored(0, 0, screen.width(), screen.height());
    const QRect collapsed(0, -5000, 0, 0);

    QList<QRect> seen;
    QList<QRect> native;
    QList<bool> visible;
    runInsideMainMenu([&] {
        if (startCollapsed)
            ProgramHarness::click(button(mainMenu(), "minimize_icon"));
        // Runs in both rows; after a minimize it brings the menu back so its buttons can be
        // clicked.
        mainMenu()->showNormal();
        for (int press = 0; press < 2; ++press) {
            ProgramHarness::click(button(mainMenu(), "maximize_icon"));
            seen << backdrop()->bounds();
            // bounds() is the kept rectangle and geometry() is the widget's real one; both are
            // recorded so the check below proves the widget itself moved.
            native << backdrop()->geometry();
            visible << backdrop()->isVisible();
        }
    });
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0], firstRestores ? restored : collapsed);
    QCOMPARE(seen[1], firstRestores ? collapsed : restored);
    // The index of the press that restored: 0 when the first press restores, else 1.
    const int restoredPress = firstRestores ? 0 : 1;
    QVERIFY(visible[restoredPress]);
    // The backdrop really covers the screen again, not just in its kept bounds.
    QCOMPARE(native[restoredPress], restored);
    // For the collapsing press only the top edge is checked.
    QCOMPARE(native[1 - restoredPress].top(), -5000);
    // The menu itself never changes size.
    QCOMPARE(mainMenu()->size(), QSize(800, 600));
}

// Home on a list opened from the main menu closes that list and leaves the main menu showing
// without running its activation again.
void TestWindowButtons::homeClosesTheWindowAndShowsTheMainMenu()
{
    QList<QObject *> activated;
    // Records every window whose activation ran, so repeated activations can be counted.
    connect(&m_program->navigator, &Navigator::activationRan, this,
            [&activated](ProgramWindow *window) { activated << window; });
    ProgramWindow *list = m_program->windows().alphabetListForm;
    bool listShown = false;
    bool listGoneAfterHome = false;
    bool menuShownAfterHome = false;
    // Starts at -1 so the comparison fails if the step never reached the measurement.
    int modalDepthAfterHome = -1;
    runInsideMainMenu([&] {
        // Nested modal showing: the click on Image3 in the main menu is expected to open the
        // alphabet list, and the body presses home on it.
        whileModal(
            list, [&] { ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image3"))); },
            [&] {
                listShown = list->isVisible();
                ProgramHarness::click(button(list, "home_icon"));
                listGoneAfterHome = !list->isVisible();
                menuShownAfterHome = mainMenu()->isVisible();
            });
        // Read after the list's modal showing has returned but while still inside the main menu's
        // showing.
        modalDepthAfterHome = m_program->navigator.modalDepth();
    });
    QVERIFY(listShown);
    QVERIFY(listGoneAfterHome);
    QVERIFY(menuShownAfterHome);
    // The list's modal showing ended; the main menu's own is the one left.
    QCOMPARE(modalDepthAfterHome, 1);
    // The main menu was visible behind the list: showing it again does not re-run its activation.
    QCOMPARE(activated.count(mainMenu()), 1);
    QCOMPARE(activated.count(list), 1);
}

// Exit pressed on the gallery ends the program once with code 0, closes every modal showing and
// runs no close handler.
void TestWindowButtons::exitEndsTheProgram()
{
    ProgramWindow *gallery = m_program->windows().galleryForm;
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    bool galleryShown = false;
    bool returnedFromGallery = false;
    runInsideMainMenu([&] {
        whileModal(
            gallery, [&] { ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image6"))); },
            [&] {
                galleryShown = gallery->isVisible();
                ProgramHarness::click(button(gallery, "exit_icon"));
            });
        // Set only if the gallery's whileModal returned control to the outer step.
        returnedFromGallery = true;
    });
    QVERIFY(galleryShown);
    QVERIFY(returnedFromGallery);
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    // Both the gallery's and the main menu's modal showings have ended.
    QCOMPARE(m_program->navigator.modalDepth(), 0);
    QVERIFY(!gallery->isVisible());
    QVERIFY(!mainMenu()->isVisible());
    // No close handler ran: the main menu's would have closed the connection.
    QVERIFY(m_program->context.connection.isOpen());
    // Ending through exit must not raise any message to the user.
    QVERIFY(m_program->messages.isEmpty());
}

// Forces a 1024x768 primary screen, which the expected rectangles in these tests assume.
GANJINE_TEST_MAIN_ON_SCREEN(TestWindowButtons, QSize(1024, 768))
#include "TestWindowButtons.moc"
