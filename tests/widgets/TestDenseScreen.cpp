#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

#include "shell/GanjineApplication.h"
#include "skin/WindowLayouts.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TinyLibrary.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qreal denseRatio = 2;

// The distinct grey levels along a row of an image.
int greyLevels(const QImage &image, int row)
{
    QSet<int> levels;
    for (int x = 0; x < image.width(); ++x)
        levels.insert(qGray(image.pixel(x, row)));
    return int(levels.size());
}

} // namespace

// The windows on a screen with two device pixels to a logical one.
class TestDenseScreen : public ProgramTest
{
    Q_OBJECT

private slots:
    void theScreenIsDense();
    void windowsKeepTheirDesignLayout_data();
    void windowsKeepTheirDesignLayout();
    void designPicturesAreDrawnAtTheScreensPixels_data();
    void designPicturesAreDrawnAtTheScreensPixels();
    void aThemePictureIsScaledSmoothly();
    void aPictureDrawnForTheScreenIsShownPixelForPixel();

private:
    static ProgramWindow *window(const QString &name);
};

ProgramWindow *TestDenseScreen::window(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return qobject_cast<ProgramWindow *>(top);
    }
    return nullptr;
}

void TestDenseScreen::theScreenIsDense()
{
    QWidget probe;
    QCOMPARE(probe.devicePixelRatioF(), denseRatio);
}

void TestDenseScreen::windowsKeepTheirDesignLayout_data()
{
    QTest::addColumn<QString>("windowName");
    for (const WindowLayout &layout : WindowLayouts::skinnedWindows())
        QTest::newRow(qPrintable(layout.name)) << layout.name;
}

// Every control where the layout puts it, in logical pixels, the window 800 x 600.
void TestDenseScreen::windowsKeepTheirDesignLayout()
{
    QFETCH(QString, windowName);
    startProgram({});
    ProgramWindow *shown = window(windowName);
    QVERIFY2(shown, qPrintable(windowName));
    // Shown as the program shows it: the skin engine places and sizes its controls.
    m_program->navigator.show(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->size(), shown->layout().size);
    QStringList moved;
    for (const ControlEntry &entry : shown->layout().controls) {
        QWidget *control = shown->component(entry.name);
        if (control && entry.visible && control->geometry() != entry.bounds && entry.kind != u"TLabel")
            moved << entry.name;
    }
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u", "_s)));
}

void TestDenseScreen::designPicturesAreDrawnAtTheScreensPixels_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("control");
    QTest::newRow("main menu background") << u"mainForm"_s << u"Image1"_s;
    QTest::newRow("main menu button") << u"mainForm"_s << u"Image3"_s;
    QTest::newRow("reader arrow") << u"pageForm2"_s << u"Image9"_s;
    QTest::newRow("window button") << u"pageForm2"_s << u"exit_icon"_s;
}

// The default pictures have the screen's pixels, not 1x pictures blown up; the same drawing
// at 1x scaled up has fewer distinct shades along a row.
void TestDenseScreen::designPicturesAreDrawnAtTheScreensPixels()
{
    QFETCH(QString, windowName);
    QFETCH(QString, control);
    startProgram({});
    QVERIFY(window(windowName));
    PictureControl *picture = window(windowName)->picture(control);
    QVERIFY(picture);
    const QImage drawn = picture->picture();
    QCOMPARE(drawn.devicePixelRatio(), denseRatio);
    QCOMPARE(drawn.size(), picture->size() * 2);
    QCOMPARE(drawn.deviceIndependentSize().toSize(), picture->size());

    // What the control puts on the screen is that picture, pixel for pixel.
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), drawn.size());
    QCOMPARE(shown, drawn.convertToFormat(QImage::Format_RGB32));
}

// A skin's JPEG has its own pixels, fewer than the screen's: it is scaled with smoothing, so
// an edge between black and white shows shades of grey rather than blocks.
void TestDenseScreen::aThemePictureIsScaledSmoothly()
{
    QImage jpegLike(8, 4, QImage::Format_RGB32);
    jpegLike.fill(Qt::black);
    QPainter(&jpegLike).fillRect(4, 0, 4, 4, Qt::white);
    PictureControl control;
    control.resize(8, 4);
    control.setPicture(jpegLike);
    const QImage shown = control.grab().toImage();
    QCOMPARE(shown.size(), QSize(16, 8));
    QVERIFY2(greyLevels(shown, 3) > 2, "the edge is drawn in blocks");

    // Stretched, too.
    control.setStretch(true);
    control.resize(20, 4);
    QVERIFY(greyLevels(control.grab().toImage(), 3) > 2);
}

// A picture that already has the screen's pixels is not smoothed: its one-pixel lines stay.
void TestDenseScreen::aPictureDrawnForTheScreenIsShownPixelForPixel()
{
    QImage lines(16, 8, QImage::Format_RGB32);
    for (int x = 0; x < lines.width(); ++x)
        for (int y = 0; y < lines.height(); ++y)
            lines.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    lines.setDevicePixelRatio(denseRatio);
    PictureControl control;
    control.setAutoSize(true);
    control.setPicture(lines);
    QCOMPARE(control.size(), QSize(8, 4));
    const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), lines.size());
    QCOMPARE(greyLevels(shown, 2), 2);
    QCOMPARE(shown.pixel(1, 2), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(2, 2), qRgb(0, 0, 0));
}

// A screen of device pixel ratio 2 on the offscreen platform, set before the application.
int main(int argc, char **argv)
{
    const QString path = QDir::temp().filePath(u"ganjine-dense-screen.json"_s);
    QFile config(path);
    if (config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        config.write(R"({"screens":[{"name":"dense","x":0,"y":0,"width":2048,"height":1536,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":2}]})");
        config.close();
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GanjineApplication application(argc, argv);
    TestDenseScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestDenseScreen.moc"
