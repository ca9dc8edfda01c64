/*
 * Exercises program start-up through ProgramHarness: the sixteen windows made in a fixed order,
 * their shapes and colors, and the context the main window's creation fills in (connection,
 * application folder, generated style sheet). Most tests call start() to build the program on a
 * TinyLibrary, then run() to act inside the main menu's modal showing. Afterwards they check the
 * navigator's programEnded signal, its modal depth and the recorded failure messages. Other tests
 * throw each kind of failure from an event handler or a creation handler, and require exactly one
 * composed message and exit code 1.
 */
#include <new>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "designer/TthemeUnitForm.h"
#include "shell/FailureMessage.h"
#include "shell/GanjineApplication.h"
#include "shell/StartUp.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/StyleSheet.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/ViewerRun.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

namespace {

// Both the backdrop and the main menu must carry this window title.
const QString caption = QStringLiteral("بسم الله الرحمن الرحيم");

// The objectName of each window start-up makes, in the order made() must list them; the sixteen
// entries match the count checked when the library is missing.
const QStringList windowOrder = {
    QStringLiteral("zeroForm"),     QStringLiteral("mainForm"),         QStringLiteral("TreeForm"),
    QStringLiteral("EditNodeForm"), QStringLiteral("AddNodeForm"),      QStringLiteral("alphabetListForm"),
    QStringLiteral("pageForm2"),    QStringLiteral("AddCssForm"),       QStringLiteral("filmViewForm"),
    QStringLiteral("pageForm1"),    QStringLiteral("photoPreviewForm"), QStringLiteral("startExportForm"),
    QStringLiteral("searchForm"),   QStringLiteral("galleryForm"),      QStringLiteral("themeUnitForm"),
    QStringLiteral("saveAsForm"),
};

// Throws what a test's row names: a LibraryError, a standard exception, running out of
// memory, or anything else.
[[noreturn]] void throwFailure(int kind, const QString &message)
{
    // Kinds 0 and 1 carry the message, and kind 2 ignores it. Any other value throws the int kind
    // itself, which is neither a LibraryError nor a standard exception.
    switch (kind) {
    case 0:
        throw LibraryError(message);
    case 1:
        throw std::out_of_range(message.toStdString());
    case 2:
        throw std::bad_alloc();
    default:
        throw kind;
    }
}

// An object of the program's whose event handler fails, set off by a posted event.
class FailingReceiver : public QObject
{
public:
    explicit FailingReceiver(std::function<void()> failure)
        : m_failure(std::move(failure))
    {
    }
    // Only QEvent::User runs the failure. The base handler runs afterwards, so other events behave
    // as they would for a plain QObject; when the failure throws, the base handler is skipped.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            m_failure();
        return QObject::event(event);
    }

private:
    std::function<void()> m_failure;
};

// A small window whose creation handler fails with what the test throws.
class FailingWindow : public ProgramWindow
{
public:
    // The layout is named failingForm, which is the name the unknown-failure message in the
    // creation tests must carry.
    FailingWindow(ProgramContext &context, std::function<void()> failure)
        : ProgramWindow(context, WindowLayout{QStringLiteral("failingForm"), {}, QSize(200, 100), {}}, false),
          m_failure(std::move(failure))
    {
        build();
    }
    // The creation handler that StartUp::runCreationHandler runs in the creation-failure test; it
    // runs whatever the test passed in.
    void FormCreate() override { m_failure(); }

private:
    std::function<void()> m_failure;
};

} // namespace

