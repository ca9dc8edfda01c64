/*
 * Checks the Navigator's rules for showing program windows: when a window's activation handler
 * runs, how modal showings nest and block, which windows are disabled or refuse a platform close
 * during them, and how ending the program unwinds them. Each test builds CountingWindow instances
 * through make, which registers them with the fresh Navigator that init creates. The windows'
 * handlers bump counters and append to one shared log, so tests can compare the order of
 * activations and closes across windows. Modal showings go through whileModal, whose body runs
 * while the showing is open and must end it. A ten-second watchdog ends the program if a body
 * never does so, and cleanup then fails the test.
 */
#include <functional>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "support/TestMain.h"
#include "support/WhileModal.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"

namespace {

// A small window of the program with one button that closes it the program's way and one
// that ends the program; it counts its activation and close handlers and writes both into
// a shared log.
class CountingWindow : public ProgramWindow
{
public:
    // Built from a 200 by 150 layout of the given name that holds a background and two buttons.
    // The log reference must outlive the window.
    CountingWindow(ProgramContext &context, const QString &name, QStringList &log)
        : ProgramWindow(context, layoutNamed(name), true),
          m_log(log)
    {
        build();
        // The return button closes through the navigator rather than QWidget::close, so the tests
        // see the navigator's close path, which runs the close handler and ends a modal showing.
        connect(picture(QStringLiteral("Image7")), &PictureControl::clicked, this,
                [this] { this->context().navigator->close(this); });
        // The exit button asks the navigator to end the program, which unwinds every modal
        // showing.
        connect(picture(QStringLiteral("Image10")), &PictureControl::clicked, this,
                [this] { this->context().navigator->endProgram(); });
    }

    // Each activation the navigator grants is counted and logged as name:activate, and then
    // onActivate runs if a test has set it.
    void FormActivate() override
    {
        ++activations;
        m_log << objectName() + QStringLiteral(":activate");
        if (onActivate)
            onActivate();
    }
    // Logged as name:close. Hiding a window or ending the program runs no close handler, as the
    // tests' counts show.
    void FormClose() override
    {
        ++closes;
        m_log << objectName() + QStringLiteral(":close");
    }

    // Clicks land at (5, 5), inside either 80 by 25 button.
    void clickClose() { clickButton(QStringLiteral("Image7")); }
    void clickEnd() { clickButton(QStringLiteral("Image10")); }

    int activations = 0;
    int closes = 0;
    std::function<void()> onActivate;

private:
    // Image1 fills the whole window as the background, and the two buttons sit at (10, 10) and
    // (10, 50) without overlapping.
    static WindowLayout layoutNamed(const QString &name)
    {
        WindowLayout layout{name, name, QSize(200, 150), {}};
        layout.controls = {
            ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 200, 150), ControlRole::Background),
            ControlEntry::picture(QStringLiteral("Image7"), QRect(10, 10, 80, 25), ControlRole::Button,
                                  QStringLiteral("بازگشت")),
            ControlEntry::picture(QStringLiteral("Image10"), QRect(10, 50, 80, 25), ControlRole::Button,
                                  QStringLiteral("خروج")),
        };
        return layout;
    }

    void clickButton(const QString &name)
    {
        PictureControl *button = picture(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Refers to the test's log, which outlives every window because cleanup destroys the windows
    // first.
    QStringList &m_log;
};

// Longer than any settling time a platform could be given: the platform's reports of what
// it activated arrive this late when the machine is busy.
constexpr int kBusyMs = 1000;

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openModalRunsActivationOnceAndWaitsForClose();
    void closingAModalChildDoesNotActivateItsOpener();
    void reopenAfterAModalChildRunsActivation();
    void showRunsActivationOnlyForAHiddenWindow();
    void visibleWindowCannotBeOpenedModally();
    void otherWindowsAreDisabledDuringAModalShowing();
    void theUserPickingAnotherWindowActivatesIt();
    void lateActivationOfAnEarlierWindowDoesNotActivateIt();
    void platformPicksAWindowAfterTheActiveOneIsHidden();
    void comingBackFromAnotherProgramDoesNotActivate();
    void platformCloseOfAModalWindowEndsItsShowing();
    void windowUnderAModalShowingRefusesThePlatformClose();
    void closeOfAPlainWindowRunsItsCloseHandler();
    void endProgramEndsNestedShowingsInnermostFirst();

private:
    CountingWindow *make(const QString &name);
    bool whileModal(CountingWindow *window, const std::function<void()> &body);
    // Ends every modal showing if a test's own closing step never ran, so a failure shows as
    // a failure and not as a hang.
    void armWatchdog();

    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<ProgramContext> m_context;
    // Owns the windows that the navigator is given by pointer; clearing it in cleanup destroys
    // them.
    std::vector<std::unique_ptr<CountingWindow>> m_windows;
    QStringList m_log;
    QTimer m_watchdog;
    // Set by the watchdog when it fires, so that cleanup fails a run the watchdog had to rescue.
    bool m_watchdogFired = false;
};

