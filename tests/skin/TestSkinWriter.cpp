/*
 * Writes the two sample window layouts as a skin theme into a fresh temporary folder before each
 * test, then reads the result back. Each window's ini file is read through SimpleIni for control
 * placement, list colour and the window's own size. The per-control JPEG pictures are read through
 * QImageReader. Three tests call SkinWriter::write again over that theme: once with one control
 * removed, once with negative bounds, and once below a plain file, where it must throw
 * LibraryError.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <SimpleIni.h>

#include "skin/SampleLayouts.h"
#include "skin/SkinWriter.h"
#include "store/LibraryError.h"

class TestSkinWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void placementParsesBack_data();
    void placementParsesBack();
    void onlyOwnerDrawnListsGetColor_data();
    void onlyOwnerDrawnListsGetColor();
    void windowSectionHoldsOnlyItsSize();
    void picturesOfVisiblePictureControls_data();
    void picturesOfVisiblePictureControls();
    void rewriteDropsStaleSections();
    void negativeBoundsSurvive();
    void unwritableFolderIsReported();

private:
    void loadIni(CSimpleIniA &ini, const QString &window) const;
    QString themeDir() const { return m_dir->filePath(QStringLiteral("theme")); }

    // Recreated by init before every test function, so a rewrite made by one test never reaches
    // the next. The old folder and everything in it go when it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSkinWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Both sample windows go into the theme subfolder. Every test reads from here unless it
    // rewrites the theme itself.
    SkinWriter::write(themeDir(), {SampleLayouts::mainMenu(), SampleLayouts::alphabetList()});
    // Set GANJINE_SKIN_OUTPUT to keep a copy of the sample theme for ganjine_skinpreview.
    const QString keep = qEnvironmentVariable("GANJINE_SKIN_OUTPUT");
    if (!keep.isEmpty())
        SkinWriter::write(keep, {SampleLayouts::mainMenu(), SampleLayouts::alphabetList()});
}

void TestSkinWriter::loadIni(CSimpleIniA &ini, const QString &window) const
{
    // Each window has one ini file named after it, such as mainForm.ini. encodeName gives the
    // local 8-bit path that the char-based SimpleIni API takes.
    const QString path = QDir(themeDir()).filePath(window + QStringLiteral(".ini"));
    QCOMPARE(ini.LoadFile(QFile::encodeName(path).constData()), SI_OK);
}

void TestSkinWriter::placementParsesBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("background") << "mainForm"
                                << "Image1" << QRect(0, 0, 800, 600);
    QTest::newRow("menu button") << "mainForm"
                                 << "Image9" << QRect(631, 349, 169, 25);
    QTest::newRow("exit button") << "mainForm"
                                 << "Image10" << QRect(638, 547, 83, 26);
    QTest::newRow("hidden home button") << "mainForm"
                                        << "home_icon" << QRect(716, 5, 18, 18);
    QTest::newRow("list") << "alphabetListForm"
                          << "JvListBox1" << QRect(32, 138, 585, 425);
    QTest::newRow("hidden id list") << "alphabetListForm"
                                    << "ListBox2" << QRect(0, 0, 121, 97);
    QTest::newRow("arrow, other case") << "alphabetListForm"
                                       << "image9" << QRect(11, 285, 16, 16);
}

void TestSkinWriter::placementParsesBack()
{
    QFETCH(QString, window);
    QFETCH(QString, section);
    QFETCH(QRect, bounds);
    CSimpleIniA ini;
    loadIni(ini, window);
    const QByteArray name = section.toUtf8();
    // The default -999 lies outside every expected bound. A missing key therefore fails the
    // comparison instead of passing as zero, which the background's Left and Top of 0 would
    // otherwise do.
    QCOMPARE(ini.GetLongValue(name, "Left", -999), long(bounds.left()));
    QCOMPARE(ini.GetLongValue(name, "Top", -999), long(bounds.top()));
    QCOMPARE(ini.GetLongValue(name, "Width", -999), long(bounds.width()));
    QCOMPARE(ini.GetLongValue(name, "Height", -999), long(bounds.height()));
}

void TestSkinWriter::onlyOwnerDrawnListsGetColor_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("colored");
    QTest::newRow("owner-drawn list") << "JvListBox1" << true;
    QTest::newRow("plain list") << "ListBox2" << false;
    QTest::newRow("picture") << "Image1" << false;
    // The window's own section must carry no Color either, nor must a picture or the plain list.
    QTest::newRow("window") << "alphabetListForm" << false;
}

void TestSkinWriter::onlyOwnerDrawnListsGetColor()
{
    QFETCH(QString, section);
    QFETCH(bool, colored);
    CSimpleIniA ini;
    loadIni(ini, QStringLiteral("alphabetListForm"));
    const char *value = ini.GetValue(section.toUtf8(), "Color");
    QCOMPARE(value != nullptr, colored);
    if (colored) {
        // #DFDECD with red in the low byte, written in decimal.
        QCOMPARE(QByteArray(value), QByteArray("13491935"));
        const long color = ini.GetLongValue(section.toUtf8(), "Color", 0);
        // Unpacking the stored number byte by byte: 13491935 is 205·65536 + 222·256 + 223, so red
        // is the low byte 223, green 222 and blue the high byte 205.
        QCOMPARE(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)), QColor(223, 222, 205));
    }
}

void TestSkinWriter::windowSectionHoldsOnlyItsSize()
{
    CSimpleIniA ini;
    loadIni(ini, QStringLiteral("mainForm"));
    QCOMPARE(ini.GetLongValue("mainForm", "Width", 0), 800L);
    QCOMPARE(ini.GetLongValue("mainForm", "Height", 0), 600L);
    // Left and Top must be absent, not zero; GetValue returns null for a key that is not there.
    QVERIFY(ini.GetValue("mainForm", "Left") == nullptr);
    QVERIFY(ini.GetValue("mainForm", "Top") == nullptr);
}

void TestSkinWriter::picturesOfVisiblePictureControls_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size"); // invalid: no file expected
    QTest::newRow("background") << "mainForm_Image1.jpg" << QSize(800, 600);
    QTest::newRow("menu button") << "mainForm_Image3.jpg" << QSize(169, 25);
    QTest::newRow("exit button") << "mainForm_Image10.jpg" << QSize(83, 26);
    QTest::newRow("window button") << "mainForm_exit_icon.jpg" << QSize(18, 18);
    // The same home button gets a picture in alphabetListForm but none in mainForm, where it is
    // hidden. Lists get no picture at all.
    QTest::newRow("hidden home button") << "mainForm_home_icon.jpg" << QSize();
    QTest::newRow("visible home button") << "alphabetListForm_home_icon.jpg" << QSize(18, 18);
    QTest::newRow("arrow") << "alphabetListForm_Image8.jpg" << QSize(16, 16);
    QTest::newRow("list") << "alphabetListForm_JvListBox1.jpg" << QSize();
    QTest::newRow("hidden id list") << "alphabetListForm_ListBox2.jpg" << QSize();
}

void TestSkinWriter::picturesOfVisiblePictureControls()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = QDir(themeDir()).filePath(file);
    // An invalid expected size means the file must not exist. A valid one means it must exist,
    // read as JPEG and decode to exactly that size.
    QCOMPARE(QFile::exists(path), size.isValid());
    if (!size.isValid())
        return;
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void TestSkinWriter::rewriteDropsStaleSections()
{
    WindowLayout window = SampleLayouts::mainMenu();
    // Image9 is dropped from a copy of the main menu, and only that window is written back over
    // the theme init made.
    window.controls.removeIf([](const ControlEntry &c) { return c.name == u"Image9"; });
    SkinWriter::write(themeDir(), {window});
    CSimpleIniA ini;
    loadIni(ini, QStringLiteral("mainForm"));
    // SimpleIni answers -1 for a section that does not exist. So mainForm.ini was replaced, not
    // merged with the earlier file that still had Image9.
    QCOMPARE(ini.GetSectionSize("Image9"), -1);
    // The remaining controls are still written; Image3's Top of 249 comes from the sample layout.
    QCOMPARE(ini.GetLongValue("Image3", "Top", 0), 249L);
}

void TestSkinWriter::negativeBoundsSurvive()
{
    WindowLayout window = SampleLayouts::mainMenu();
    // The second control, which the checks below read back as Image3, is moved partly past the
    // window's left and top edges.
    window.controls[1].bounds = QRect(-12, -3, 169, 25);
    SkinWriter::write(themeDir(), {window});
    CSimpleIniA ini;
    loadIni(ini, QStringLiteral("mainForm"));
    QCOMPARE(ini.GetLongValue("Image3", "Left", 0), -12L);
    QCOMPARE(ini.GetLongValue("Image3", "Top", 0), -3L);
    // Its picture keeps the control's full 169×25 size, even though part of it lies outside the
    // window.
    QCOMPARE(QImage(QDir(themeDir()).filePath(QStringLiteral("mainForm_Image3.jpg"))).size(), QSize(169, 25));
}

void TestSkinWriter::unwritableFolderIsReported()
{
    // A plain file where the theme folder's parent should be: nothing can be created below it.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // target lies below blocker, which is a file, so no folder can be created there.
    const QString target = blocker + QStringLiteral("/theme");
    try {
        SkinWriter::write(target, {SampleLayouts::mainMenu()});
        QFAIL("writing below a file succeeded");
    } catch (const LibraryError &error) {
        // The error must name the folder that could not be written, and its text is shown if it
        // does not.
        QVERIFY2(error.message().contains(target), qPrintable(error.message()));
    }
}

QTEST_MAIN(TestSkinWriter)
#include "TestSkinWriter.moc"
