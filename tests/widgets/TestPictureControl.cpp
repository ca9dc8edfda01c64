/*
 * Builds PictureControl widgets alone or inside a small window and checks them through QTest
 * input, signal spies and grabs. With setButton the control takes focus and answers keys, and a
 * press released outside its bounds emits released but not clicked. setAutoSize and setStretch are
 * checked by the control's size and by grabbed pixel colours. A lazy picture source is checked
 * through a counting callback that must run only after the control is shown, only once, and never
 * when a picture replaces it first. The hover test moves the pointer in from elsewhere in the
 * window so the control sees the pointer arrive and leave.
 */
#include <QSignalSpy>
#include <QTest>

#include "widgets/PictureControl.h"

// The picture control as a person meets it: clicked with the mouse or, when it is a button,
// reached with Tab and pressed with a key; its picture sized or stretched as the skin asks.
class TestPictureControl : public QObject
{
    Q_OBJECT

private slots:
    void keysPressAButton_data();
    void keysPressAButton();
    void aPlainPictureIgnoresKeys();
    void releaseOutsideIsNoClick();
    void autoSizeTakesThePicturesSize();
    void stretchFillsTheBounds();
    void pictureSourceIsDrawnWhenFirstShown();
    void pictureReplacesAPendingSource();
    void hoverPictureWhileThePointerIsOver_data();
    void hoverPictureWhileThePointerIsOver();
};

void TestPictureControl::keysPressAButton_data()
{
    // Keys travel through the table as an int.
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void TestPictureControl::keysPressAButton()
{
    QFETCH(int, key);
    QWidget window;
    // Two buttons, so Tab has a next widget to move to; the second sits below the first.
    auto *first = new PictureControl(&window);
    auto *button = new PictureControl(&window);
    first->setButton(true);
    button->setButton(true);
    button->move(0, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus starts on the first button so one Tab reaches the second.
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(button->hasFocus());

    QSignalSpy clicked(button, &PictureControl::clicked);
    QSignalSpy pressed(button, &PictureControl::pressed);
    // One key press must emit pressed and clicked exactly once each.
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(clicked.count(), 1);
}

void TestPictureControl::aPlainPictureIgnoresKeys()
{
    // Without setButton the control takes no focus and ignores keys.
    PictureControl background;
    QSignalSpy clicked(&background, &PictureControl::clicked);
    QTest::keyClick(&background, Qt::Key_Space);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(background.focusPolicy(), Qt::NoFocus);
}

void TestPictureControl::releaseOutsideIsNoClick()
{
    PictureControl button;
    button.setButton(true);
    button.resize(40, 20);
    QSignalSpy clicked(&button, &PictureControl::clicked);
    QSignalSpy released(&button, &PictureControl::released);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // Released far outside the 40 by 20 bounds: released fires, clicked does not.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicked.count(), 0);
    // A click inside right after still works.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
}

void TestPictureControl::autoSizeTakesThePicturesSize()
{
    PictureControl picture;
    picture.resize(10, 10);
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture.setPicture(image);
    // Setting a picture leaves the size alone; only auto size takes the 64 by 32 of the picture.
    QCOMPARE(picture.size(), QSize(10, 10));
    picture.setAutoSize(true);
    QCOMPARE(picture.size(), QSize(64, 32));
}

void TestPictureControl::stretchFillsTheBounds()
{
    PictureControl picture;
    picture.resize(40, 40);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    picture.setPicture(image);

    QImage natural = picture.grab().toImage();
    // Unstretched, the 4 by 4 picture covers only its own corner, so (30, 30) is not blue.
    QCOMPARE(natural.pixelColor(2, 2), QColor(Qt::blue));
    QVERIFY(natural.pixelColor(30, 30) != QColor(Qt::blue));

    picture.setStretch(true);
    QImage stretched = picture.grab().toImage();
    QCOMPARE(stretched.pixelColor(30, 30), QColor(Qt::blue));
}

void TestPictureControl::pictureSourceIsDrawnWhenFirstShown()
{
    int drawn = 0;
    PictureControl control;
    control.setAutoSize(true);
    // The callback's qreal is ignored here; it only counts its calls.
    control.setPictureSource(QSize(40, 20), [&drawn](qreal) {
        ++drawn;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return picture;
    });
    // Sized for the picture before it is drawn; nothing drawn while the control is hidden.
    QCOMPARE(control.size(), QSize(40, 20));
    QCOMPARE(drawn, 0);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Drawing follows exposure, so the count is awaited.
    QTRY_COMPARE(drawn, 1);
    QCOMPARE(control.grab().toImage().pixelColor(20, 10), QColor(Qt::red));
    // A repaint reuses the picture already made, so the callback still ran once.
    control.repaint();
    QCOMPARE(control.picture().size(), QSize(40, 20));
    QCOMPARE(drawn, 1);
}

void TestPictureControl::pictureReplacesAPendingSource()
{
    int drawn = 0;
    PictureControl control;
    control.setPictureSource(QSize(40, 20), [&drawn](qreal) {
        ++drawn;
        return QImage(40, 20, QImage::Format_RGB32);
    });
    // The skin's picture arrives before the control was ever shown: the default picture is
    // never drawn.
    QImage skin(10, 10, QImage::Format_RGB32);
    skin.fill(Qt::blue);
    // The picture given before the first show replaces the pending source.
    control.setPicture(skin);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCOMPARE(control.picture(), skin);
    QCOMPARE(drawn, 0);
}

void TestPictureControl::hoverPictureWhileThePointerIsOver_data()
{
    QTest::addColumn<bool>("hoverPicture");
    QTest::newRow("with a hover picture") << true;
    QTest::newRow("without") << false;
}

// The pointer over the button shows a lighter picture, and the picture again when it leaves;
// a control without a hover picture shows the same picture throughout.
void TestPictureControl::hoverPictureWhileThePointerIsOver()
{
    QFETCH(bool, hoverPicture);
    QWidget window;
    window.resize(120, 60);
    auto *button = new PictureControl(&window);
    button->setGeometry(10, 10, 37, 37);
    button->setButton(true);
    button->setHoverPicture(hoverPicture);
    QImage image(37, 37, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 120));
    button->setPicture(image);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Centre colour with the pointer away from the button.
    const QColor plain = button->grab().toImage().pixelColor(18, 18);
    QCOMPARE(plain, QColor(40, 60, 120));

    // Moving over the window first makes the next move an entry into the button.
    QTest::mouseMove(&window, QPoint(100, 50));
    QTest::mouseMove(button, QPoint(18, 18));
    if (hoverPicture) {
        QTRY_VERIFY(button->grab().toImage().pixelColor(18, 18).lightness() > plain.lightness());
    } else {
        QTRY_VERIFY(button->underMouse());
        QCOMPARE(button->grab().toImage().pixelColor(18, 18), plain);
    }
    // Hover changes only what is drawn; the stored picture keeps its colour.
    QCOMPARE(button->picture().pixelColor(18, 18), plain);

    // Leaving the button brings the plain colour back.
    QTest::mouseMove(&window, QPoint(100, 50));
    QTRY_COMPARE(button->grab().toImage().pixelColor(18, 18), plain);
}

QTEST_MAIN(TestPictureControl)
#include "TestPictureControl.moc"