// Each test gets a new Navigator and ProgramContext. The context's navigator pointer is what
// CountingWindow's buttons call through.
void TestNavigator::init()
{
    m_navigator = std::make_unique<Navigator>();
    m_context = std::make_unique<ProgramContext>();
    m_context->navigator = m_navigator.get();
    m_log.clear();
    armWatchdog();
}

void TestNavigator::cleanup()
{
    // Stopped before the check so that it cannot fire during teardown.
    m_watchdog.stop();
    QVERIFY2(!m_watchdogFired, "a modal showing was still open after 10 s");
    // The windows are destroyed while the navigator and the context they were built with still
    // exist.
    m_windows.clear();
    m_navigator.reset();
    m_context.reset();
}

void TestNavigator::armWatchdog()
{
    m_watchdogFired = false;
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(10000);
    m_watchdog.callOnTimeout(this, [this] {
        m_watchdogFired = true;
        // Ending the program unwinds every nested showing, so the blocked whileModal calls return
        // and the test reaches cleanup instead of hanging.
        m_navigator->endProgram();
    });
    m_watchdog.start();
}

CountingWindow *TestNavigator::make(const QString &name)
{
    // The test keeps ownership, and the returned pointer stays valid until cleanup clears
    // m_windows.
    m_windows.push_back(std::make_unique<CountingWindow>(*m_context, name, m_log));
    m_navigator->addWindow(m_windows.back().get());
    return m_windows.back().get();
}

// Opens the window modally and runs body inside its showing.
bool TestNavigator::whileModal(CountingWindow *window, const std::function<void()> &body)
{
    // The open step is openModal, and the result is what ::whileModal reports.
    return ::whileModal(
        *m_navigator, window, [&] { m_navigator->openModal(window); }, body);
}

void TestNavigator::openModalRunsActivationOnceAndWaitsForClose()
{
    CountingWindow *dialog = make(QStringLiteral("dialog"));
    bool returned = false;
    // Starts true, so the check passes only if the body actually runs and finds returned still
    // false.
    bool returnedInside = true;
    bool visibleInside = false;
    int modalDepthInside = 0;
    const bool opened = ::whileModal(
        *m_navigator, dialog,
        [&] {
            // openModal blocks until the dialog's showing ends, so returned is set only after the
            // body's close.
            m_navigator->openModal(dialog);
            returned = true;
        },
        [&] {
            returnedInside = returned;
            visibleInside = dialog->isVisible();
            modalDepthInside = m_navigator->modalDepth();
            dialog->clickClose();
        });

    QVERIFY(opened);
    QVERIFY(!returnedInside);
    QVERIFY(returned);
    QVERIFY(visibleInside);
    QCOMPARE(modalDepthInside, 1);
    QCOMPARE(m_log, QStringList({QStringLiteral("dialog:activate"), QStringLiteral("dialog:close")}));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_navigator->modalDepth(), 0);
}

void TestNavigator::closingAModalChildDoesNotActivateItsOpener()
{
    CountingWindow *opener = make(QStringLiteral("opener"));
    CountingWindow *child = make(QStringLiteral("child"));
    bool openerActiveAgain = false;
    int openerActivationsAfterChild = -1;
    bool openerEnabledAfterChild = false;
    whileModal(opener, [&] {
        // The child's showing opens and closes inside the opener's, and the opener is disabled
        // while it lasts.
        whileModal(child, [&] { child->clickClose(); });
        // The platform hands the activation back to the opener: that is not the user
        // picking it.
        openerActiveAgain = QTest::qWaitForWindowActive(opener);
        openerActivationsAfterChild = opener->activations;
        openerEnabledAfterChild = opener->isEnabled();
        opener->clickClose();
    });

    QVERIFY(openerActiveAgain);
    // The opener was activated only once, at its own opening, even though it became active again
    // after the child closed.
    QCOMPARE(openerActivationsAfterChild, 1);
    QVERIFY(openerEnabledAfterChild);
    QCOMPARE(child->activations, 1);
    QCOMPARE(m_log,
             QStringList({QStringLiteral("opener:activate"), QStringLiteral("child:activate"),
                          QStringLiteral("child:close"), QStringLiteral("opener:close")}));
}

