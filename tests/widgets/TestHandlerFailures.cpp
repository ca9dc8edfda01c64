#include <stdexcept>

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "store/LibraryError.h"
#include "widgets/HoldRepeater.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"

using namespace Qt::StringLiterals;

namespace {

// Where a person sets a handler off.
enum class Route { None, Click, HoldStep, Key, Close, Activation };
enum class Thrown { LibraryFailure, StandardFailure, Other };

// A window whose handlers fail, on the route the test names, with what the test throws. Every
// handler that runs is counted, failing or not.
class FailingWindow : public ProgramWindow
{
public:
    explicit FailingWindow(ProgramContext &context)
        : ProgramWindow(context, layout(), true)
    {
        build();
        onClick("Image5", &FailingWindow::Image5Click);
        onHold("Image8", HoldTimers::ListNext, &FailingWindow::ListBox1Next);
        setKeyPreview(true);
    }

    void failOn(Route route, Thrown thrown, const QString &message)
    {
        m_route = route;
        m_thrown = thrown;
        m_message = message;
    }

    void Image5Click() { handle(Route::Click); }
    // The first step comes with the press itself; the second is the repeat timer's.
    void ListBox1Next() { handle(++steps == 2 ? Route::HoldStep : Route::None); }
    bool FormKeyDown(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_F5)
            return false;
        handle(Route::Key);
        return true;
    }
    void FormActivate() override { handle(Route::Activation); }
    void FormClose() override { handle(Route::Close); }

    int clicks = 0;
    int steps = 0;

private:
    static WindowLayout layout()
    {
        WindowLayout layout{u"failingForm"_s, u"failingForm"_s, QSize(200, 150), {}};
        layout.controls = {
            ControlEntry::picture(u"Image1"_s, QRect(0, 0, 200, 150), ControlRole::Background),
            ControlEntry::picture(u"Image5"_s, QRect(10, 10, 80, 25), ControlRole::Button, u"نمایش"_s),
            ControlEntry::arrow(u"Image8"_s, QPoint(10, 60), false),
        };
        return layout;
    }

    void handle(Route route)
    {
        if (route == Route::Click)
            ++clicks;
        if (route != m_route || route == Route::None)
            return;
        switch (m_thrown) {
        case Thrown::LibraryFailure:
            throw LibraryError(m_message);
        case Thrown::StandardFailure:
            throw std::out_of_range(m_message.toStdString());
        case Thrown::Other:
            throw 42;
        }
    }

    Route m_route = Route::None;
    Thrown m_thrown = Thrown::Other;
    QString m_message;
};

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Thrown)

// A failure thrown in a window's handler stops at the handler's edge, whichever way the handler
// was set off: the error handler is told its message once, and the program goes on. The test's
// application is Qt's own, with no net of the program's under the handlers.
class TestHandlerFailures : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void failureReachesTheErrorHandlerAndTheProgramGoesOn_data();
    void failureReachesTheErrorHandlerAndTheProgramGoesOn();
    void withoutAnErrorHandlerTheFailureStillStopsAtTheEdge();

private:
    void click(PictureControl *button);

    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<FailingWindow> m_window;
    QStringList m_reported;
};

void TestHandlerFailures::init()
{
    m_navigator = std::make_unique<Navigator>();
    m_context = std::make_unique<ProgramContext>();
    m_context->navigator = m_navigator.get();
    m_context->failureHandler = [this](const QString &message) { m_reported.append(message); };
    m_window = std::make_unique<FailingWindow>(*m_context);
    m_navigator->addWindow(m_window.get());
    m_reported.clear();
}

void TestHandlerFailures::cleanup()
{
    m_window.reset();
    m_context.reset();
    m_navigator.reset();
}

void TestHandlerFailures::click(PictureControl *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

void TestHandlerFailures::failureReachesTheErrorHandlerAndTheProgramGoesOn_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("message");

    const struct
    {
        const char *name;
        Route route;
    } routes[] = {
        {"click", Route::Click}, {"hold step", Route::HoldStep},    {"key", Route::Key},
        {"close", Route::Close}, {"activation", Route::Activation},
    };
    for (const auto &[name, route] : routes) {
        QTest::addRow("%s, library failure", name) << route << Thrown::LibraryFailure << u"no such table: book_info"_s;
        QTest::addRow("%s, standard failure", name) << route << Thrown::StandardFailure << u"list index out of range"_s;
        QTest::addRow("%s, anything else", name) << route << Thrown::Other << u"Unknown failure in failingForm"_s;
    }
}

void TestHandlerFailures::failureReachesTheErrorHandlerAndTheProgramGoesOn()
{
    QFETCH(Route, route);
    QFETCH(Thrown, thrown);
    QFETCH(QString, message);
    FailingWindow &window = *m_window;
    window.failOn(route, thrown, message);

    m_navigator->show(&window);
    switch (route) {
    case Route::Click:
        click(window.picture(u"Image5"_s));
        QCOMPARE(window.clicks, 1);
        break;
    case Route::HoldStep: {
        PictureControl *arrow = window.picture(u"Image8"_s);
        QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_VERIFY_WITH_TIMEOUT(!m_reported.isEmpty(), HoldRepeater::WaitMs + 10000);
        // The repeat goes on after the failed step until the arrow is let go.
        QTRY_VERIFY_WITH_TIMEOUT(window.steps >= 4, 10000);
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(8, 8));
        break;
    }
    case Route::Key:
        QTest::keyClick(window.picture(u"Image5"_s), Qt::Key_F5);
        break;
    case Route::Close:
        window.close();
        // The window went the program's way even though its close handler failed.
        QVERIFY(!window.isVisible());
        break;
    case Route::Activation:
    case Route::None:
        break;
    }
    QCOMPARE(m_reported, QStringList{message});

    // The event loop runs on, and the window answers the next click.
    window.failOn(Route::None, thrown, message);
    bool loopRan = false;
    QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
    QTRY_VERIFY(loopRan);
    m_navigator->show(&window);
    const int clicksBefore = window.clicks;
    click(window.picture(u"Image5"_s));
    QCOMPARE(window.clicks, clicksBefore + 1);
    QCOMPARE(m_reported, QStringList{message});
}

// Before the backdrop installs the error handler, a failure is written to the console and
// goes no further either.
void TestHandlerFailures::withoutAnErrorHandlerTheFailureStillStopsAtTheEdge()
{
    m_context->failureHandler = {};
    m_window->failOn(Route::Click, Thrown::Other, {});
    m_navigator->show(m_window.get());
    for (int click = 1; click <= 2; ++click) {
        QTest::ignoreMessage(QtWarningMsg, "Unknown failure in failingForm");
        this->click(m_window->picture(u"Image5"_s));
        QCOMPARE(m_window->clicks, click);
    }
    QVERIFY(m_reported.isEmpty());
}

QTEST_MAIN(TestHandlerFailures)
#include "TestHandlerFailures.moc"
