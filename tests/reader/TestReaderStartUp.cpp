/*
 * Runs the whole program on a tiny library with HOME pointed inside a plain file, so nothing can
 * ever be created under the home folder. main sets up that environment before the application
 * object exists. QTest then runs the three slots in their declared order in one process, and
 * mainMenuStartsNoWebEngine relies on being first: it counts web engine helper processes, which
 * any page shown earlier would have started. Each case writes its library and builds a
 * ProgramHarness in start; init gives a fresh temporary folder, and cleanup drops the harness
 * before the folder. evaluate runs script in the reader's page view and waits for the answer,
 * which comes back asynchronously.
 */
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "pages/PageView.h"
#include "shell/GanjineApplication.h"
#include "shell/Viewer.h"
#include "support/ProgramHarness.h"
#include "support/TinyLibrary.h"
#include "widgets/Messages.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"

using namespace Qt::StringLiterals;

namespace {

// The web engine's helper processes started by this process.
int webEngineProcesses()
{
    int count = 0;
    // Compared as text with the parent-pid field of each process's stat line.
    const QString self = QString::number(getpid());
    // Every directory of /proc is tried; entries with no readable stat file, such as non-process
    // folders or processes that ended meanwhile, are dropped by the open check.
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, the parent follows its ")".
        const QString line = QString::fromLocal8Bit(stat.readAll());
        // The last ")" rather than the first, so a name that holds ")" still splits right: in "123
        // (a) b) S 456 ..." close is 9, the name is "a) b", and the rest starts at "S".
        const qsizetype close = line.lastIndexOf(u')');
        const QString name = line.mid(line.indexOf(u'(') + 1, close - line.indexOf(u'(') - 1);
        // close + 2 skips the ")" and its following space, so rest[0] is the state and rest[1] the
        // parent pid; "S 456" gives parent "456".
        const QStringList rest = line.mid(close + 2).split(u' ');
        // Only direct children count, and only those whose name begins with QtWebEngine; a
        // helper's own children are not counted.
        if (rest.size() > 1 && rest.at(1) == self && name.startsWith(u"QtWebEngine"_s))
            ++count;
    }
    // Zero means no helper has been started by this process yet.
    return count;
}

} // namespace

// The program as a user starts it, on a machine whose home folder cannot be written. The
// cases run in order in one process: the first must see the process before any page is shown.
class TestReaderStartUp : public QObject
{
    Q_OBJECT

private slots:
    // Each case gets a new folder, so no library or file carries over from the case before.
    void init();
    void cleanup();

    void mainMenuStartsNoWebEngine();
    void viewerStartsWithoutAWritableHome();
    void readerStylesPagesWithoutAWritableHome();

private:
    void start();
    ProgramWindow *reader() const { return m_program->windows().pageForm2; }
    QVariant evaluate(const QString &script) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramHarness> m_program;
};

// Fails the case at once when no temporary folder could be made, before any library is written.
void TestReaderStartUp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReaderStartUp::cleanup()
{
    // The harness goes first because it was built on the folder's path; the folder is deleted only
    // after the harness is gone.
    m_program.reset();
    m_dir.reset();
}

// Writes a one-book library with a page styled by class7, style 7 and the blank page, then builds
// the program's windows on it. A message raised while creating the windows fails the case.
void TestReaderStartUp::start()
{
    {
        // The inner scope ends the TinyLibrary, so its destructor has run before the harness opens
        // the same folder.
        TinyLibrary library(m_dir->path());
        library.book(1, u"گلستان"_s)
            .page(11, 1, u"باب اول"_s, u"<p class=\"class7\" id=\"styled\">در سیرت پادشاهان</p>"_s, 1)
            .style(7, u"رنگی"_s, u"color:rgb(1, 2, 3)"_s)
            .writeFile(u"blank.html"_s,
                       "<html><head><meta charset=\"utf-8\">"
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"c:/iframe.css\">"
                       "</head><body><hr id=\"blank\"></body></html>");
    }
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    m_program->createWindows();
    QVERIFY(m_program->messages.isEmpty());
}

// The answer arrives through a callback after evaluate returns, so it is stored in a shared
// optional that the lambda keeps alive even if the wait gives up. The event loop spins for up to
// 10 s; on timeout the result is the text "<no answer>", which matches none of the expected
// values.
QVariant TestReaderStartUp::evaluate(const QString &script) const
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    reader()->findChild<PageView *>(u"WebBrowser1"_s)->evaluate(script, [answer](const QVariant &value) {
        *answer = value;
    });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        return u"<no answer>"_s;
    return **answer;
}