class TestStartUp : public ProgramTest
{
    Q_OBJECT
private slots:
    void windowsAreMadeInOrder();
    void windowShapes_data();
    void windowShapes();
    void mainWindowCreationSetsTheProgramUp();
    void laterWindowsColorTheirListsWithFormBackColor_data();
    void laterWindowsColorTheirListsWithFormBackColor();
    void backdropAndMainMenuLook();
    void missingLibraryIsReportedOnceAndEndsTheProgram();
    void runOpensTheMainMenuModallyUntilImage10();
    void closingTheBackdropEndsTheProgram();
    void closedMainMenuComesBackWithItsConnectionAtAClickOnTheBackdrop();
    void image10WithTheSearchWindowOpenEndsWithoutAQuestion();
    void libraryFromTheCurrentDirectorySkinBesideTheExecutable();
    void libraryInAFolderNamedWithABackslash();
    void failureInAnEventHandlerEndsTheProgram();
    void failureInAClickEndsTheRunningViewerWithExitCode1();
    void anythingEscapingAnEventHandlerReachesTheErrorHandler_data();
    void anythingEscapingAnEventHandlerReachesTheErrorHandler();
    void failureEscapingACreationHandlerEndsTheProgram_data();
    void failureEscapingACreationHandlerEndsTheProgram();
    void windowUnderAModalShowingRefusesThePlatformClose();

private:
    // The program made as start-up makes it on a library of one book and two styles, with
    // the library folder as current directory.
    void start(const std::function<void(TinyLibrary &)> &fill = {}, const QString &executableFolder = {});
    // Shows the backdrop as the run does, and runs body inside the main menu's showing.
    void run(const std::function<void()> &body);
    // The windows start-up made, in the order it made them; window() searches this list by
    // objectName.
    const std::vector<QWidget *> &made() const { return m_program->startUp().windows(); }
    ProgramWindow *window(const QString &name) const;
    ProgramWindow *backdrop() const { return m_program->windows().zeroForm; }
    ProgramWindow *mainMenu() const { return m_program->windows().mainForm; }
};

void TestStartUp::start(const std::function<void(TinyLibrary &)> &fill, const QString &executableFolder)
{
    startProgram(
        [&](TinyLibrary &library) {
            library.book(1, QStringLiteral("گلستان"))
                .style(4, QStringLiteral("متن"), QStringLiteral("font-family:یکان;color:#333"))
                .style(9, QStringLiteral("عنوان"), QVariant(QMetaType::fromType<QString>()));
            if (fill)
                fill(library);
        },
        executableFolder);
}

void TestStartUp::run(const std::function<void()> &body)
{
    // The backdrop is shown through the navigator, as the program's run does, rather than by
    // calling show() on it directly.
    whileModal(
        mainMenu(), [&] { m_program->navigator.show(backdrop()); }, body);
}

// Returns null when no made window has the name, or when the window found is not a ProgramWindow.
ProgramWindow *TestStartUp::window(const QString &name) const
{
    for (QWidget *window : made()) {
        if (window->objectName() == name)
            return qobject_cast<ProgramWindow *>(window);
    }
    return nullptr;
}

