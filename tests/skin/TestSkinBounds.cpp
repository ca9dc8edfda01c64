/*
 * Feeds extreme skin values through SkinValues' window and control bounds and through the running
 * program's main menu. Windows must stay on the available area, controls must keep a reachable
 * part, and a picture whose header claims a huge size must not blow up memory. The first two tests
 * are tables over the pure functions, using an 800 x 600 design size. The third writes a library
 * with a theme folder, shows the main menu, inspects it and clicks its exit button, which must end
 * the program.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "skin/SkinValues.h"
#include "support/ProgramHarness.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"

using namespace Qt::StringLiterals;
using SkinValues::Placement;

// Lets Placement be a QTest data column read by QFETCH.
Q_DECLARE_METATYPE(Placement)

namespace {

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

// Resident memory of this process in MiB.
qint64 residentMiB()
{
    // Reads the VmRSS line of the proc status file, which is in kilobytes, and divides it by 1024.
    // If the file cannot be opened or has no such line, the result is 0.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return 0;
}

// A real JPEG whose header is then made to claim a size of its choosing: a few bytes that
// ask a decoder for gigabytes.
QByteArray jpegClaiming(const QSize &claimed)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // Locates the frame header by its marker. The height and then the width follow at offsets 5 to
    // 8, each as two bytes with the high byte first, so a claimed 60000 (0xEA60) is written as
    // 0xEA, 0x60.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return {};
    bytes[frame + 5] = char(claimed.height() >> 8);
    bytes[frame + 6] = char(claimed.height() & 0xFF);
    bytes[frame + 7] = char(claimed.width() >> 8);
    bytes[frame + 8] = char(claimed.width() & 0xFF);
    return bytes;
}

} // namespace

// A skin is content from strangers: whatever its INI values and pictures say, the windows
// stay on the screen, their controls within reach, and memory stays bounded.
class TestSkinBounds : public QObject
{
    Q_OBJECT

private slots:
    void windowBounds_data();
    void windowBounds();
    void controlBounds_data();
    void controlBounds();
    void mainMenuSurvivesTheSkin_data();
    void mainMenuSurvivesTheSkin();
};

void TestSkinBounds::windowBounds_data()
{
    QTest::addColumn<Placement>("asked");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");

    // A window asked at 5000 is moved back until its far edges meet the area's: 1024 - 800 = 224
    // and 768 - 600 = 168. A size larger than the area is cut to it, and a zero or negative size
    // comes out as 800 x 600.
    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("as asked") << Placement{30, 40, 640, 480} << screen << QRect(30, 40, 640, 480);
    QTest::newRow("largest size") << Placement{0, 0, intMax, intMax} << screen << QRect(0, 0, 1024, 768);
    QTest::newRow("negative size") << Placement{10, 10, -800, -600} << screen << QRect(10, 10, 800, 600);
    QTest::newRow("zero size") << Placement{10, 10, 0, 0} << screen << QRect(10, 10, 800, 600);
    QTest::newRow("beyond the right and lower edges")
        << Placement{5000, 5000, 800, 600} << screen << QRect(224, 168, 800, 600);
    QTest::newRow("far left and above") << Placement{intMin, intMin, 800, 600} << screen << QRect(0, 0, 800, 600);
    QTest::newRow("largest position") << Placement{intMax, intMax, intMax, intMax} << screen << QRect(0, 0, 1024, 768);
    QTest::newRow("half off the edge") << Placement{900, 0, 800, 600} << screen << QRect(224, 0, 800, 600);
    // A panel taking the top 27 pixels pushes y from 0 to 27, and on a second screen the asked
    // position is kept.
    QTest::newRow("panel at the top") << Placement{0, 0, 800, 600} << QRect(0, 27, 1024, 741) << QRect(0, 27, 800, 600);
    QTest::newRow("second screen") << Placement{1100, 100, 800, 600} << QRect(1024, 0, 1280, 1024)
                                   << QRect(1100, 100, 800, 600);
    // The design size is what the program shows on a small screen without any skin.
    QTest::newRow("small screen keeps the design size")
        << Placement{0, 0, 800, 600} << QRect(0, 0, 640, 480) << QRect(0, 0, 800, 600);
    // A screen smaller than the design still gets a full 800 x 600 window at the area's origin,
    // even when the skin asks for more.
    QTest::newRow("small screen, larger than the design")
        << Placement{50, 50, 1000, 700} << QRect(0, 0, 640, 480) << QRect(0, 0, 800, 600);
}

void TestSkinBounds::windowBounds()
{
    QFETCH(Placement, asked);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(SkinValues::windowBounds(asked, QSize(800, 600), available), expected);
}

// A control may stick out of its window, but 8 pixels must stay inside it. At intMax it moves to
// 800 - 8 = 792 and 600 - 8 = 592, and at intMin to 8 - 83 = -75 and 8 - 26 = -18.
void TestSkinBounds::controlBounds_data()
{
    QTest::addColumn<Placement>("asked");
    QTest::addColumn<QRect>("expected");

    // A button designed 83 x 26 in an 800 x 600 window.
    QTest::newRow("as asked") << Placement{638, 547, 83, 26} << QRect(638, 547, 83, 26);
    QTest::newRow("partly out, still reachable") << Placement{-5, -16, 150, 30} << QRect(-5, -16, 150, 30);
    QTest::newRow("largest size") << Placement{0, 0, intMax, intMax} << QRect(0, 0, 800, 600);
    QTest::newRow("negative size") << Placement{100, 100, -83, -26} << QRect(100, 100, 83, 26);
    QTest::newRow("zero size hides it") << Placement{100, 100, 0, 0} << QRect(100, 100, 0, 0);
    QTest::newRow("far right and below") << Placement{intMax, intMax, 83, 26} << QRect(792, 592, 83, 26);
    QTest::newRow("far left and above") << Placement{intMin, intMin, 83, 26} << QRect(-75, -18, 83, 26);
    // A control narrower than the 8-pixel reach is kept wholly inside: x becomes 800 - 5 = 795,
    // and y rises from -100 to 0.
    QTest::newRow("smaller than the reach") << Placement{intMax, -100, 5, 4} << QRect(795, 0, 5, 4);
}

void TestSkinBounds::controlBounds()
{
    QFETCH(Placement, asked);
    QFETCH(QRect, expected);
    QCOMPARE(SkinValues::controlBounds(asked, QSize(83, 26), QSize(800, 600)), expected);
}

void TestSkinBounds::mainMenuSurvivesTheSkin_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QSize>("backgroundClaims");

    // An empty INI writes no file and an invalid size writes no picture, so this row runs with the
    // bare theme folder.
    QTest::newRow("no skin") << QByteArray() << QSize();
    QTest::newRow("largest window") << QByteArray("[mainForm]\nWidth=2147483647\nHeight=2147483647\n") << QSize();
    QTest::newRow("negative window size") << QByteArray("[mainForm]\nWidth=-800\nHeight=-600\n") << QSize();
    QTest::newRow("zero window size") << QByteArray("[mainForm]\nWidth=0\nHeight=0\n") << QSize();
    QTest::newRow("window far away") << QByteArray("[mainForm]\nLeft=-2147483648\nTop=2147483647\n") << QSize();
    // $80000000 has its top bit set and reads as the smallest int, so Height is negative here.
    QTest::newRow("hexadecimal extremes")
        << QByteArray("[mainForm]\nLeft=$7FFFFFFF\nWidth=0x7FFFFFFF\nHeight=$80000000\n") << QSize();
    // Image10 is the control clicked below as the exit button, and Image1 shares its name with the
    // background picture file.
    QTest::newRow("huge controls") << QByteArray(
        "[Image1]\nWidth=2147483647\nHeight=2147483647\n"
        "[Image3]\nLeft=0\nTop=0\nWidth=2147483647\nHeight=2147483647\n"
        "[Image10]\nLeft=2147483647\nTop=2147483647\nWidth=2147483647\nHeight=2147483647\n")
                                   << QSize();
    QTest::newRow("negative control size") << QByteArray("[Image10]\nWidth=-83\nHeight=-26\n") << QSize();
    QTest::newRow("control far away") << QByteArray("[Image10]\nLeft=-100000\nTop=-100000\n") << QSize();
    QTest::newRow("background claiming 60000 x 60000") << QByteArray() << QSize(60000, 60000);
    QTest::newRow("background claiming 65535 x 65535") << QByteArray() << QSize(65535, 65535);
    QTest::newRow("background claiming 16000 x 16000") << QByteArray() << QSize(16000, 16000);
}

void TestSkinBounds::mainMenuSurvivesTheSkin()
{
    QFETCH(QByteArray, ini);
    QFETCH(QSize, backgroundClaims);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        TinyLibrary library(dir.path());
        library.book(1, u"گلستان"_s);
        QVERIFY(QDir(dir.path()).mkpath(u"theme"_s));
        if (!ini.isEmpty())
            library.writeFile(u"theme/mainForm.ini"_s, ini);
        if (backgroundClaims.isValid())
            library.writeFile(u"theme/mainForm_Image1.jpg"_s, jpegClaiming(backgroundClaims));
    }
    const qint64 memoryBefore = residentMiB();
    ProgramHarness program(dir.path());
    program.createWindows();
    ProgramWindow *menu = program.windows().mainForm;
    QSignalSpy ended(&program.navigator, &Navigator::programEnded);

    struct Seen
    {
        bool visible = false;
        QRect geometry;
        QRect available;
        QRect exitShown;
        bool exitOnTop = false;
        qint64 memory = 0;
    } seen;
    // The second function stores what it sees into seen, and the checks run only after whileModal
    // returns.
    program.whileModal(
        menu, [&] { program.navigator.show(program.windows().zeroForm); },
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            seen.visible = menu->isVisible() && !menu->isMinimized();
            seen.geometry = menu->geometry();
            seen.available = menu->screen()->availableGeometry();
            PictureControl *exit = menu->picture(u"Image10"_s);
            // Only the part of the exit button inside the menu counts. It must be at least 8 x 8,
            // the control bounds' reach.
            seen.exitShown = exit->geometry().intersected(menu->rect());
            const QPoint middle = seen.exitShown.center();
            // childAt at that part's middle shows whether another control, such as a huge
            // background, covers the button.
            seen.exitOnTop = !seen.exitShown.isEmpty() && menu->childAt(middle) == exit;
            seen.memory = residentMiB();
            // A person clicks the part of the exit button they can see.
            QTest::mouseClick(exit, Qt::LeftButton, {}, exit->mapFrom(menu, middle));
        });

    QVERIFY(seen.visible);
    QVERIFY2(seen.available.contains(seen.geometry),
             qPrintable(u"%1,%2 %3x%4"_s.arg(seen.geometry.x())
                            .arg(seen.geometry.y())
                            .arg(seen.geometry.width())
                            .arg(seen.geometry.height())));
    // Whatever the skin asks, the window is no smaller than its 800 x 600 design size.
    QVERIFY(seen.geometry.width() >= 800 && seen.geometry.height() >= 600);
    QVERIFY(seen.exitShown.width() >= 8 && seen.exitShown.height() >= 8);
    QVERIFY(seen.exitOnTop);
    // The button worked: the program ended as the exit button ends it.
    QCOMPARE(ended.count(), 1);
    QVERIFY(program.messages.isEmpty());
    // A screen-sized window and its pictures take tens of megabytes, not gigabytes.
    QVERIFY2(seen.memory - memoryBefore < 200, qPrintable(u"%1 MiB more"_s.arg(seen.memory - memoryBefore)));
}

GANJINE_TEST_MAIN_ON_SCREEN(TestSkinBounds, QSize(1024, 768))
#include "TestSkinBounds.moc"