void TestReaderStartUp::mainMenuStartsNoWebEngine()
{
    start();
    // These defaults show whether the modal callback ever ran: a count left at -1 fails its
    // compare.
    bool menuShown = false;
    int viewsWithMenu = -1;
    int processesWithMenu = -1;
    // whileModal shows the zero form and waits for the main menu to become modal. The callback
    // then counts web views in every top-level window and this process's helpers, and clicks
    // Image10 so the menu ends.
    m_program->whileModal(
        m_program->windows().mainForm, [&] { m_program->navigator.show(m_program->windows().zeroForm); },
        [&] {
            menuShown = true;
            viewsWithMenu = 0;
            // Every top-level window is searched, not only the menu, so a view created by any
            // window would count.
            for (QWidget *window : QApplication::topLevelWidgets())
                viewsWithMenu += int(window->findChildren<QWebEngineView *>().size());
            processesWithMenu = webEngineProcesses();
            ProgramHarness::click(m_program->windows().mainForm->picture(u"Image10"_s));
        });
    QVERIFY(menuShown);
    QCOMPARE(processesWithMenu, 0);
    QCOMPARE(viewsWithMenu, 0);
    QVERIFY(m_program->messages.isEmpty());

    // The reader's first showing starts it. (One program at a time: the harness sets the
    // current directory and the message answerer, and its end puts them back.)
    m_program.reset();
    // A new harness on the same library: the one used for the menu is gone first, as the note
    // above requires.
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    m_program->createWindows();
    // Book 1 is the only book start wrote, so the reader has a page to show.
    m_program->context.nav.currentBookId = u"1"_s;
    m_program->navigator.show(reader());
    QVERIFY(reader()->findChild<QWebEngineView *>());
    // Helpers start asynchronously, so this check retries for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(webEngineProcesses() > 0, 30000);
}

void TestReaderStartUp::viewerStartsWithoutAWritableHome()
{
    // The program's own start, on the library of the current directory, ended from its menu.
    start();
    // The harness is dropped so that runViewerOn builds the program itself, on the library in the
    // current directory.
    m_program.reset();
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QStringList messages;
    // Each message is recorded and answered with true, so no dialog waits for a user.
    Messages::setAnswerer([&messages](const Messages::Shown &shown) {
        messages.append(shown.text);
        return true;
    });
    bool menuShown = false;
    QTimer look;
    // Polled every 20 ms from inside runViewerOn's event loop. Once the visible main menu is
    // found, the timer stops and Image10 is clicked so the run ends.
    connect(&look, &QTimer::timeout, this, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<ProgramWindow *>(window);
            if (menu && menu->objectName() == u"mainForm" && menu->isVisible()) {
                look.stop();
                menuShown = true;
                ProgramHarness::click(menu->picture(u"Image10"_s));
            }
        }
    });
    look.start(20);
    const int result = runViewerOn(*qobject_cast<GanjineApplication *>(qApp), false);
    // The answerer and the current directory are put back before any compare, so a failing check
    // does not leave them set for the next case.
    Messages::setAnswerer({});
    QDir::setCurrent(before);
    QCOMPARE(messages, QStringList());
    QVERIFY(menuShown);
    QCOMPARE(result, 0);
}

void TestReaderStartUp::readerStylesPagesWithoutAWritableHome()
{
    // The home path cannot be created, because its parent is a plain file (see main).
    QVERIFY(!QDir().mkpath(QDir::homePath()));
    start();
    m_program->context.nav.currentBookId = u"1"_s;
    m_program->navigator.show(reader());
    // Polls until the styled paragraph exists and shows style 7's colour; while it is absent, the
    // script answers an empty string.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"document.getElementById('styled') ? "
                                       "getComputedStyle(document.getElementById('styled')).color : ''"_s)
                                  .toString(),
                              u"rgb(1, 2, 3)"_s, 30000);
    // The blank page's own element is there, so the content went into blank.html.
    QCOMPARE(evaluate(u"document.getElementById('blank') !== null"_s).toBool(), true);
    QVERIFY(m_program->messages.isEmpty());
    // Still absent after the reader ran, so nothing created the home folder.
    QVERIFY(!QFileInfo::exists(QDir::homePath()));
}

int main(int argc, char **argv)
{
    // A home folder inside a plain file: nothing can be made there, not even by root.
    QTemporaryDir base;
    // The file blocks every path below it, including the home folder set next.
    QFile blocker(base.filePath(u"not-a-folder"_s));
    if (!blocker.open(QIODevice::WriteOnly))
        return 2;
    blocker.close();
    // HOME names a folder inside the plain file, which can never be created.
    qputenv("HOME", QFile::encodeName(blocker.fileName() + u"/home"_s));
    // Unset so these folders fall back to paths under HOME rather than to a writable place.
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(variable);

    // Set before the application object exists, as Qt WebEngine needs for sharing GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GanjineApplication application(argc, argv);
    TestReaderStartUp test;
    // The exit code is QTest's result for the three cases.
    return QTest::qExec(&test, argc, argv);
}

#include "TestReaderStartUp.moc"
