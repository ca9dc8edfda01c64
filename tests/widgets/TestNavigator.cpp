#include <functional>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "LibraryError.h"
#include "Navigator.h"
#include "PictureControl.h"
#include "ProgramContext.h"
#include "ProgramWindow.h"
#include "TestMain.h"

namespace {

// A small window of the program with one button that closes it the program's way and one
// that ends the program; it counts its activation and close handlers and writes both into
// a shared log.
class CountingWindow : public ProgramWindow
{
public:
    CountingWindow(ProgramContext &context, const QString &name, QStringList &log)
        : ProgramWindow(context, layoutNamed(name), true), m_log(log)
    {
        build();
        connect(picture(QStringLiteral("Image7")), &PictureControl::clicked, this,
                [this] { this->context().navigator->close(this); });
        connect(picture(QStringLiteral("Image10")), &PictureControl::clicked, this,
                [this] { this->context().navigator->endProgram(); });
    }

    void FormActivate() override
    {
        ++activations;
        m_log << objectName() + QStringLiteral(":activate");
        if (onActivate)
            onActivate();
    }
    void FormClose() override
    {
        ++closes;
        m_log << objectName() + QStringLiteral(":close");
    }

    void clickClose() { clickButton(QStringLiteral("Image7")); }
    void clickEnd() { clickButton(QStringLiteral("Image10")); }

    int activations = 0;
    int closes = 0;
    std::function<void()> onActivate;

private:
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

    QStringList &m_log;
};

// Runs step from the event loop once the modal showing the caller starts next has begun.
void later(std::function<void()> step, int delayMs = 0)
{
    QTimer::singleShot(delayMs, std::move(step));
}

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
    void comingBackFromAnotherProgramDoesNotActivate();
    void platformCloseOfAModalWindowEndsItsShowing();
    void closeOfAPlainWindowRunsItsCloseHandler();
    void endProgramEndsNestedShowingsInnermostFirst();

private:
    CountingWindow *make(const QString &name);
    void waitOutPlatformActivation();
    // Ends every modal showing if a test's own closing step never ran, so a failure shows as
    // a failure and not as a hang.
    void armWatchdog();

    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<ProgramContext> m_context;
    std::vector<std::unique_ptr<CountingWindow>> m_windows;
    QStringList m_log;
    QTimer m_watchdog;
    bool m_watchdogFired = false;
    int m_depthAtEnd = 0;
};

void TestNavigator::init()
{
    m_navigator = std::make_unique<Navigator>();
    m_context = std::make_unique<ProgramContext>();
    m_context->navigator = m_navigator.get();
    m_log.clear();
    m_depthAtEnd = 0;
    armWatchdog();
}

void TestNavigator::cleanup()
{
    m_watchdog.stop();
    QVERIFY2(!m_watchdogFired, "a modal showing was still open after 10 s");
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
        m_navigator->endProgram();
    });
    m_watchdog.start();
}

CountingWindow *TestNavigator::make(const QString &name)
{
    m_windows.push_back(std::make_unique<CountingWindow>(*m_context, name, m_log));
    m_navigator->addWindow(m_windows.back().get());
    return m_windows.back().get();
}

void TestNavigator::waitOutPlatformActivation()
{
    // Lets the platform deliver the activation it makes after a window is hidden or shown,
    // and lets the navigator's settling time after a hide run out.
    QTest::qWait(600);
}

void TestNavigator::openModalRunsActivationOnceAndWaitsForClose()
{
    CountingWindow *dialog = make(QStringLiteral("dialog"));
    bool returned = false;
    bool visibleInside = false;
    int modalDepthInside = 0;
    later([&] {
        visibleInside = dialog->isVisible();
        modalDepthInside = m_navigator->modalDepth();
        dialog->clickClose();
    }, 100);
    m_navigator->openModal(dialog);
    returned = true;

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
    int openerActivationsAfterChild = -1;
    bool openerEnabledAfterChild = false;
    opener->onActivate = [&] {
        later([&] {
            later([&] { child->clickClose(); }, 50);
            m_navigator->openModal(child);
            waitOutPlatformActivation();
            openerActivationsAfterChild = opener->activations;
            openerEnabledAfterChild = opener->isEnabled();
            opener->clickClose();
        });
    };
    m_navigator->openModal(opener);

    QCOMPARE(openerActivationsAfterChild, 1);
    QVERIFY(openerEnabledAfterChild);
    QCOMPARE(child->activations, 1);
    QCOMPARE(m_log, QStringList({QStringLiteral("opener:activate"), QStringLiteral("child:activate"),
                                 QStringLiteral("child:close"), QStringLiteral("opener:close")}));
}

void TestNavigator::reopenAfterAModalChildRunsActivation()
{
    CountingWindow *browser = make(QStringLiteral("browser"));
    CountingWindow *viewer = make(QStringLiteral("viewer"));
    m_navigator->show(browser);
    QCOMPARE(browser->activations, 1);

    // The viewer's back button: close the viewer, then reopen the browser.
    later([&] {
        viewer->clickClose();
        m_navigator->reopen(browser);
    }, 50);
    m_navigator->openModal(viewer);
    QCOMPARE(browser->activations, 2);
    QVERIFY(browser->isVisible());
    QVERIFY(browser->isEnabled());
    waitOutPlatformActivation();
    QCOMPARE(browser->activations, 2);
}

