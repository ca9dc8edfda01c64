#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FailureMessage.h"
#include "GanjineApplication.h"
#include "Library.h"
#include "LibraryPaths.h"
#include "PictureControl.h"
#include "ProgramHarness.h"
#include "ProgramWindow.h"
#include "StartUp.h"
#include "StyleSheet.h"
#include "TestMain.h"
#include "TinyLibrary.h"
#include "TitleListBox.h"
#include "TthemeUnitForm.h"

namespace {

const QString caption = QStringLiteral("بسم الله الرحمن الرحيم");

const QStringList windowOrder = {
    QStringLiteral("zeroForm"),         QStringLiteral("mainForm"),
    QStringLiteral("TreeForm"),         QStringLiteral("EditNodeForm"),
    QStringLiteral("AddNodeForm"),      QStringLiteral("alphabetListForm"),
    QStringLiteral("pageForm2"),        QStringLiteral("AddCssForm"),
    QStringLiteral("filmViewForm"),     QStringLiteral("pageForm1"),
    QStringLiteral("photoPreviewForm"), QStringLiteral("startExportForm"),
    QStringLiteral("searchForm"),       QStringLiteral("galleryForm"),
    QStringLiteral("themeUnitForm"),    QStringLiteral("saveAsForm"),
};

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowsAreMadeInOrder();
    void windowShapes_data();
    void windowShapes();
    void mainWindowCreationSetsTheProgramUp();
    void laterWindowsColourTheirListsWithFormBackColor_data();
    void laterWindowsColourTheirListsWithFormBackColor();
    void backdropAndMainMenuLook();
    void missingLibraryIsReportedOnceAndEndsTheProgram();
    void runOpensTheMainMenuModallyUntilImage10();
    void closingTheBackdropEndsTheProgram();
    void closedMainMenuComesBackWithItsConnectionAtAClickOnTheBackdrop();
    void image10WithTheSearchWindowOpenEndsWithoutAQuestion();
    void libraryFromTheCurrentDirectorySkinBesideTheExecutable();
    void failureInAnEventHandlerEndsTheProgram();

private:
    // The program made as start-up makes it, on the library folder as current directory.
    void start(const QString &folder);
    void makeLibrary(const std::function<void(TinyLibrary &)> &fill = {});
    ProgramWindow *window(const QString &name) const;
    ProgramWindow *backdrop() const { return m_program->windows().zeroForm; }
    ProgramWindow *mainMenu() const { return m_program->windows().mainForm; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramHarness> m_program;
    std::unique_ptr<StartUp> m_startUp;
};

void TestStartUp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestStartUp::cleanup()
{
    m_startUp.reset();
    m_program.reset();
    m_dir.reset();
}

void TestStartUp::makeLibrary(const std::function<void(TinyLibrary &)> &fill)
{
    TinyLibrary library(m_dir->path());
    library.book(1, QStringLiteral("گلستان"))
        .style(4, QStringLiteral("متن"), QStringLiteral("font-family:یکان;color:#333"))
        .style(9, QStringLiteral("عنوان"), QVariant(QMetaType::fromType<QString>()));
    if (fill)
        fill(library);
}

void TestStartUp::start(const QString &folder)
{
    m_program = std::make_unique<ProgramHarness>(folder);
    m_startUp = std::make_unique<StartUp>(m_program->context);
    m_startUp->createWindows();
}

ProgramWindow *TestStartUp::window(const QString &name) const
{
    for (QWidget *made : m_startUp->windows()) {
        if (made->objectName() == name)
            return qobject_cast<ProgramWindow *>(made);
    }
    return nullptr;
}

void TestStartUp::windowsAreMadeInOrder()
{
    makeLibrary();
    start(m_dir->path());
    QStringList names;
    for (const QWidget *made : m_startUp->windows())
        names << made->objectName();
    QCOMPARE(names, windowOrder);
    QVERIFY(m_program->messages.isEmpty());
    QVERIFY(!m_program->navigator.isEnding());
    // Made, not shown: the backdrop's showing starts the run.
    for (const QWidget *made : m_startUp->windows())
        QVERIFY2(!made->isVisible(), qPrintable(made->objectName()));
}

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
    makeLibrary();
    start(m_dir->path());
    ProgramWindow *made = window(name);
    QVERIFY(made);
    QVERIFY(made->isWindow());
    QCOMPARE(bool(made->windowFlags() & Qt::FramelessWindowHint), fullSize);
    if (fullSize) {
        QCOMPARE(made->size(), QSize(800, 600));
        QCOMPARE(made->minimumSize(), QSize(800, 600));
        QCOMPARE(made->maximumSize(), QSize(800, 600));
    }
}