void TestStartUp::windowsAreMadeInOrder()
{
    start();
    QStringList names;
    for (const QWidget *window : made())
        names << window->objectName();
    QCOMPARE(names, windowOrder);
    // A clean start records no failure message and does not begin ending the program.
    QVERIFY(m_program->messages.isEmpty());
    QVERIFY(!m_program->navigator.isEnding());
    // Made, not shown: the backdrop's showing starts the run.
    for (const QWidget *window : made())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// Ten windows are expected to be frameless at a fixed 800x600. Four are expected to have a frame,
// and their size is not checked.
void TestStartUp::windowShapes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullSize");

    for (const char *name : {"mainForm", "pageForm1", "pageForm2", "alphabetListForm", "galleryForm",
                             "photoPreviewForm", "filmViewForm", "searchForm", "TreeForm", "AddCssForm"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char *name : {"AddNodeForm", "EditNodeForm", "saveAsForm", "startExportForm"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void TestStartUp::windowShapes()
{
    QFETCH(QString, name);
    QFETCH(bool, fullSize);
    start();
    ProgramWindow *made = window(name);
    QVERIFY(made);
    QVERIFY(made->isWindow());
    // FramelessWindowHint must be set exactly on the full-size windows and on no others.
    QCOMPARE(bool(made->windowFlags() & Qt::FramelessWindowHint), fullSize);
    if (fullSize) {
        // Size, minimum and maximum are all equal, so the window cannot be resized.
        QCOMPARE(made->size(), QSize(800, 600));
        QCOMPARE(made->minimumSize(), QSize(800, 600));
        QCOMPARE(made->maximumSize(), QSize(800, 600));
    }
}

void TestStartUp::mainWindowCreationSetsTheProgramUp()
{
    start();
    ProgramContext &context = m_program->context;
    // The same color is checked as RGB and as its name; the style sheet's body background reuses
    // that name.
    QCOMPARE(context.formBackColor, QColor(223, 222, 205));
    QCOMPARE(context.formBackColor.name(), QStringLiteral("#dfdecd"));

    // appDir must be the current directory with every forward slash turned into a backslash;
    // start() makes the library folder the current directory.
    QString expectedAppDir = QDir::currentPath();
    expectedAppDir.replace(u'/', u'\\');
    QCOMPARE(context.appDir, expectedAppDir);
    QVERIFY(!context.appDir.contains(u'/'));

    // The connection must be open on info.dat in the library folder and must not be read-only.
    // Paths are compared canonically, so links and relative parts do not matter.
    QVERIFY(context.connection.isOpen());
    QCOMPARE(QFileInfo(context.library().path()).canonicalFilePath(),
             QFileInfo(m_dir->filePath(QStringLiteral("info.dat"))).canonicalFilePath());
    QVERIFY(!context.library().isReadOnly());

    QCOMPARE(mainMenu()->size(), QSize(800, 600));

    // The generated style sheet, with the two rows in the order the table gives them.
    const QByteArray sheet = context.styleSheet;
    // Style sheet lines end in LF CR, not CR LF, and the body rule carries formBackColor's name.
    QVERIFY(sheet.startsWith("html {  direction:rtl;  border:0px;}\n\rbody{background-color:#dfdecd;"));
    // Rows follow the table's order: class4 with its style text as the bytes shown, then class9,
    // whose null style gives an empty rule.
    QVERIFY(sheet.endsWith("}\n\r.class4{font-family:\xed\x98\xc7\xe4;color:#333}\n\r.class9{}\n\r"));
}

void TestStartUp::laterWindowsColorTheirListsWithFormBackColor_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("list");

    // Each row names a window and one of its TitleListBox controls; pageForm1 and galleryForm each
    // contribute two lists.
    QTest::newRow("alphabetical list") << QStringLiteral("alphabetListForm") << QStringLiteral("JvListBox1");
    QTest::newRow("book browser subjects") << QStringLiteral("pageForm1") << QStringLiteral("JvListBoxTree");
    QTest::newRow("book browser books") << QStringLiteral("pageForm1") << QStringLiteral("JvListBox1");
    QTest::newRow("media browser subjects") << QStringLiteral("galleryForm") << QStringLiteral("JvListBoxTree");
    QTest::newRow("media browser items") << QStringLiteral("galleryForm") << QStringLiteral("JvListBox1");
    QTest::newRow("reader pages") << QStringLiteral("pageForm2") << QStringLiteral("JvListBox3");
}

void TestStartUp::laterWindowsColorTheirListsWithFormBackColor()
{
    QFETCH(QString, windowName);
    QFETCH(QString, list);
    start();
    ProgramWindow *made = window(windowName);
    QVERIFY(made);
    auto *titles = made->control<TitleListBox>(list);
    QVERIFY(titles);
    // The list's background must equal formBackColor's RGB, 223, 222, 205.
    QCOMPARE(titles->backgroundColor(), QColor(223, 222, 205));
}

void TestStartUp::backdropAndMainMenuLook()
{
    start();
    QCOMPARE(backdrop()->windowTitle(), caption);
    QCOMPARE(mainMenu()->windowTitle(), caption);
    // The backdrop is frameless, filled with its own window color and has no components; the main
    // menu is black, with a bold 12-pixel font.
    QCOMPARE(backdrop()->palette().color(QPalette::Window), QColor(83, 80, 67));
    QVERIFY(backdrop()->autoFillBackground());
    QVERIFY(backdrop()->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(backdrop()->components().isEmpty());
    QCOMPARE(mainMenu()->palette().color(QPalette::Window), QColor(Qt::black));
    const QFont font = mainMenu()->font();
    QCOMPARE(font.family(), QStringLiteral("Terafik"));
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY(font.bold());
}

void TestStartUp::missingLibraryIsReportedOnceAndEndsTheProgram()
{
    // The harness is built without start(), so the folder has no library file. createWindows must
    // still make all sixteen windows, report one message naming the expected database path, and
    // end with code 1 without creating info.dat or a style sheet.
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    m_program->createWindows();
    // This is the path the message must name, derived from the current directory in the same way
    // as appDir.
    const QString expectedPath = LibraryPaths::databaseFile(LibraryPaths::appDirFrom(QDir::currentPath()));
    QCOMPARE(m_program->messages,
             QStringList{composeFailureMessage(QStringLiteral("Could not find file '%1'.").arg(expectedPath))});
    QCOMPARE(int(made().size()), 16);
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    // The first argument of programEnded is the exit code: 1 here after a failure, 0 after a
    // normal end through Image10.
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
    QVERIFY(!m_program->context.connection.isOpen());
    QVERIFY(m_program->context.styleSheet.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("info.dat"))));
}

void TestStartUp::runOpensTheMainMenuModallyUntilImage10()
{
    start();
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    // State captured inside the menu's modal showing and checked only after run returns, since a
    // QVERIFY inside the lambda would return from the lambda alone.
    struct Inside
    {
        bool menuVisible = false;
        bool menuSkinned = false;
        bool backdropVisible = false;
        // This starts true, so the later !backdropEnabled check fails if the body never ran.
        bool backdropEnabled = true;
        int modalDepth = 0;
        QRect menuGeometry;
    } inside;
    bool menuActivatedBeforeEnd = false;
    // Records whether the main menu's activation ran before the program began ending, that is,
    // during the run rather than while closing.
    connect(&m_program->navigator, &Navigator::activationRan, this, [&](ProgramWindow *activated) {
        if (activated == mainMenu() && !m_program->navigator.isEnding())
            menuActivatedBeforeEnd = true;
    });
    run([&] {
        inside.menuVisible = mainMenu()->isVisible();
        inside.menuSkinned = m_program->windows().themeUnitForm->skinTarget() == mainMenu();
        inside.backdropVisible = backdrop()->isVisible();
        inside.backdropEnabled = backdrop()->isEnabled();
        inside.modalDepth = m_program->navigator.modalDepth();
        inside.menuGeometry = mainMenu()->geometry();
        // Image10 ends the program, and the main menu's modal showing ends with it.
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    });

    QVERIFY(menuActivatedBeforeEnd);
    QVERIFY(inside.menuVisible);
    QVERIFY(inside.menuSkinned);
    QVERIFY(inside.backdropVisible);
    // Under the modal menu, the backdrop stays visible but disabled, and the modal depth is
    // exactly one.
    QVERIFY(!inside.backdropEnabled);
    QCOMPARE(inside.modalDepth, 1);
    QCOMPARE(inside.menuGeometry.size(), QSize(800, 600));

    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    // After the end, no window is modal and the menu is hidden.
    QCOMPARE(m_program->navigator.modalDepth(), 0);
    QVERIFY(!mainMenu()->isVisible());
    // The main menu's close handler would have closed the connection.
    QVERIFY(m_program->context.connection.isOpen());
    QVERIFY(m_program->messages.isEmpty());
}

void TestStartUp::closingTheBackdropEndsTheProgram()
{
    start();
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    // Closing the backdrop from inside the menu's showing ends the program and hides the menu,
    // but, as with Image10, leaves the connection open.
    run([&] { backdrop()->close(); });
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!mainMenu()->isVisible());
    QVERIFY(m_program->context.connection.isOpen());
}

void TestStartUp::closedMainMenuComesBackWithItsConnectionAtAClickOnTheBackdrop()
{
    start();
    // Alt+F4 on the main menu: its showing ends, its close handler closes the connection,
    // and the backdrop stays alone on the screen.
    run([&] { mainMenu()->close(); });
    QVERIFY(!m_program->navigator.isEnding());
    QVERIFY(backdrop()->isVisible());
    QVERIFY(backdrop()->isEnabled());
    QVERIFY(!mainMenu()->isVisible());
    QVERIFY(!m_program->context.connection.isOpen());

    bool menuBack = false;
    bool connected = false;
    QStringList listed;
    // A click on the backdrop must show the main menu again, modally, with the connection
    // reopened. Image3 inside it opens the alphabetical list, whose only title is the book start()
    // made.
    whileModal(
        mainMenu(), [&] { QTest::mouseClick(backdrop(), Qt::LeftButton, {}, QPoint(20, 20)); },
        [&] {
            menuBack = mainMenu()->isVisible() && m_program->navigator.isModal(mainMenu());
            connected = m_program->context.connection.isOpen();
            ProgramWindow *list = m_program->windows().alphabetListForm;
            whileModal(
                list, [&] { ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image3"))); },
                [&] {
                    listed = list->control<TitleListBox>(QStringLiteral("JvListBox1"))->titles();
                    // Ends the program from inside both showings; isEnding is checked once they
                    // have returned.
                    m_program->navigator.endProgram();
                });
        });
    QVERIFY(menuBack);
    QVERIFY(connected);
    QCOMPARE(listed, QStringList{QStringLiteral("گلستان")});
    QVERIFY(m_program->navigator.isEnding());
    QVERIFY(m_program->messages.isEmpty());
}

// Image9 shows the search window without making it modal. Image10 then ends the program with no
// message, even though that window is still open.
void TestStartUp::image10WithTheSearchWindowOpenEndsWithoutAQuestion()
{
    start();
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    ProgramWindow *search = m_program->windows().searchForm;
    bool searchShown = false;
    run([&] {
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image9")));
        searchShown = search->isVisible() && !m_program->navigator.isModal(search);
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    });
    QVERIFY(searchShown);
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_program->messages.isEmpty());
    QVERIFY(!mainMenu()->isVisible());
}

// The executable folder passed to start() has a theme subfolder. The library comes from the
// current directory, while the skin base must be the executable's folder.
void TestStartUp::libraryFromTheCurrentDirectorySkinBesideTheExecutable()
{
    QTemporaryDir programFolder;
    QVERIFY(QDir(programFolder.path()).mkpath(QStringLiteral("theme")));
    start({}, programFolder.path());
    QVERIFY(m_program->context.connection.isOpen());
    QCOMPARE(QFileInfo(m_program->context.library().path()).canonicalPath(),
             QFileInfo(m_dir->path()).canonicalFilePath());

    QString skinBase;
    run([&] {
        skinBase = m_program->windows().themeUnitForm->skinBaseDir();
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    });
    QCOMPARE(skinBase, programFolder.path());
}

// A backslash in the folder's name is part of the name: the library and its skin are found
// there, not in a folder the backslash would make.
void TestStartUp::libraryInAFolderNamedWithABackslash()
{
    // Where the backslash is not a path separator, this creates one folder whose name contains it.
    const QString folder = m_dir->filePath(QStringLiteral("lib\\x"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir(folder).mkpath(QStringLiteral("theme")));
    {
        // TinyLibrary is destroyed at the end of this scope, before the harness is made on the
        // folder.
        TinyLibrary library(folder);
        library.book(1, QStringLiteral("گلستان"));
    }
    QTemporaryDir programFolder; // no theme beside the program: the skin is the library's
    m_program = std::make_unique<ProgramHarness>(folder, programFolder.path());
    m_program->createWindows();
    QVERIFY(m_program->context.connection.isOpen());
    QCOMPARE(QFileInfo(m_program->context.library().path()).canonicalPath(), QFileInfo(folder).canonicalFilePath());

    QString skinBase;
    run([&] {
        skinBase = m_program->windows().themeUnitForm->skinBaseDir();
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    });
    // The skin base is the library folder itself, backslash included, because the program folder
    // has no theme.
    QCOMPARE(skinBase, folder);
}

void TestStartUp::failureInAnEventHandlerEndsTheProgram()
{
    // Dropping book_info does not make start-up fail, as the empty-messages check shows; only the
    // list's activation reads that table.
    start([](TinyLibrary &library) { library.db().exec(QStringLiteral("drop table book_info")); });
    QVERIFY(m_program->messages.isEmpty());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    bool listShown = false;
    run([&] {
        // The books button opens the alphabetical list, whose activation reads the dropped table.
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image3")));
        // Checked inside the showing: the failed activation leaves the list not modal.
        listShown = m_program->navigator.isModal(m_program->windows().alphabetListForm);
    });

    QVERIFY(!listShown);
    // The one message carries the database's error text unchanged, and the program ends with code
    // 1 and no modal window left.
    QCOMPARE(m_program->messages, QStringList{composeFailureMessage(QStringLiteral("no such table: book_info"))});
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
    QCOMPARE(m_program->navigator.modalDepth(), 0);
    QVERIFY(!mainMenu()->isVisible());
}

// The program as its main runs it: a click whose handler fails shows the one message box, and
// the run then ends with exit code 1.
void TestStartUp::failureInAClickEndsTheRunningViewerWithExitCode1()
{
    {
        // The library is made and its table dropped before the viewer runs on the folder.
        TinyLibrary library(m_dir->path());
        library.book(1, QStringLiteral("گلستان")).db().exec(QStringLiteral("drop table book_info"));
    }
    const ViewerRun run = runViewerInTest(m_dir->path(), [](ProgramWindow *mainMenu) {
        // The books button: the alphabetical list's activation reads the dropped table.
        ProgramHarness::click(mainMenu->picture(QStringLiteral("Image3")));
    });
    // menuShown must be true, so the click really ran inside the shown main menu before the
    // failure ended the run.
    QVERIFY(run.menuShown);
    QCOMPARE(run.messages, QStringList{composeFailureMessage(QStringLiteral("no such table: book_info"))});
    QCOMPARE(run.exitCode, 1);
}

void TestStartUp::anythingEscapingAnEventHandlerReachesTheErrorHandler_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QString>("message");

    // Kind 2 is not listed here. Each row gives the text thrown and the message expected; a throw
    // that is neither type is reported as Unknown failure.
    QTest::newRow("library error") << 0 << QStringLiteral("no such table: book_info")
                                   << QStringLiteral("no such table: book_info");
    QTest::newRow("standard failure") << 1 << QStringLiteral("skin table out of range")
                                      << QStringLiteral("skin table out of range");
    QTest::newRow("anything else thrown") << 3 << QString() << QStringLiteral("Unknown failure");
}

// Windows catch their handlers' failures themselves; the application's own net catches
// whatever an event handler outside them lets escape, of any type.
void TestStartUp::anythingEscapingAnEventHandlerReachesTheErrorHandler()
{
    QFETCH(int, kind);
    QFETCH(QString, thrown);
    QFETCH(QString, message);
    start();
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    FailingReceiver receiver([kind, thrown] { throwFailure(kind, thrown); });
    // The event is posted, not sent, so the throw happens inside the event loop, and QTRY_COMPARE
    // keeps processing events until programEnded fires.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
    // Each kind must yield exactly one message composed from the row's expected text.
    QCOMPARE(m_program->messages, QStringList{composeFailureMessage(message)});
}

void TestStartUp::failureEscapingACreationHandlerEndsTheProgram_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    // Unlike the event-handler rows, out of memory is covered here. A bad_alloc is reported as
    // std::bad_alloc, and a throw of any other type names the window, failingForm.
    QTest::newRow("library error") << 0 << QStringLiteral("Cannot create file \"c:/iframe.css\".");
    QTest::newRow("standard failure") << 1 << QStringLiteral("skin table out of range");
    QTest::newRow("out of memory") << 2 << QStringLiteral("std::bad_alloc");
    QTest::newRow("anything else thrown") << 3 << QStringLiteral("Unknown failure in failingForm");
}

