/*
 * Checks how TthemeUnitForm loads a skin onto a window and writes placements back, using
 * SkinTestWindow, a layout with one control of each kind the skin treats differently. In most
 * tests, an INI file and JPG pictures are written into a temporary theme folder, then load()
 * applies them. The tests compare bounds, pictures, stretch and auto-size flags, list background
 * colours and palettes. Other tests cover the choice of skin folder: beside the executable, from a
 * share-style executable path, or the library's "Theme" folder. They also check that
 * WriteControlPlacement keeps hand-written content, creates a missing file and throws LibraryError
 * when the folder is missing.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

#include "designer/TthemeUnitForm.h"
#include "skin/SkinIni.h"
#include "skin/SkinValues.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Serves as the window's section name in the INI file and as the prefix of every INI and picture
// file name.
const QString windowName = QStringLiteral("skinTestForm");
// Becomes the context's form colour. Both owner-drawn lists are expected to keep it whenever no
// valid Color applies to them.
const QColor listColor(223, 222, 205);

// What the skin file places a section at, as a rectangle; an empty one when it places nothing.
QRect writtenBounds(const SkinIni &ini, const QString &section)
{
    const std::optional<SkinValues::Placement> placement = ini.readPlacement(section, QRect());
    return placement ? QRect(placement->left, placement->top, placement->width, placement->height) : QRect();
}

ControlEntry entry(const QString &name, const QString &kind, const QRect &bounds, ControlRole role = ControlRole::Other)
{
    ControlEntry control = ControlEntry::of(name, kind, bounds);
    control.role = role;
    return control;
}

// A small window with one control of every kind the skin treats differently.
WindowLayout testLayout()
{
    WindowLayout layout;
    layout.name = windowName;
    layout.caption = QStringLiteral("آزمون پوسته");
    // Image3 starts hidden, to show what the skin does with controls that are not shown.
    ControlEntry hidden =
        entry(QStringLiteral("Image3"), QStringLiteral("TImage"), QRect(600, 140, 150, 30), ControlRole::Button);
    hidden.visible = false;
    // Image4 belongs to Panel1, so its bounds and any INI values for it are in panel coordinates.
    ControlEntry inPanel =
        entry(QStringLiteral("Image4"), QStringLiteral("TImage"), QRect(10, 10, 60, 40), ControlRole::Picture);
    inPanel.parent = QStringLiteral("Panel1");
    ControlEntry button =
        entry(QStringLiteral("Image2"), QStringLiteral("TImage"), QRect(600, 100, 150, 30), ControlRole::Button);
    button.label = QStringLiteral("كتاب");
    // ListBox1 and JvListBox1 share bounds on purpose, so only their kind sets them apart.
    layout.controls = {
        entry(QStringLiteral("Image1"), QStringLiteral("TImage"), QRect(0, 0, 800, 600), ControlRole::Background),
        button,
        hidden,
        entry(QStringLiteral("Image5"), QStringLiteral("TJvImage"), QRect(10, 10, 50, 50), ControlRole::Picture),
        entry(QStringLiteral("JvListBox1"), QStringLiteral("TJvListBox"), QRect(100, 100, 300, 200)),
        entry(QStringLiteral("ListBox1"), QStringLiteral("TListBox"), QRect(100, 100, 300, 200)),
        entry(QStringLiteral("JvCheckListBox1"), QStringLiteral("TJvCheckListBox"), QRect(100, 320, 300, 100)),
        entry(QStringLiteral("Label1"), QStringLiteral("TLabel"), QRect(420, 20, 200, 20)),
        entry(QStringLiteral("Panel1"), QStringLiteral("TJvPanel"), QRect(420, 300, 200, 150)),
        inPanel,
    };
    return layout;
}

class SkinTestWindow : public ProgramWindow
{
public:
    explicit SkinTestWindow(ProgramContext &context)
        : ProgramWindow(context, testLayout(), true)
    {
        build();
    }

protected:
    // A list kind derived from the owner-drawn list: drawn the same, but not the kind itself.
    QWidget *createControl(const ControlEntry &control, QWidget *parent) override
    {
        if (control.kind == u"TJvCheckListBox") {
            auto *list = new TitleListBox(parent);
            // The derived list starts with the context's form colour, which the colour tests
            // expect it to keep.
            list->setBackgroundColor(context().formBackColor);
            return list;
        }
        return nullptr;
    }
};

// Each channel may differ by up to 12, because the pictures are saved as lossy JPEG.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
}

} // namespace

class TestSkinEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void windowSectionPlacesWindowAtEveryLoad();
    void color_data();
    void color();
    void noThemeFolderKeepsDesign();
    void hiddenPictureLoadedOnceShown();
    void autoSizeTakesNaturalSizeOnce();
    void widthAndHeightStretchPicture();
    void undecodablePictureIsSkipped();
    void largePictureLoads();
    void editsShowAtNextLoad();
    void networkStyleExecutablePath();
    void databaseFolderWhenExecutableHasNoTheme();
    void writeKeepsOtherKeysAndSections();
    void writeCreatesMissingFile();
    void writeWithoutThemeFolderFails();

private:
    QString themeDir() const { return m_dir->path() + QStringLiteral("/theme"); }
    QString iniPath() const { return themeDir() + u'/' + windowName + QStringLiteral(".ini"); }
    void writeIni(const QByteArray &text) const;
    QString writePicture(const QString &control, const QSize &size, const QColor &color) const;
    PictureControl *picture(const QString &name) const { return m_window->picture(name); }
    QWidget *control(const QString &name) const { return m_window->component(name); }
    // Applies the skin found on disk to the test window.
    void load() { m_engine->load(m_window.get()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<SkinTestWindow> m_window;
    std::unique_ptr<TthemeUnitForm> m_engine;
};

void TestSkinEngine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("theme")));
    m_context = std::make_unique<ProgramContext>();
    // Gives the lists the known starting colour that the colour tests compare against.
    m_context->formBackColor = listColor;
    // With the executable directly in the temporary folder, the "theme" folder created above lies
    // beside it.
    m_context->executablePath = m_dir->path() + QStringLiteral("/ganjine");
    m_context->libraryFolder = m_dir->path() + QStringLiteral("/library");
    m_context->appDir = LibraryPaths::appDirFrom(m_context->libraryFolder);
    m_window = std::make_unique<SkinTestWindow>(*m_context);
    m_engine = std::make_unique<TthemeUnitForm>();
}

void TestSkinEngine::cleanup()
{
    m_engine.reset();
    m_window.reset();
    m_context.reset();
    m_dir.reset();
}

void TestSkinEngine::writeIni(const QByteArray &text) const
{
    // The file is truncated, so each call replaces the whole INI text.
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString TestSkinEngine::writePicture(const QString &control, const QSize &size, const QColor &color) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // For example, "<temp>/theme/skinTestForm_Image5.jpg", the name the skin looks for per
    // control.
    const QString path = themeDir() + u'/' + windowName + u'_' + control + QStringLiteral(".jpg");
    if (!image.save(path, "JPG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestSkinEngine::placement_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");

    // Keys that are absent keep the design values, so Left=10 alone gives (10, 100, 150, 30).
    QTest::newRow("only Left") << QByteArray("[Image2]\nLeft=10\n") << "Image2" << QRect(10, 100, 150, 30);
    QTest::newRow("all four") << QByteArray("[Image2]\nTop=20\nLeft=10\nWidth=30\nHeight=40\n") << "Image2"
                              << QRect(10, 20, 30, 40);
    // Section and key names match in any letter case.
    QTest::newRow("other letter case") << QByteArray("[IMAGE2]\nleft=10\nTOP=20\nwIdTh=30\nheight=40\n") << "Image2"
                                       << QRect(10, 20, 30, 40);
    QTest::newRow("keys in any order, windows line ends")
        << QByteArray("[Image2]\r\nHeight=40\r\nWidth=30\r\nTop=20\r\nLeft=10\r\n") << "Image2"
        << QRect(10, 20, 30, 40);
    // 0x10 is 16, $20 is 32, 0X30 is 48 and $a is 10.
    QTest::newRow("hexadecimal") << QByteArray("[Image2]\nLeft=0x10\nTop=$20\nWidth=0X30\nHeight=$a\n") << "Image2"
                                 << QRect(16, 32, 48, 10);
    // -$10 is -16; Width and Height keep 150 and 30.
    QTest::newRow("negative") << QByteArray("[Image2]\nLeft=-5\nTop=-$10\n") << "Image2" << QRect(-5, -16, 150, 30);
    // Every value here fails to parse as a whole integer, so all four design values stay.
    QTest::newRow("garbage keeps values")
        << QByteArray("[Image2]\nLeft=abc\nTop=12px\nWidth=\nHeight=1.5\n") << "Image2" << QRect(600, 100, 150, 30);
    QTest::newRow("blanks around values")
        << QByteArray("[Image2]\n Left = 10 \n") << "Image2" << QRect(10, 100, 150, 30);
    // "[Image20]" must not be taken for Image2.
    QTest::newRow("other sections ignored")
        << QByteArray("[Other]\nLeft=1\n[Image20]\nLeft=2\n") << "Image2" << QRect(600, 100, 150, 30);
    // Image4's values stay relative to Panel1, its parent.
    QTest::newRow("control in a panel, relative to the panel")
        << QByteArray("[Image4]\nLeft=5\nTop=6\n") << "Image4" << QRect(5, 6, 60, 40);
    // Hidden controls are placed like visible ones.
    QTest::newRow("hidden id list") << QByteArray("[ListBox1]\nLeft=1\nTop=2\nWidth=3\nHeight=4\n") << "ListBox1"
                                    << QRect(1, 2, 3, 4);
    QTest::newRow("hidden picture control") << QByteArray("[Image3]\nTop=7\n") << "Image3" << QRect(600, 7, 150, 30);
    QTest::newRow("label") << QByteArray("[Label1]\nWidth=99\n") << "Label1" << QRect(420, 20, 99, 20);
    QTest::newRow("panel") << QByteArray("[Panel1]\nLeft=0\nTop=0\n") << "Panel1" << QRect(0, 0, 200, 150);
    QTest::newRow("list") << QByteArray("[JvListBox1]\nHeight=450\n") << "JvListBox1" << QRect(100, 100, 300, 450);
}

void TestSkinEngine::placement()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    writeIni(ini);
    const QWidget *parentBefore = control(name)->parentWidget();

    // The load changes bounds only and never the parent widget. With no window section, the window
    // stays at (0, 0, 800, 600).
    load();

    QCOMPARE(control(name)->geometry(), expected);
    QCOMPARE(control(name)->parentWidget(), parentBefore);
    QCOMPARE(m_window->bounds(), QRect(0, 0, 800, 600));
}

void TestSkinEngine::windowSectionPlacesWindowAtEveryLoad()
{
    // The window section sets the window's own bounds, and the Image2 section is still applied in
    // the same load.
    writeIni("[skinTestForm]\nLeft=30\nTop=40\nWidth=640\nHeight=480\n[Image2]\nLeft=5\n");
    load();
    QCOMPARE(m_window->bounds(), QRect(30, 40, 640, 480));
    QCOMPARE(m_window->size(), QSize(640, 480));
    QCOMPARE(picture(QStringLiteral("Image2"))->geometry(), QRect(5, 100, 150, 30));

    // The user (or the platform) moves the window; the next activation puts it back.
    m_window->setBounds(QRect(0, 0, 800, 600));
    load();
    QCOMPARE(m_window->bounds(), QRect(30, 40, 640, 480));

    // Only left is given here. The next load keeps the other three values the window has, 40, 640
    // and 480.
    writeIni("[SKINTESTFORM]\nleft=70\n");
    load();
    QCOMPARE(m_window->bounds(), QRect(70, 40, 640, 480));
}

void TestSkinEngine::color_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("listHidden");
    QTest::addColumn<QColor>("expected"); // of JvListBox1

    // Color holds red in the low byte, so $000000FF is red 255.
    QTest::newRow("owner-drawn list") << QByteArray("[JvListBox1]\nColor=$000000FF\n") << false << QColor(255, 0, 0);
    QTest::newRow("owner-drawn list while hidden")
        << QByteArray("[JvListBox1]\nColor=$000000FF\n") << true << QColor(255, 0, 0);
    // 16711680 is 0xFF0000, which in this byte order is blue 255.
    QTest::newRow("decimal, other letter case")
        << QByteArray("[jvlistbox1]\ncolor=16711680\n") << false << QColor(0, 0, 255);
    // This negative value is expected to give the application palette's Button colour.
    QTest::newRow("system colour") << QByteArray("[JvListBox1]\nColor=-16777201\n") << false
                                   << QGuiApplication::palette().color(QPalette::Button);
    // A value that is not an integer is ignored, and the list keeps its colour.
    QTest::newRow("not an integer") << QByteArray("[JvListBox1]\nColor=clRed\n") << false << listColor;
    // A Color key is applied only to the owner-drawn JvListBox1. Pictures, the plain list, the
    // derived list kind and the window ignore it.
    QTest::newRow("picture control") << QByteArray("[Image2]\nColor=$000000FF\n") << false << listColor;
    QTest::newRow("plain list") << QByteArray("[ListBox1]\nColor=$000000FF\n") << false << listColor;
    QTest::newRow("derived list kind") << QByteArray("[JvCheckListBox1]\nColor=$000000FF\n") << false << listColor;
    QTest::newRow("window") << QByteArray("[skinTestForm]\nColor=$000000FF\n") << false << listColor;
}

void TestSkinEngine::color()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, listHidden);
    QFETCH(QColor, expected);
    writeIni(ini);
    auto *list = m_window->control<TitleListBox>(QStringLiteral("JvListBox1"));
    // Some rows hide the list first, to show that a hidden list still takes its colour.
    list->setHidden(listHidden);
    QList<QPalette> palettesBefore;
    for (const QWidget *widget : m_window->components())
        palettesBefore.append(widget->palette());
    const QPalette windowPaletteBefore = m_window->palette();

    load();

    QCOMPARE(list->backgroundColor(), expected);
    QCOMPARE(m_window->palette(), windowPaletteBefore);
    const auto *derived = m_window->control<TitleListBox>(QStringLiteral("JvCheckListBox1"));
    QCOMPARE(derived->backgroundColor(), listColor);
    // Every other component's palette, and the window's, must be exactly as before; only the
    // list's background changes.
    for (qsizetype i = 0; i < m_window->components().size(); ++i) {
        const QWidget *widget = m_window->components().at(i);
        if (widget != list)
            QCOMPARE(widget->palette(), palettesBefore.at(i));
    }
}

void TestSkinEngine::noThemeFolderKeepsDesign()
{
    // With no theme folder beside the executable, the skin falls back to the library folder, where
    // nothing is found.
    QVERIFY(QDir(themeDir()).removeRecursively());
    const QList<QWidget *> &components = m_window->components();
    QList<QRect> before;
    for (const QWidget *widget : components)
        before.append(widget->geometry());
    const QImage design = picture(QStringLiteral("Image2"))->picture();
    const QImage hiddenDesign = picture(QStringLiteral("Image3"))->picture();
    // Image5 is set to auto-size, to show that a load without files still clears the flag.
    picture(QStringLiteral("Image5"))->setAutoSize(true);

    load();

    QCOMPARE(m_engine->skinTarget(), m_window.get());
    // The load turns on the window's key preview even when no skin is found.
    QVERIFY(m_window->keyPreview());
    QCOMPARE(m_engine->skinBaseDir(), m_dir->path() + QStringLiteral("/library"));
    QCOMPARE(m_window->bounds(), QRect(0, 0, 800, 600));
    for (qsizetype i = 0; i < components.size(); ++i)
        QCOMPARE(components.at(i)->geometry(), before.at(i));
    QCOMPARE(picture(QStringLiteral("Image2"))->picture(), design);
    // Each visible picture control is set to stretch with auto-size off, even without a picture
    // file.
    for (const QString &name : {u"Image1"_s, u"Image2"_s, u"Image4"_s, u"Image5"_s}) {
        QVERIFY2(picture(name)->stretch(), qPrintable(name));
        QVERIFY2(!picture(name)->autoSize(), qPrintable(name));
    }
    // The hidden control is left as designed.
    QVERIFY(!picture(QStringLiteral("Image3"))->stretch());
    QCOMPARE(picture(QStringLiteral("Image3"))->picture(), hiddenDesign);
}

void TestSkinEngine::hiddenPictureLoadedOnceShown()
{
    writePicture(QStringLiteral("Image3"), QSize(20, 20), Qt::red);
    writeIni("[Image3]\nWidth=120\n");
    PictureControl *hidden = picture(QStringLiteral("Image3"));
    const QImage design = hidden->picture();

    // While Image3 is hidden, its placement is applied, giving a width of 120, but its picture is
    // not loaded and stretching is not set.
    load();
    QCOMPARE(hidden->picture(), design);
    QVERIFY(!hidden->stretch());
    QCOMPARE(hidden->geometry(), QRect(600, 140, 120, 30));

    // Once the control is shown, the next load loads the 20 x 20 picture, stretches it and keeps
    // the INI bounds.
    hidden->show();
    load();
    QCOMPARE(hidden->picture().size(), QSize(20, 20));
    QVERIFY(near(hidden->picture().pixelColor(10, 10), Qt::red));
    QVERIFY(hidden->stretch());
    QCOMPARE(hidden->geometry(), QRect(600, 140, 120, 30));
}

void TestSkinEngine::autoSizeTakesNaturalSizeOnce()
{
    PictureControl *image = picture(QStringLiteral("Image5"));
    image->setAutoSize(true);
    writePicture(QStringLiteral("Image5"), QSize(64, 48), Qt::blue);
    writeIni("[Image5]\nLeft=3\n");

    // Auto-size takes the picture's 64 x 48 size at Left=3, with the design top 10, then turns
    // itself off and stretching on.
    load();
    QCOMPARE(image->geometry(), QRect(3, 10, 64, 48));
    QVERIFY(!image->autoSize());
    QVERIFY(image->stretch());

    // A second picture of another size does not resize the control again, because auto-size is off
    // now.
    writePicture(QStringLiteral("Image5"), QSize(100, 20), Qt::green);
    load();
    QCOMPARE(image->geometry(), QRect(3, 10, 64, 48));
    QCOMPARE(image->picture().size(), QSize(100, 20));
    // The new, wider and flatter picture fills the kept bounds to the last pixel.
    const QImage shown = image->grab().toImage();
    QCOMPARE(shown.size(), QSize(64, 48));
    QVERIFY(near(shown.pixelColor(63, 47), Qt::green));
    QVERIFY(near(shown.pixelColor(0, 0), Qt::green));
}

void TestSkinEngine::widthAndHeightStretchPicture()
{
    PictureControl *image = picture(QStringLiteral("Image2"));
    // Auto-size is on, but the INI's Width and Height are expected to win over the picture's
    // natural 40 x 40.
    image->setAutoSize(true);
    writePicture(QStringLiteral("Image2"), QSize(40, 40), QColor(200, 30, 30));
    writeIni("[Image2]\nWidth=200\nHeight=50\n");

    load();

    QCOMPARE(image->geometry(), QRect(600, 100, 200, 50));
    const QImage shown = image->grab().toImage();
    QCOMPARE(shown.size(), QSize(200, 50));
    // All four corners show the picture, so it is stretched over the full 200 x 50.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 49), QPoint(199, 49)})
        QVERIFY(near(shown.pixelColor(corner), QColor(200, 30, 30)));
}

void TestSkinEngine::undecodablePictureIsSkipped()
{
    PictureControl *broken = picture(QStringLiteral("Image2"));
    const QImage design = broken->picture();
    {
        QFile file(themeDir() + u'/' + windowName + QStringLiteral("_Image2.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file with this name that does not decode.
        file.write("\xFF\xD8\xFF\xE0 this is not a picture");
    }
    writePicture(QStringLiteral("Image4"), QSize(30, 30), Qt::yellow);
    writePicture(QStringLiteral("Image5"), QSize(30, 30), Qt::cyan);
    writeIni("[Image2]\nWidth=111\n[Image5]\nTop=77\n");

    load();

    // The design picture stays, while stretching and the INI width are still applied to the
    // control.
    QCOMPARE(broken->picture(), design);
    QVERIFY(broken->stretch());
    QCOMPARE(broken->geometry(), QRect(600, 100, 111, 30));
    // The broken file does not stop the other controls from loading their pictures and placements.
    QVERIFY(near(picture(QStringLiteral("Image4"))->picture().pixelColor(5, 5), Qt::yellow));
    QVERIFY(near(picture(QStringLiteral("Image5"))->picture().pixelColor(5, 5), Qt::cyan));
    QCOMPARE(picture(QStringLiteral("Image5"))->geometry(), QRect(10, 77, 50, 50));
}

void TestSkinEngine::largePictureLoads()
{
    // Decoded whole, this picture would pass the image reader's default memory limit.
    PictureControl *image = picture(QStringLiteral("Image1"));
    image->setAutoSize(true);
    // Auto-size is on, so the control takes the full 6000 x 6000 size.
    writePicture(QStringLiteral("Image1"), QSize(6000, 6000), QColor(20, 120, 60));

    load();

    QVERIFY(!image->picture().isNull());
    QVERIFY(near(image->picture().pixelColor(100, 100), QColor(20, 120, 60)));
    QCOMPARE(image->size(), QSize(6000, 6000));
}

void TestSkinEngine::editsShowAtNextLoad()
{
    PictureControl *image = picture(QStringLiteral("Image4"));
    writeIni("[Image4]\nLeft=10\n[JvListBox1]\nColor=$0000FF\n");
    writePicture(QStringLiteral("Image4"), QSize(16, 16), Qt::red);
    load();
    QCOMPARE(image->x(), 10);
    QVERIFY(near(image->picture().pixelColor(8, 8), Qt::red));
    QCOMPARE(m_window->control<TitleListBox>(QStringLiteral("JvListBox1"))->backgroundColor(), QColor(255, 0, 0));

    // A second load reads the changed INI and picture; nothing from the first load is cached.
    // $00FF00 gives green.
    writeIni("[Image4]\nLeft=50\n[JvListBox1]\nColor=$00FF00\n");
    writePicture(QStringLiteral("Image4"), QSize(16, 16), Qt::blue);
    load();
    QCOMPARE(image->x(), 50);
    QVERIFY(near(image->picture().pixelColor(8, 8), Qt::blue));
    QCOMPARE(m_window->control<TitleListBox>(QStringLiteral("JvListBox1"))->backgroundColor(), QColor(0, 255, 0));
}

void TestSkinEngine::networkStyleExecutablePath()
{
    // "\\tmp\x\ganjine.exe": the doubled backslash of a share becomes a single "/", which
    // on this system names the temporary folder itself.
    QString path = m_dir->path();
    // mid(1) drops the path's leading '/', and the rest is turned into backslashes behind a "\\\\"
    // share prefix.
    m_context->executablePath =
        QStringLiteral("\\\\") + path.mid(1).replace(u'/', u'\\') + QStringLiteral("\\ganjine.exe");
    writeIni("[Image2]\nLeft=7\n");

    load();

    QCOMPARE(m_engine->skinBaseDir(), m_dir->path());
    QVERIFY(m_engine->skinBaseDir().startsWith(u'/'));
    QVERIFY(!m_engine->skinBaseDir().startsWith(QStringLiteral("//")));
    // Left=7 is read from the theme folder under that base folder.
    QCOMPARE(picture(QStringLiteral("Image2"))->x(), 7);
}

void TestSkinEngine::databaseFolderWhenExecutableHasNoTheme()
{
    const QString library = m_dir->path() + QStringLiteral("/library");
    // The library holds a "Theme" folder, and the executable lies in a folder with no theme at
    // all.
    QVERIFY(QDir().mkpath(library + QStringLiteral("/Theme")));
    QVERIFY(QDir(themeDir()).removeRecursively());
    m_context->executablePath = m_dir->path() + QStringLiteral("/usr/bin/ganjine");
    {
        QFile file(library + QStringLiteral("/Theme/") + windowName + QStringLiteral(".ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Image2]\nTop=3\n");
    }

    load();

    // The base folder falls back to the library, and its Theme INI is applied.
    QCOMPARE(m_engine->skinBaseDir(), library);
    QCOMPARE(picture(QStringLiteral("Image2"))->y(), 3);
}

void TestSkinEngine::writeKeepsOtherKeysAndSections()
{
    // A comment line, an unknown key, an unknown section and a lower-case section for Image2 are
    // written by hand, to be kept by the write.
    writeIni("; made by hand\n[JvListBox1]\nColor=$0000FF\nExtra=keep me\n"
             "[Unknown]\nFoo=bar\n[image2]\nleft=1\n");
    load();
    m_window->setBounds(QRect(12, 34, 700, 500));
    control(QStringLiteral("Image2"))->setGeometry(20, 30, 40, 50);
    // Hidden Image3 gets negative bounds and is still written.
    control(QStringLiteral("Image3"))->setGeometry(-4, 5, 6, 7);
    control(QStringLiteral("ListBox1"))->setGeometry(8, 9, 10, 11);
    control(QStringLiteral("Image4"))->setGeometry(1, 2, 3, 4);

    m_engine->WriteControlPlacement();

    const SkinIni ini(iniPath());
    QCOMPARE(writtenBounds(ini, windowName), QRect(12, 34, 700, 500));
    for (const QWidget *widget : m_window->components())
        QCOMPARE(writtenBounds(ini, widget->objectName()), widget->geometry());
    QCOMPARE(ini.readInt(QStringLiteral("JvListBox1"), QStringLiteral("Color")), std::optional<int>(255));
    QCOMPARE(writtenBounds(ini, QStringLiteral("Image3")), QRect(-4, 5, 6, 7));

    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(u"Color=$0000FF"_s));
    QVERIFY(text.contains(u"Extra=keep me"_s));
    QVERIFY(text.contains(u"[Unknown]\nFoo=bar"_s));
    QVERIFY(text.contains(u"; made by hand"_s));
    // The existing "[image2]" section is reused, not added a second time.
    QCOMPARE(text.count(u"[image2]"_s, Qt::CaseInsensitive), 1);
    // One left= key per component plus one for the window section.
    QCOMPARE(text.count(u"left="_s, Qt::CaseInsensitive), m_window->components().size() + 1);
    // A section is written as Top, Left, Width and Height, in that order, with "\n" line ends.
    QVERIFY(text.contains(u"[Image3]\nTop=5\nLeft=-4\nWidth=6\nHeight=7\n"_s));

    // What was written is what the next activation shows.
    SkinTestWindow fresh(*m_context);
    m_engine->load(&fresh);
    QCOMPARE(fresh.bounds(), QRect(12, 34, 700, 500));
    QCOMPARE(fresh.component(QStringLiteral("Image4"))->geometry(), QRect(1, 2, 3, 4));
    QCOMPARE(fresh.component(QStringLiteral("ListBox1"))->geometry(), QRect(8, 9, 10, 11));
}

void TestSkinEngine::writeCreatesMissingFile()
{
    QVERIFY(!QFile::exists(iniPath()));
    load();

    // With no file yet, the write creates it with the window section and a section for each
    // control.
    m_engine->WriteControlPlacement();

    QVERIFY(QFile::exists(iniPath()));
    const SkinIni ini(iniPath());
    QCOMPARE(writtenBounds(ini, windowName), QRect(0, 0, 800, 600));
    QCOMPARE(writtenBounds(ini, QStringLiteral("Image4")), QRect(10, 10, 60, 40));
    QCOMPARE(writtenBounds(ini, QStringLiteral("ListBox1")), QRect(100, 100, 300, 200));
}

void TestSkinEngine::writeWithoutThemeFolderFails()
{
    QVERIFY(QDir(themeDir()).removeRecursively());
    // The library folder is pointed at the temporary folder itself, so the skin's base folder
    // becomes that folder, with no theme folder in it.
    m_context->libraryFolder = m_dir->path();
    m_context->appDir = LibraryPaths::appDirFrom(m_context->libraryFolder);
    load();
    QCOMPARE(m_engine->skinBaseDir(), m_dir->path());

    try {
        m_engine->WriteControlPlacement();
        QFAIL("writing into a missing theme folder succeeded");
    } catch (const LibraryError &error) {
        // The LibraryError message begins with "Unable to write to " and ends with the INI file
        // name.
        QVERIFY2(error.message().startsWith(u"Unable to write to "_s), qPrintable(error.message()));
        QVERIFY2(error.message().endsWith(windowName + u".ini"_s), qPrintable(error.message()));
    }
    // The failed write does not create the missing theme folder.
    QVERIFY(!QDir(themeDir()).exists());
}

QTEST_MAIN(TestSkinEngine)
#include "TestSkinEngine.moc"