void TestStartUp::mainWindowCreationSetsTheProgramUp()
{
    makeLibrary();
    start(m_dir->path());
    const ProgramContext &context = m_program->context;
    QCOMPARE(context.formBackColor, QColor(223, 222, 205));
    QCOMPARE(context.formBackColor.name(), QStringLiteral("#dfdecd"));

    QString expectedAppDir = QDir::currentPath();
    expectedAppDir.replace(u'/', u'\\');
    QCOMPARE(context.appDir, expectedAppDir);
    QVERIFY(!context.appDir.contains(u'/'));

    QVERIFY(context.library);
    QCOMPARE(QFileInfo(context.library->path()).canonicalFilePath(),
             QFileInfo(m_dir->filePath(QStringLiteral("info.dat"))).canonicalFilePath());
    QVERIFY(!context.library->isReadOnly());

    QCOMPARE(mainMenu()->size(), QSize(800, 600));

    // The generated style sheet, with the two rows in the order the table gives them.
    const QByteArray sheet = context.styleSheet;
    QVERIFY(sheet.startsWith("html {  direction:rtl;  border:0px;}\n\rbody{background-color:#dfdecd;"));
    QVERIFY(sheet.endsWith("}\n\r.class4{font-family:\xed\x98\xc7\xe4;color:#333}\n\r.class9{}\n\r"));
}

void TestStartUp::laterWindowsColourTheirListsWithFormBackColor_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("list");

    QTest::newRow("alphabetical list") << QStringLiteral("alphabetListForm") << QStringLiteral("JvListBox1");
    QTest::newRow("book browser subjects") << QStringLiteral("pageForm1") << QStringLiteral("JvListBoxTree");
    QTest::newRow("book browser books") << QStringLiteral("pageForm1") << QStringLiteral("JvListBox1");
    QTest::newRow("media browser subjects") << QStringLiteral("galleryForm") << QStringLiteral("JvListBoxTree");
    QTest::newRow("media browser items") << QStringLiteral("galleryForm") << QStringLiteral("JvListBox1");
    QTest::newRow("reader pages") << QStringLiteral("pageForm2") << QStringLiteral("JvListBox3");
}

void TestStartUp::laterWindowsColourTheirListsWithFormBackColor()
{
    QFETCH(QString, windowName);
    QFETCH(QString, list);
    makeLibrary();
    start(m_dir->path());
    ProgramWindow *made = window(windowName);
    QVERIFY(made);
    auto *titles = made->control<TitleListBox>(list);
    QVERIFY(titles);
    QCOMPARE(titles->backgroundColor(), QColor(223, 222, 205));
}

void TestStartUp::backdropAndMainMenuLook()
{
    makeLibrary();
    start(m_dir->path());
    QCOMPARE(backdrop()->windowTitle(), caption);
    QCOMPARE(mainMenu()->windowTitle(), caption);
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
    m_program = std::make_unique<ProgramHarness>(m_dir->path());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    m_startUp = std::make_unique<StartUp>(m_program->context);
    m_startUp->createWindows();
    const QString expectedPath = LibraryPaths::databaseFile(LibraryPaths::appDirFrom(QDir::currentPath()));
    QCOMPARE(m_program->messages,
             QStringList{composeFailureMessage(QStringLiteral("Could not find file '%1'.").arg(expectedPath))});
    QCOMPARE(int(m_startUp->windows().size()), 16);
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
    QVERIFY(!m_program->context.library);
    QVERIFY(m_program->context.styleSheet.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("info.dat"))));
}

void TestStartUp::runOpensTheMainMenuModallyUntilImage10()
{
    makeLibrary();
    start(m_dir->path());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    struct Inside
    {
        bool menuVisible = false;
        bool menuSkinned = false;
        bool backdropVisible = false;
        bool backdropEnabled = true;
        int modalDepth = 0;
        QRect menuGeometry;
    } inside;
    bool menuActivatedBeforeEnd = false;
    connect(&m_program->navigator, &Navigator::activationRan, this, [&](ProgramWindow *activated) {
        if (activated == mainMenu() && !m_program->navigator.isEnding())
            menuActivatedBeforeEnd = true;
    });
    ProgramHarness::later([&] {
        inside.menuVisible = mainMenu()->isVisible();
        inside.menuSkinned = m_program->windows().themeUnitForm->skinTarget() == mainMenu();
        inside.backdropVisible = backdrop()->isVisible();
        inside.backdropEnabled = backdrop()->isEnabled();
        inside.modalDepth = m_program->navigator.modalDepth();
        inside.menuGeometry = mainMenu()->geometry();
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    }, 50);
    m_program->navigator.show(backdrop());

    QVERIFY(menuActivatedBeforeEnd);
    QVERIFY(inside.menuVisible);
    QVERIFY(inside.menuSkinned);
    QVERIFY(inside.backdropVisible);
    QVERIFY(!inside.backdropEnabled);
    QCOMPARE(inside.modalDepth, 1);
    QCOMPARE(inside.menuGeometry.size(), QSize(800, 600));

    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    QCOMPARE(m_program->navigator.modalDepth(), 0);
    QVERIFY(!mainMenu()->isVisible());
    // The main menu's close handler would have closed the connection.
    QVERIFY(m_program->context.library);
    QVERIFY(m_program->messages.isEmpty());
}