// Whatever a creation handler throws reaches the backdrop's error handler, which reports it
// and ends the program, as a failure in any other handler does.
void TestStartUp::failureEscapingACreationHandlerEndsTheProgram()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    start();
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    // Made on the running program's context, so its failure reaches the same navigator and message
    // list that the checks read.
    FailingWindow failing(m_program->context, [kind, message] { throwFailure(kind, message); });
    // The creation handler is called directly rather than through start-up. Its failure is handled
    // inside this call, since the checks follow it directly.
    StartUp::runCreationHandler(failing);
    QCOMPARE(m_program->messages, QStringList{composeFailureMessage(message)});
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
}

// With the alphabetical list open over it, the main menu is disabled: the platform's close
// command sent to it is refused, so the list keeps its connection and still opens a book.
// Once the list is gone the same command closes the menu.
void TestStartUp::windowUnderAModalShowingRefusesThePlatformClose()
{
    start();
    ProgramWindow *list = m_program->windows().alphabetListForm;
    ProgramWindow *reader = m_program->windows().pageForm2;
    bool menuStayed = false;
    bool connected = false;
    bool readerOpened = false;
    QString readerTitle;
    bool menuClosedAfterwards = false;
    run([&] {
        whileModal(
            list, [&] { ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image3"))); },
            [&] {
                // The close goes through the QWindow handle, as the platform's close command
                // would, not through QWidget::close.
                mainMenu()->windowHandle()->close();
                menuStayed = mainMenu()->isVisible() && m_program->navigator.isModal(mainMenu());
                connected = m_program->context.connection.isOpen();
                // Image5 on the list opens the reader modally, showing that the list still works
                // after the refused close; whileModal's result says whether the reader's showing
                // was reached.
                readerOpened = whileModal(
                    reader, [&] { ProgramHarness::click(list->picture(QStringLiteral("Image5"))); },
                    [&] { readerTitle = reader->control<QLabel>(QStringLiteral("Label2"))->text(); });
            });
        // Once the list's showing has ended, the same close is accepted, and the menu's close
        // handler closes the connection.
        mainMenu()->windowHandle()->close();
        menuClosedAfterwards = !mainMenu()->isVisible() && !m_program->context.connection.isOpen();
    });
    QVERIFY(menuStayed);
    QVERIFY(connected);
    QVERIFY(readerOpened);
    QCOMPARE(readerTitle, QStringLiteral("عنوان کتاب : گلستان"));
    QVERIFY(menuClosedAfterwards);
    // Closing the menu this way does not end the program, as with Alt+F4 earlier.
    QVERIFY(!m_program->navigator.isEnding());
    QVERIFY(m_program->messages.isEmpty());
}

GANJINE_TEST_MAIN(TestStartUp)
#include "TestStartUp.moc"