void TestNavigator::showRunsActivationOnlyForAHiddenWindow()
{
    CountingWindow *search = make(QStringLiteral("search"));
    m_navigator->show(search);
    QCOMPARE(search->activations, 1);
    QVERIFY(search->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(search));

    m_navigator->show(search);
    QCOMPARE(search->activations, 1);
    waitOutPlatformActivation();
    QCOMPARE(search->activations, 1);

    m_navigator->reopen(search);
    QCOMPARE(search->activations, 2);

    m_navigator->hide(search);
    QVERIFY(!search->isVisible());
    QCOMPARE(search->closes, 0);
    m_navigator->show(search);
    QCOMPARE(search->activations, 3);
}

void TestNavigator::visibleWindowCannotBeOpenedModally()
{
    CountingWindow *list = make(QStringLiteral("list"));
    CountingWindow *other = make(QStringLiteral("other"));
    m_navigator->show(list);
    m_navigator->show(other);
    QString message;
    try {
        m_navigator->openModal(list);
    } catch (const LibraryError &failure) {
        message = failure.message();
    }
    QCOMPARE(message, QStringLiteral("Cannot make a visible window modal"));
    QCOMPARE(list->activations, 1);
    QCOMPARE(m_navigator->modalDepth(), 0);
    QVERIFY(other->isEnabled());
    QVERIFY(list->isEnabled());
}

void TestNavigator::otherWindowsAreDisabledDuringAModalShowing()
{
    CountingWindow *menu = make(QStringLiteral("menu"));
    CountingWindow *search = make(QStringLiteral("search"));
    CountingWindow *alreadyDisabled = make(QStringLiteral("disabled"));
    CountingWindow *hidden = make(QStringLiteral("hidden"));
    CountingWindow *reader = make(QStringLiteral("reader"));
    m_navigator->show(menu);
    m_navigator->show(search);
    m_navigator->show(alreadyDisabled);
    alreadyDisabled->setEnabled(false);

    struct Seen { bool menu, search, hidden, reader; } inside{};
    later([&] {
        inside = {menu->isEnabled(), search->isEnabled(), hidden->isEnabled(), reader->isEnabled()};
        reader->clickClose();
    }, 50);
    m_navigator->openModal(reader);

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
    waitOutPlatformActivation();
    QCOMPARE(list->activations, 1);
    QCOMPARE(browser->activations, 1);

    // The user clicks the list, which lies behind the browser.
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));
    QTRY_COMPARE(list->activations, 2);
    QCOMPARE(browser->activations, 1);

    // And back to the browser.
    browser->activateWindow();
    QTRY_COMPARE(browser->activations, 2);
    QCOMPARE(list->activations, 2);
}

void TestNavigator::comingBackFromAnotherProgramDoesNotActivate()
{
    CountingWindow *browser = make(QStringLiteral("browser"));
    m_navigator->show(browser);
    QVERIFY(QTest::qWaitForWindowActive(browser));
    waitOutPlatformActivation();

    QWidget otherProgram;
    otherProgram.resize(100, 100);
    otherProgram.show();
    otherProgram.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otherProgram));
    QVERIFY(!browser->isActiveWindow());

    browser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(browser));
    QTest::qWait(100);
    QCOMPARE(browser->activations, 1);
}

void TestNavigator::platformCloseOfAModalWindowEndsItsShowing()
{
    CountingWindow *viewer = make(QStringLiteral("viewer"));
    later([&] { viewer->close(); }, 50);
    m_navigator->openModal(viewer);
    QCOMPARE(m_log, QStringList({QStringLiteral("viewer:activate"), QStringLiteral("viewer:close")}));
    QVERIFY(!viewer->isVisible());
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
    QSignalSpy ended(m_navigator.get(), &Navigator::programEnded);

    menu->onActivate = [&] {
        later([&] {
            m_navigator->openModal(gallery);
            m_log << QStringLiteral("after gallery");
        });
    };
    gallery->onActivate = [&] {
        later([&] {
            m_navigator->openModal(viewer);
            m_log << QStringLiteral("after viewer");
        });
    };
    viewer->onActivate = [&] {
        later([&] {
            m_depthAtEnd = m_navigator->modalDepth();
            viewer->clickEnd();
            m_log << QStringLiteral("after end");
        });
    };
    m_navigator->openModal(menu);
    m_log << QStringLiteral("after menu");

    QCOMPARE(m_depthAtEnd, 3);
    QCOMPARE(m_log, QStringList({QStringLiteral("search:activate"), QStringLiteral("menu:activate"),
                                 QStringLiteral("gallery:activate"), QStringLiteral("viewer:activate"),
                                 QStringLiteral("after end"), QStringLiteral("after viewer"),
                                 QStringLiteral("after gallery"), QStringLiteral("after menu")}));
    QVERIFY(m_navigator->isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    QCOMPARE(m_navigator->modalDepth(), 0);
    QVERIFY(!menu->isVisible());
    QVERIFY(!gallery->isVisible());
    QVERIFY(!viewer->isVisible());
    for (const auto &window : m_windows)
        QCOMPARE(window->closes, 0);
}

GANJINE_TEST_MAIN_ON_SCREEN(TestNavigator, QSize(1024, 768))
#include "TestNavigator.moc"