void TestNavigator::reopenAfterAModalChildRunsActivation()
{
    CountingWindow *browser = make(QStringLiteral("browser"));
    CountingWindow *viewer = make(QStringLiteral("viewer"));
    m_navigator->show(browser);
    QCOMPARE(browser->activations, 1);

    // The viewer's back button: close the viewer, then reopen the browser.
    whileModal(viewer, [&] {
        viewer->clickClose();
        // reopen runs the activation handler again for a window that is already shown, which gives
        // the second count.
        m_navigator->reopen(browser);
    });
    QCOMPARE(browser->activations, 2);
    QVERIFY(browser->isVisible());
    QVERIFY(browser->isEnabled());
    // The platform carries out the activation the reopening asked for, late on a busy machine.
    QTest::qSleep(kBusyMs);
    QVERIFY(QTest::qWaitForWindowActive(browser));
    // The late report does not add a third activation.
    QCOMPARE(browser->activations, 2);
}

void TestNavigator::showRunsActivationOnlyForAHiddenWindow()
{
    CountingWindow *search = make(QStringLiteral("search"));
    m_navigator->show(search);
    QCOMPARE(search->activations, 1);
    QVERIFY(search->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(search));

    // Showing an already visible window neither runs its activation nor lets the platform's report
    // count as one.
    m_navigator->show(search);
    QCOMPARE(search->activations, 1);
    QVERIFY(QTest::qWaitForWindowActive(search));
    QCOMPARE(search->activations, 1);

    m_navigator->reopen(search);
    QCOMPARE(search->activations, 2);

    // Hiding runs no close handler, and showing the hidden window afterwards activates it a third
    // time.
    m_navigator->hide(search);
    QVERIFY(!search->isVisible());
    QCOMPARE(search->closes, 0);
    m_navigator->show(search);
    QCOMPARE(search->activations, 3);
}

void TestNavigator::visibleWindowCannotBeOpenedModally()
{
#ifndef QT_NO_DEBUG
    QSKIP("asking for a visible window is an assertion in a debug build");
#endif
    CountingWindow *list = make(QStringLiteral("list"));
    CountingWindow *other = make(QStringLiteral("other"));
    m_navigator->show(list);
    m_navigator->show(other);
    // Returns at once: no nested showing to end, nothing disabled, no activation.
    m_navigator->openModal(list);
    QCOMPARE(list->activations, 1);
    QCOMPARE(m_navigator->modalDepth(), 0);
    QVERIFY(other->isEnabled());
    QVERIFY(list->isEnabled());
}

void TestNavigator::otherWindowsAreDisabledDuringAModalShowing()
{
    CountingWindow *menu = make(QStringLiteral("menu"));
    CountingWindow *search = make(QStringLiteral("search"));
    // Shown and then disabled by the test, so the navigator must restore each window's own enabled
    // state rather than enable every window.
    CountingWindow *alreadyDisabled = make(QStringLiteral("disabled"));
    // Never shown, so it stays enabled during the showing.
    CountingWindow *hidden = make(QStringLiteral("hidden"));
    CountingWindow *reader = make(QStringLiteral("reader"));
    m_navigator->show(menu);
    m_navigator->show(search);
    m_navigator->show(alreadyDisabled);
    alreadyDisabled->setEnabled(false);

    struct Seen
    {
        bool menu, search, hidden, reader;
    } inside{};
    whileModal(reader, [&] {
        inside = {menu->isEnabled(), search->isEnabled(), hidden->isEnabled(), reader->isEnabled()};
        reader->clickClose();
    });

    // Visible windows other than the modal one are disabled inside the showing and enabled again
    // once it ends.
    QVERIFY(!inside.menu);
    QVERIFY(!inside.search);
    QVERIFY(inside.reader);
    QVERIFY(inside.hidden);
    QVERIFY(menu->isEnabled());
    QVERIFY(search->isEnabled());
    // It was not enabled when the reader opened, so closing the reader leaves it so.
    QVERIFY(!alreadyDisabled->isEnabled());
    QVERIFY(hidden->isEnabled());
    QVERIFY(!hidden->isVisible());
}