void TestStartUp::closingTheBackdropEndsTheProgram()
{
    makeLibrary();
    start(m_dir->path());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    ProgramHarness::later([&] { backdrop()->close(); }, 50);
    m_program->navigator.show(backdrop());
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!mainMenu()->isVisible());
    QVERIFY(m_program->context.library);
}

void TestStartUp::closedMainMenuComesBackWithItsConnectionAtAClickOnTheBackdrop()
{
    makeLibrary();
    start(m_dir->path());
    // Alt+F4 on the main menu: its showing ends, its close handler closes the connection,
    // and the backdrop stays alone on the screen.
    ProgramHarness::later([&] { mainMenu()->close(); }, 50);
    m_program->navigator.show(backdrop());
    QVERIFY(!m_program->navigator.isEnding());
    QVERIFY(backdrop()->isVisible());
    QVERIFY(backdrop()->isEnabled());
    QVERIFY(!mainMenu()->isVisible());
    QVERIFY(!m_program->context.library);

    bool menuBack = false;
    bool connected = false;
    QStringList listed;
    ProgramHarness::later([&] {
        menuBack = mainMenu()->isVisible() && m_program->navigator.isModal(mainMenu());
        connected = m_program->context.library != nullptr;
        ProgramHarness::later([&] {
            auto *books = m_program->windows().alphabetListForm->findChild<TitleListBox *>(QStringLiteral("JvListBox1"));
            listed = books ? books->titles() : QStringList();
            m_program->navigator.endProgram();
        }, 50);
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image3")));
    }, 50);
    QTest::mouseClick(backdrop(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(menuBack);
    QVERIFY(connected);
    QCOMPARE(listed, QStringList{QStringLiteral("گلستان")});
    QVERIFY(m_program->navigator.isEnding());
    QVERIFY(m_program->messages.isEmpty());
}

void TestStartUp::image10WithTheSearchWindowOpenEndsWithoutAQuestion()
{
    makeLibrary();
    start(m_dir->path());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    ProgramWindow *search = m_program->windows().searchForm;
    bool searchShown = false;
    ProgramHarness::later([&] {
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image9")));
        searchShown = search->isVisible() && !m_program->navigator.isModal(search);
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    }, 50);
    m_program->navigator.show(backdrop());
    QVERIFY(searchShown);
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_program->messages.isEmpty());
    QVERIFY(!mainMenu()->isVisible());
}

void TestStartUp::libraryFromTheCurrentDirectorySkinBesideTheExecutable()
{
    makeLibrary();
    QTemporaryDir programFolder;
    QVERIFY(QDir(programFolder.path()).mkpath(QStringLiteral("theme")));
    m_program = std::make_unique<ProgramHarness>(m_dir->path(), programFolder.path());
    m_startUp = std::make_unique<StartUp>(m_program->context);
    m_startUp->createWindows();
    QVERIFY(m_program->context.library);
    QCOMPARE(QFileInfo(m_program->context.library->path()).canonicalPath(),
             QFileInfo(m_dir->path()).canonicalFilePath());

    QString skinBase;
    ProgramHarness::later([&] {
        skinBase = m_program->windows().themeUnitForm->skinBaseDir();
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image10")));
    }, 50);
    m_program->navigator.show(backdrop());
    QCOMPARE(skinBase, programFolder.path());
}

void TestStartUp::failureInAnEventHandlerEndsTheProgram()
{
    makeLibrary([](TinyLibrary &library) { library.db().exec(QStringLiteral("drop table book_info")); });
    start(m_dir->path());
    QVERIFY(m_program->messages.isEmpty());
    QSignalSpy ended(&m_program->navigator, &Navigator::programEnded);
    bool listShown = false;
    ProgramHarness::later([&] {
        // The books button opens the alphabetical list, whose activation reads the dropped table.
        ProgramHarness::click(mainMenu()->picture(QStringLiteral("Image3")));
        listShown = m_program->navigator.isModal(m_program->windows().alphabetListForm);
    }, 50);
    m_program->navigator.show(backdrop());

    QVERIFY(!listShown);
    QCOMPARE(m_program->messages,
             QStringList{composeFailureMessage(QStringLiteral("no such table: book_info"))});
    QVERIFY(m_program->navigator.isEnding());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
    QCOMPARE(m_program->navigator.modalDepth(), 0);
    QVERIFY(!mainMenu()->isVisible());
}

GANJINE_TEST_MAIN(TestStartUp)
#include "TestStartUp.moc"