void TestNavigator::theUserPickingAnotherWindowActivatesIt()
{
    CountingWindow *list = make(QStringLiteral("list"));
    CountingWindow *browser = make(QStringLiteral("browser"));
    m_navigator->show(list);
    m_navigator->show(browser);
    QVERIFY(QTest::qWaitForWindowActive(browser));
    QCOMPARE(list->activations, 1);
    QCOMPARE(browser->activations, 1);

    // The user clicks the list, which lies behind the browser.
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));
    // The user's pick of a window behind the active one runs its activation, and the other
    // window's count stays the same.
    QCOMPARE(list->activations, 2);
    QCOMPARE(browser->activations, 1);

    // And back to the browser.
    browser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(browser));
    QCOMPARE(browser->activations, 2);
    QCOMPARE(list->activations, 2);
}

// The program shows the list and then the browser; on a busy machine the platform reports
// the list active only after any settling time, before it reports the browser.
void TestNavigator::lateActivationOfAnEarlierWindowDoesNotActivateIt()
{
    CountingWindow *list = make(QStringLiteral("list"));
    CountingWindow *browser = make(QStringLiteral("browser"));
    m_navigator->show(list);
    m_navigator->show(browser);
    // The sleep holds both platform reports, so they arrive together, the list's before the
    // browser's.
    QTest::qSleep(kBusyMs);
    // The browser's report comes after the list's: once it is in, the list's has been seen.
    QVERIFY(QTest::qWaitForWindowActive(browser));
    QCOMPARE(list->activations, 1);
    QCOMPARE(browser->activations, 1);

    // The user's pick afterwards still counts.
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));
    QCOMPARE(list->activations, 2);
}

// The program hides the window it made active and names no other, as a viewer's home button
// does; the platform then activates a window of its choosing, late on a busy machine.
void TestNavigator::platformPicksAWindowAfterTheActiveOneIsHidden()
{
    CountingWindow *menu = make(QStringLiteral("menu"));
    CountingWindow *search = make(QStringLiteral("search"));
    CountingWindow *browser = make(QStringLiteral("browser"));
    m_navigator->show(menu);
    m_navigator->show(browser);
    m_navigator->show(search);
    QVERIFY(QTest::qWaitForWindowActive(search));
    // Hiding the active window leaves no window named as active, and the sleep lets the platform's
    // choice arrive late.
    m_navigator->hide(search);
    QTest::qSleep(kBusyMs);
    // This activation stands for the platform's own choice after the hide, and it does not run the
    // menu's handler again.
    menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menu));
    QCOMPARE(menu->activations, 1);

    // From then on the menu is the active window, and the user picking another one counts.
    browser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(browser));
    // The browser's count goes from 1, at its show, to 2 for the user's pick.
    QCOMPARE(browser->activations, 2);
    QCOMPARE(menu->activations, 1);
}

void TestNavigator::comingBackFromAnotherProgramDoesNotActivate()
{
    CountingWindow *browser = make(QStringLiteral("browser"));
    m_navigator->show(browser);
    QVERIFY(QTest::qWaitForWindowActive(browser));

    // A plain QWidget not registered with the navigator stands in for a window of another program.
    QWidget otherProgram;
    otherProgram.resize(100, 100);
    otherProgram.show();
    otherProgram.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otherProgram));
    QVERIFY(!browser->isActiveWindow());

    browser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(browser));
    // Coming back to the browser from outside the program's windows does not run its activation,
    // so the count stays at 1.
    QCOMPARE(browser->activations, 1);
}

void TestNavigator::platformCloseOfAModalWindowEndsItsShowing()
{
    CountingWindow *viewer = make(QStringLiteral("viewer"));
    // QWindow::close is the platform's close. For the modal window it runs the close handler and
    // ends the showing, which lets whileModal return.
    whileModal(viewer, [&] { viewer->windowHandle()->close(); });
    QCOMPARE(m_log, QStringList({QStringLiteral("viewer:activate"), QStringLiteral("viewer:close")}));
    QVERIFY(!viewer->isVisible());
    QCOMPARE(m_navigator->modalDepth(), 0);
}

void TestNavigator::windowUnderAModalShowingRefusesThePlatformClose()
{
    CountingWindow *menu = make(QStringLiteral("menu"));
    CountingWindow *list = make(QStringLiteral("list"));
    CountingWindow *search = make(QStringLiteral("search"));
    struct Seen
    {
        bool menuShown, menuModal, searchShown, listModal;
    } afterClose{};
    bool enabledOpenerShown = false;
    whileModal(menu, [&] {
        // The search window is shown inside the menu's showing, so the list's showing then
        // disables it.
        m_navigator->show(search);
        whileModal(list, [&] {
            // The menu lies under the list's showing, the search window was disabled by it.
            menu->windowHandle()->close();
            search->windowHandle()->close();
            afterClose = {menu->isVisible(), m_navigator->isModal(menu), search->isVisible(),
                          m_navigator->isModal(list)};
            // Even enabled, a window opened modally before the innermost one stays.
            menu->setEnabled(true);
            menu->windowHandle()->close();
            enabledOpenerShown = menu->isVisible();
            // Disabled again so that the menu is back in the state the list's showing gave it.
            menu->setEnabled(false);
            // A platform close of the innermost modal window is accepted and ends the list's
            // showing.
            list->windowHandle()->close();
        });
        menu->clickClose();
    });

    QVERIFY(afterClose.menuShown);
    QVERIFY(afterClose.menuModal);
    QVERIFY(afterClose.searchShown);
    QVERIFY(afterClose.listModal);
    QVERIFY(enabledOpenerShown);
    // Each modal window ran one close, from the end of its own showing, and the refused closes ran
    // none.
    QCOMPARE(menu->closes, 1);
    QCOMPARE(list->closes, 1);
    QCOMPARE(search->closes, 0);
    QCOMPARE(m_navigator->modalDepth(), 0);
}

void TestNavigator::closeOfAPlainWindowRunsItsCloseHandler()
{
    CountingWindow *search = make(QStringLiteral("search"));
    m_navigator->show(search);
    search->clickClose();
    QCOMPARE(m_log, QStringList({QStringLiteral("search:activate"), QStringLiteral("search:close")}));
    QVERIFY(!search->isVisible());
}

void TestNavigator::endProgramEndsNestedShowingsInnermostFirst()
{
    CountingWindow *menu = make(QStringLiteral("menu"));
    CountingWindow *gallery = make(QStringLiteral("gallery"));
    CountingWindow *viewer = make(QStringLiteral("viewer"));
    CountingWindow *search = make(QStringLiteral("search"));
    m_navigator->show(search);
    // The spy is set before the nested showings so that it catches the single programEnded
    // emission.
    QSignalSpy ended(m_navigator.get(), &Navigator::programEnded);

    int depthAtEnd = 0;
    whileModal(menu, [&] {
        whileModal(gallery, [&] {
            whileModal(viewer, [&] {
                depthAtEnd = m_navigator->modalDepth();
                // endProgram does not stop the body: the next line still runs, and each showing
                // then returns innermost first, as the log order proves.
                viewer->clickEnd();
                m_log << QStringLiteral("after end");
            });
            m_log << QStringLiteral("after viewer");
        });
        m_log << QStringLiteral("after gallery");
    });
    m_log << QStringLiteral("after menu");

    QCOMPARE(depthAtEnd, 3);
    QCOMPARE(
        m_log,
        QStringList({QStringLiteral("search:activate"), QStringLiteral("menu:activate"),
                     QStringLiteral("gallery:activate"), QStringLiteral("viewer:activate"), QStringLiteral("after end"),
                     QStringLiteral("after viewer"), QStringLiteral("after gallery"), QStringLiteral("after menu")}));
    QVERIFY(m_navigator->isEnding());
    QCOMPARE(ended.count(), 1);
    // programEnded carries one argument, which is 0 here.
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    QCOMPARE(m_navigator->modalDepth(), 0);
    QVERIFY(!menu->isVisible());
    QVERIFY(!gallery->isVisible());
    QVERIFY(!viewer->isVisible());
    // Ending the program hides the modal windows without running any close handler.
    for (const auto &window : m_windows)
        QCOMPARE(window->closes, 0);
}

GANJINE_TEST_MAIN_ON_SCREEN(TestNavigator, QSize(1024, 768))
#include "TestNavigator.moc"
