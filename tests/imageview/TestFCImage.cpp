/*
 * Drives a real, shown TFCImage widget the way a user would and checks what it then reports and
 * paints. makeView builds the borderless, exposed view most tests start from. Signal spies count
 * OnScaleChange, OnOffsetChange and the mouse signals. PaintRecorder watches paint events on the
 * view or on a scroll bar. The cursors are registered once in initTestCase before any test reads a
 * cursor id. Each test sets the mode, alignment, scale lock or copy maker before the picture where
 * the order matters, because SetPicture resets scale and offset.
 */
#include <memory>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>

#include "imageview/CursorRegistry.h"
#include "imageview/ImageViewCursors.h"
#include "imageview/ScaleList.h"
#include "imageview/TestPictures.h"
#include "imageview/TFCImage.h"

// The image view as a person meets it: pictures shown in each mode, zoomed with the keypad
// and Ctrl+click, dragged with the mouse, scrolled with the arrows, and what it then shows.
class TestFCImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void cursorsAreRegistered_data();
    void cursorsAreRegistered();
    void scaleIsClamped_data();
    void scaleIsClamped();
    void scaleWaitsForScaleMode();
    void keypadWalksTheScales_data();
    void keypadWalksTheScales();
    void zoomIsIgnored_data();
    void zoomIsIgnored();
    void fitShowsTheWholePictureCentred();
    void fitAfterBothBarsShowedHidesThem_data();
    void fitAfterBothBarsShowedHidesThem();
    void scrollBarsPerMode_data();
    void scrollBarsPerMode();
    void dragPans_data();
    void dragPans();
    void ctrlClickZoomsAboutThePoint_data();
    void ctrlClickZoomsAboutThePoint();
    void panRepaintsOnlyTheUncoveredStrip();
    void longJumpRepaintsEverything();
    void scrollBarMovesTheView();
    void barRepaintsWhenItsThumbMoves();
    void badScaleEntryKeepsTheList_data();
    void badScaleEntryKeepsTheList();
    void alignment_data();
    void alignment();
    void newPictureResetsScale_data();
    void newPictureResetsScale();
    void arrowKeysScroll_data();
    void arrowKeysScroll();
    void cursorShowsWhatAClickWould();
    void displayCopyKind_data();
    void displayCopyKind();
    void failedCopiesFallBack_data();
    void failedCopiesFallBack();
    void reducedPictureAsksOnceForTheFullOne();
    void mouseReportsComeInTheirOrder();
    void designModeLeavesPressesAlone();
    void shrinkingTheViewStartsAtTheAlignedPlace();
    void publishedProperties();

private:
    // Returns nullptr when the window never gets exposed. Every caller checks it with QVERIFY, so
    // the test fails instead of dereferencing null.
    std::unique_ptr<TFCImage> makeView(const QSize &size = QSize(300, 200));
};

namespace {

// Records the regions the view is asked to paint.
class PaintRecorder : public QObject
{
public:
    // The recorder filters the events of the widget it is given. That can be the view or one of
    // its scroll bars, so repaints of either can be counted.
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    // Returns false so every event still reaches the widget. The recorder only watches and never
    // swallows a paint.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // The regions of all paint events are united, so a test can check the total area
            // repainted since the recorder was installed.
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

// Adds the client rect's top-left so tests can give positions relative to the picture area. This
// holds whatever border or frame the view has.
QPoint clientPoint(const TFCImage &view, const QPoint &p)
{
    return view.ClientRect().topLeft() + p;
}

QColor pixelAt(const QImage &image, const QPoint &p)
{
    return image.pixelColor(p);
}

// Alpha is ignored and each colour channel may differ by the tolerance. This lets scaled or
// smoothed painting still match a flat test colour.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

void TestFCImage::initTestCase()
{
    // Runs once before every test. cursorsAreRegistered and every CursorId comparison rely on
    // these cursors already being in the registry.
    ImageViewCursors::registerCursors();
}

std::unique_ptr<TFCImage> TestFCImage::makeView(const QSize &size)
{
    auto view = std::make_unique<TFCImage>();
    // With bsNone the client is the whole widget minus any shown bars. The size and position
    // arithmetic in the tests relies on that.
    view->SetBorderStyle(bsNone);
    view->resize(size);
    view->show();
    // The tests grab pixels and send input to the window, which needs it mapped first.
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

void TestFCImage::defaults()
{
    // The default view is built without makeView and never shown, so these are the constructor's
    // values alone.
    TFCImage view;
    QCOMPARE(view.size(), QSize(192, 192));
    QCOMPARE(view.ScaleMode(), smScale);
    QCOMPARE(view.Scale(), 1.0);
    QCOMPARE(view.StandardScales(), ScaleList::defaults());
    QCOMPARE(view.ImageAlignment(), iaTopLeft);
    QCOMPARE(view.BorderStyle(), bsSingle);
    QVERIFY(view.HideScrollBars());
    QVERIFY(!view.LockScale());
    QVERIFY(!view.TabStop());
    QCOMPARE(view.focusPolicy(), Qt::NoFocus);
    QCOMPARE(view.Offset(), QPoint(0, 0));
    QCOMPARE(view.MaxOffset(), QPoint(0, 0));
    QCOMPARE(view.CursorId(), int(ImageViewCursors::Hand));
    // The sunken edge takes two pixels on every side.
    QCOMPARE(view.ClientSize(), QSize(188, 188));
}

void TestFCImage::cursorsAreRegistered_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("hotSpot");
    // Each row gives a registered cursor id and the hot spot its cursor must have.
    QTest::newRow("zoom in") << 1301 << QPoint(6, 6);
    QTest::newRow("zoom out") << 1302 << QPoint(6, 6);
    QTest::newRow("hand") << 1303 << QPoint(7, 7);
    QTest::newRow("grabbing hand") << 1304 << QPoint(8, 9);
}

void TestFCImage::cursorsAreRegistered()
{
    QFETCH(int, id);
    QFETCH(QPoint, hotSpot);
    QVERIFY(CursorRegistry::contains(id));
    const QCursor cursor = CursorRegistry::cursor(id);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    // Both the bitmap and the mask are read back as images so single pixels can be compared.
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    QCOMPARE(bits.size(), QSize(32, 32));
    QCOMPARE(mask.size(), QSize(32, 32));
    // The hot spot lies on the drawing (opaque: color1, black in the mask); the far corner is
    // clear, and the shape has a black outline.
    QCOMPARE(mask.pixelColor(hotSpot), QColor(Qt::black));
    QCOMPARE(mask.pixelColor(31, 31), QColor(Qt::white));
    // Counts opaque mask pixels and the opaque ones whose bitmap pixel is black, out of 1024 in
    // total.
    int opaque = 0;
    int black = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            opaque += mask.pixelColor(x, y) == QColor(Qt::black);
            black += mask.pixelColor(x, y) == QColor(Qt::black) && bits.pixelColor(x, y) == QColor(Qt::black);
        }
    }
    // The loose bounds show a real shape was drawn: neither a blank cursor nor a filled square.
    QVERIFY(opaque > 60 && opaque < 400);
    // Fewer black pixels than opaque ones means the shape has a fill inside its black outline.
    QVERIFY(black > 20 && black < opaque);
}

void TestFCImage::scaleIsClamped_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("events");
    // Zero and negative values clamp to 0.001 and 5000 clamps to 1000. Each clamped change emits
    // one scale event.
    QTest::newRow("zero") << 0.0 << 0.001 << 1;
    QTest::newRow("negative") << -2.0 << 0.001 << 1;
    QTest::newRow("5000") << 5000.0 << 1000.0 << 1;
    QTest::newRow("2.5") << 2.5 << 2.5 << 1;
    // Setting the scale it already has emits nothing.
    QTest::newRow("unchanged") << 1.0 << 1.0 << 0;
}

void TestFCImage::scaleIsClamped()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(int, events);
    auto view = makeView();
    QVERIFY(view);
    // The scale is applied to a 400 x 300 picture, so the change has a visible effect.
    view->SetPicture(testPicture(QSize(400, 300)));
    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    view->SetScale(value);
    QCOMPARE(view->Scale(), expected);
    QCOMPARE(scaleChanges.count(), events);
}

void TestFCImage::scaleWaitsForScaleMode()
{
    auto view = makeView();
    QVERIFY(view);
    view->SetScaleMode(smStretch);
    view->SetPicture(testPicture(QSize(400, 300)));
    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    QSignalSpy offsetChanges(view.get(), &TCustomFCImage::OnOffsetChange);
    // Outside smScale the scale is only stored: Scale() returns it, but no events fire and
    // MaxOffset stays (-1, -1).
    view->SetScale(2.0);
    QCOMPARE(view->Scale(), 2.0);
    QCOMPARE(scaleChanges.count(), 0);
    QCOMPARE(offsetChanges.count(), 0);
    QCOMPARE(view->MaxOffset(), QPoint(-1, -1));

    // Going back to smScale applies the stored 2.0. The 400 x 300 picture becomes 800 x 600, and
    // no scale event fires because the scale value did not change.
    view->SetScaleMode(smScale);
    QCOMPARE(scaleChanges.count(), 0);
    const QSize client = view->ClientSize();
    QCOMPARE(view->MaxOffset(), QPoint(800 - client.width(), 600 - client.height()));
    QCOMPARE(view->DestRect().size(), QSize(800, 600));
}

void TestFCImage::keypadWalksTheScales_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<double>>("walk");
    // Starting at 1.0, each keypad plus moves to the next entry of the default scale list. The
    // last press repeats 8.0 because the list has no larger step.
    QTest::newRow("plus") << int(Qt::Key_Plus) << QList<double>{1.5, 2.0, 4.0, 8.0, 8.0};
    // Keypad minus walks down the same list and stops at 0.1.
    QTest::newRow("minus") << int(Qt::Key_Minus) << QList<double>{0.75, 0.5, 0.25, 0.1, 0.1};
}

void TestFCImage::keypadWalksTheScales()
{
    QFETCH(int, key);
    QFETCH(QList<double>, walk);
    auto view = makeView();
    QVERIFY(view);
    // The view defaults to NoFocus. TabStop lets the click give it focus, which it needs to
    // receive the keys.
    view->SetTabStop(true);
    view->SetPicture(testPicture(QSize(400, 300)));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, clientPoint(*view, QPoint(20, 20)));
    QVERIFY(view->hasFocus());

    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    QList<double> seen;
    for (int i = 0; i < walk.size(); ++i) {
        // Only keys flagged with KeypadModifier zoom, as the check after the loop confirms.
        QTest::keyClick(view.get(), Qt::Key(key), Qt::KeypadModifier);
        seen << view->Scale();
    }
    QCOMPARE(seen, walk);
    // The last press found no further step: no event for it.
    QCOMPARE(scaleChanges.count(), walk.size() - 1);
    // The same keys off the keypad do nothing.
    QTest::keyClick(view.get(), Qt::Key(key == Qt::Key_Plus ? Qt::Key_Minus : Qt::Key_Plus));
    // The scale is still the last value from the walk.
    QCOMPARE(view->Scale(), walk.last());
}

void TestFCImage::zoomIsIgnored_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("picture");
    // Keypad zoom, Ctrl+click and Zoom() are tried in each mode other than smScale, and also in
    // smScale without a picture.
    QTest::newRow("stretch") << int(smStretch) << true;
    QTest::newRow("normal") << int(smNormal) << true;
    QTest::newRow("resize") << int(smResize) << true;
    QTest::newRow("no picture") << int(smScale) << false;
}

void TestFCImage::zoomIsIgnored()
{
    QFETCH(int, mode);
    QFETCH(bool, picture);
    auto view = makeView();
    QVERIFY(view);
    view->SetTabStop(true);
    view->SetScaleMode(TScaleMode(mode));
    if (picture)
        view->SetPicture(testPicture(QSize(400, 300)));
    view->setFocus();
    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    // Every zoom path is tried in turn: keypad plus, minus and asterisk, Ctrl+click, and a direct
    // Zoom(zkIn). None of them may change the scale.
    QTest::keyClick(view.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(view.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(view.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ControlModifier, clientPoint(*view, QPoint(30, 30)));
    view->Zoom(zkIn);
    QCOMPARE(view->Scale(), 1.0);
    QCOMPARE(scaleChanges.count(), 0);
}

void TestFCImage::fitShowsTheWholePictureCentred()
{
    auto view = makeView();
    QVERIFY(view);
    view->SetTabStop(true);
    view->SetImageAlignment(iaCenter);
    view->SetColor(Qt::black);
    // The 1000 x 500 picture at 1.0 is wider than the 300 x 200 view, so bars are showing before
    // the fit.
    view->SetPicture(plainPicture(QSize(1000, 500), Qt::white));
    QVERIFY(view->MaxOffset().x() > 0);
    view->setFocus();
    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    // Keypad asterisk fits the picture. The scale is min(300/1000, 200/500) = min(0.3, 0.4) = 0.3.
    QTest::keyClick(view.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    QCOMPARE(scaleChanges.count(), 1);
    // The bars went with the need for them: the whole 300 x 200 client takes 300 x 150.
    QCOMPARE(view->ClientSize(), QSize(300, 200));
    QCOMPARE(view->Scale(), 0.3);
    // 1000 x 500 at 0.3 is 300 x 150. Centring it in the 200-pixel height leaves (200 - 150) / 2 =
    // 25 above and below.
    QCOMPARE(view->DestRect(), QRect(0, 25, 300, 150));
    const QImage shown = view->grab().toImage();
    // Rows 10 and 190 lie in the 25-pixel bands above and below the picture and show the
    // background colour. Row 100 lies on the picture.
    QCOMPARE(pixelAt(shown, QPoint(150, 10)), QColor(Qt::black));
    QCOMPARE(pixelAt(shown, QPoint(150, 100)), QColor(Qt::white));
    QCOMPARE(pixelAt(shown, QPoint(150, 190)), QColor(Qt::black));
}

void TestFCImage::fitAfterBothBarsShowedHidesThem_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<TImageAlignment>("alignment");

    // 1000 x 700 in 300 x 200 gives min(0.3, 0.2857), so the height decides the fit.
    QTest::newRow("fits by height") << QSize(300, 200) << QSize(1000, 700) << iaTopLeft;
    // The photo viewer's view and a camera photo: fitted by width, the height left over is
    // smaller than a bar.
    QTest::newRow("photo viewer, fits by width") << QSize(603, 409) << QSize(6000, 4000) << iaCenter;
    // 603/8000 = 0.0754 and 409/6000 = 0.0682, so the height decides. The picture is about 545
    // pixels wide and leaves room at the sides.
    QTest::newRow("photo viewer, fits by height") << QSize(603, 409) << QSize(8000, 6000) << iaCenter;
}

void TestFCImage::fitAfterBothBarsShowedHidesThem()
{
    QFETCH(QSize, viewSize);
    QFETCH(QSize, pictureSize);
    QFETCH(TImageAlignment, alignment);

    auto view = makeView(viewSize);
    QVERIFY(view);
    view->SetImageAlignment(alignment);
    // As the photo viewer's enlarge button leaves it: larger than the view both ways, both
    // bars showing, and the client what they leave.
    view->SetScaleMode(smStretch);
    // The picture is loaded in smStretch, where no bars show. Then smScale and a scale of 1.5 make
    // it larger than the view both ways, for example 1500 x 1050 for the first row.
    view->SetPicture(plainPicture(pictureSize, Qt::white));
    view->SetScaleMode(smScale);
    view->SetScale(1.5);
    // Both bars must be showing before the fit, or the test would not reach the case it is about.
    QVERIFY(view->MaxOffset().x() > 0 && view->MaxOffset().y() > 0);
    QVERIFY(view->ClientSize().width() < viewSize.width() && view->ClientSize().height() < viewSize.height());
    view->Zoom(zkFit);
    // Fitted to the whole view, the picture needs neither bar, though measured against the
    // room the bars leave it would seem to.
    QCOMPARE(
        view->Scale(),
        std::min(double(viewSize.width()) / pictureSize.width(), double(viewSize.height()) / pictureSize.height()));
    QCOMPARE(view->ClientSize(), viewSize);
    QVERIFY(view->MaxOffset().x() <= 0 && view->MaxOffset().y() <= 0);
    // The view has at least one scroll bar child, and isHidden shows that each has been explicitly
    // hidden rather than only being off screen.
    const QList<QScrollBar *> bars = view->findChildren<QScrollBar *>();
    QVERIFY(!bars.isEmpty());
    for (const QScrollBar *bar : bars)
        QVERIFY(bar->isHidden());
}

void TestFCImage::scrollBarsPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QList<bool>>("bars"); // horizontal shown, enabled; vertical shown, enabled
    const QSize large(1000, 800);
    const QSize small(100, 80);
    QTest::newRow("normal, larger") << int(smNormal) << true << large << QList<bool>{true, true, true, true};
    // The 1000 x 100 picture is wider than the view but, even with a horizontal bar taking room,
    // not taller than it, so only the horizontal bar shows.
    QTest::newRow("normal, only wider") << int(smNormal) << true << QSize(1000, 100)
                                        << QList<bool>{true, true, false, false};
    QTest::newRow("scale, larger") << int(smScale) << true << large << QList<bool>{true, true, true, true};
    // A 100 x 80 picture fits, so with HideScrollBars on both bars are hidden.
    QTest::newRow("scale, fits") << int(smScale) << true << small << QList<bool>{false, false, false, false};
    // With HideScrollBars off, bars with nothing to scroll stay visible but disabled.
    QTest::newRow("scale, fits, bars kept") << int(smScale) << false << small << QList<bool>{true, false, true, false};
    // Stretch and resize never scroll. Their bars are hidden, or disabled when kept, even for a
    // large picture.
    QTest::newRow("stretch") << int(smStretch) << true << large << QList<bool>{false, false, false, false};
    QTest::newRow("stretch, bars kept") << int(smStretch) << false << large << QList<bool>{true, false, true, false};
    QTest::newRow("resize") << int(smResize) << true << large << QList<bool>{false, false, false, false};
    QTest::newRow("resize, bars kept") << int(smResize) << false << large << QList<bool>{true, false, true, false};
}

void TestFCImage::scrollBarsPerMode()
{
    QFETCH(int, mode);
    QFETCH(bool, hide);
    QFETCH(QSize, picture);
    QFETCH(QList<bool>, bars);
    auto view = makeView();
    QVERIFY(view);
    view->SetHideScrollBars(hide);
    view->SetScaleMode(TScaleMode(mode));
    view->SetPicture(testPicture(picture));
    const QScrollBar *h = view->HorizontalScrollBar();
    const QScrollBar *v = view->VerticalScrollBar();
    // A bar counts as enabled only while it is visible, so a hidden bar reads false in both of its
    // places.
    QCOMPARE((QList<bool>{h->isVisible(), h->isEnabled() && h->isVisible(), v->isVisible(),
                          v->isEnabled() && v->isVisible()}),
             bars);
    // A shown bar takes its room from the client area.
    const int extent = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.get());
    // Each visible bar takes the style's PM_ScrollBarExtent from the 300 x 200 widget, the
    // vertical bar from the width and the horizontal bar from the height.
    QCOMPARE(view->ClientSize(), QSize(300 - (v->isVisible() ? extent : 0), 200 - (h->isVisible() ? extent : 0)));
}

void TestFCImage::dragPans_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QPoint>("expected"); // (-1, -1): the maximum offset
    // Dragging moves the picture with the mouse, so the offset changes by minus the drag: 100 - 10
    // = 90.
    QTest::newRow("right 10") << QPoint(100, 100) << QPoint(10, 0) << QPoint(90, 100);
    QTest::newRow("left 10") << QPoint(100, 100) << QPoint(-10, 0) << QPoint(110, 100);
    QTest::newRow("down 10") << QPoint(100, 100) << QPoint(0, 10) << QPoint(100, 90);
    QTest::newRow("right at the left end") << QPoint(0, 0) << QPoint(10, 0) << QPoint(0, 0);
    // 4 - 10 = -6 clamps to 0, so the offset stays inside 0 to MaxOffset.
    QTest::newRow("right 10 from 4") << QPoint(4, 50) << QPoint(10, 0) << QPoint(0, 50);
    // At the far end, a drag that would push the offset past MaxOffset leaves it where it is.
    QTest::newRow("left at the right end") << QPoint(-1, -1) << QPoint(-10, -10) << QPoint(-1, -1);
}

void TestFCImage::dragPans()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, drag);
    QFETCH(QPoint, expected);
    auto view = makeView();
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(1000, 800)));
    const QPoint max = view->MaxOffset();
    QVERIFY(max.x() > 100 && max.y() > 100);
    // The (-1, -1) marker in the table is replaced by the real maximum, which is known only once
    // the picture is set.
    if (start == QPoint(-1, -1))
        start = max;
    if (expected == QPoint(-1, -1))
        expected = max;
    view->ScrollTo(start);
    QCOMPARE(view->Offset(), start);

    QSignalSpy offsetChanges(view.get(), &TCustomFCImage::OnOffsetChange);
    const QPoint from = clientPoint(*view, QPoint(120, 90));
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
    // A plain left press starts panning at once and shows the grabbing hand until the release.
    QVERIFY(view->IsPanning());
    QCOMPARE(view->CursorId(), int(ImageViewCursors::HandGrab));
    QTest::mouseMove(view.get(), from + drag);
    QCOMPARE(view->Offset(), expected);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, from + drag);
    QVERIFY(!view->IsPanning());
    QCOMPARE(view->CursorId(), int(ImageViewCursors::Hand));
    // A drag that clamps back to the start offset emits no offset event. Any other drag emits
    // exactly one.
    QCOMPARE(offsetChanges.count(), expected == start ? 0 : 1);
    if (expected != start) {
        // The bars follow the panned offset, so their values equal the offset.
        QCOMPARE(view->HorizontalScrollBar()->value(), expected.x());
        QCOMPARE(view->VerticalScrollBar()->value(), expected.y());
    }
}

void TestFCImage::ctrlClickZoomsAboutThePoint_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("scale");
    // From 1.0 a Ctrl+click steps one scale up to 1.5, and Ctrl+Shift+click one scale down to
    // 0.75.
    QTest::newRow("ctrl: in") << false << 1.5;
    QTest::newRow("ctrl+shift: out") << true << 0.75;
}

void TestFCImage::ctrlClickZoomsAboutThePoint()
{
    QFETCH(bool, shift);
    QFETCH(double, scale);
    auto view = makeView();
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(2000, 1600)));
    view->ScrollTo(QPoint(300, 300));
    const QPoint clicked(60, 40);
    // At scale 1.0 a client point plus the offset is the picture point: (60, 40) + (300, 300) =
    // (360, 340).
    const QPoint picturePoint = clicked + view->Offset();

    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    QTest::mouseClick(view.get(), Qt::LeftButton, modifiers, clientPoint(*view, clicked));
    QCOMPARE(view->Scale(), scale);
    QCOMPARE(scaleChanges.count(), 1);
    // The clicked point of the picture is now at the centre of the view.
    const QPoint expected(int(picturePoint.x() * scale), int(picturePoint.y() * scale));
    QCOMPARE(view->ViewCenter(), expected);
    // No focus to keep the modifiers: the cursor is the hand again.
    QCOMPARE(view->CursorId(), int(ImageViewCursors::Hand));
    QVERIFY(!view->IsPanning());
}

void TestFCImage::panRepaintsOnlyTheUncoveredStrip()
{
    auto view = makeView(QSize(320, 240));
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(1200, 900)));
    view->SetScale(2.0);
    view->ScrollTo(QPoint(600, 500));
    // 1200 x 900 at 2.0 is displayed as 2400 x 1800 in the 320 x 240 view, and a scaled copy is
    // planned for that.
    QCOMPARE(view->DisplayCopyKind(), DisplayCopy::Kind::Scaled);
    const QRect client = view->ClientRect();
    // Waits until the window is really on screen, then handles pending paints, so the recorder
    // sees only the paints the pan causes.
    QTRY_VERIFY(!view->visibleRegion().isEmpty());
    QCoreApplication::processEvents();

    PaintRecorder recorder(view.get());
    const QPoint from = clientPoint(*view, QPoint(150, 100));
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view.get(), from + QPoint(10, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(10, 0));
    // Dragging 10 to the right moves the offset from 600 to 590.
    QCOMPARE(view->Offset(), QPoint(590, 500));
    QTRY_VERIFY(recorder.paints > 0);
    // The picture moved right: only the strip it uncovered on the left is painted.
    QCOMPARE(recorder.painted.intersected(client).boundingRect(), QRect(client.topLeft(), QSize(10, client.height())));

    // What the screen now shows, moved pixels and the new strip, is what a full paint shows.
    const QImage onScreen = view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.copy(client), fresh.copy(client));
}

void TestFCImage::longJumpRepaintsEverything()
{
    auto view = makeView(QSize(320, 240));
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(1200, 900)));
    QCoreApplication::processEvents();
    PaintRecorder recorder(view.get());
    const QRect client = view->ClientRect();
    // A jump of more than half the client width makes the view repaint the whole client, as the
    // next check requires, rather than just a strip.
    view->ScrollTo(QPoint(client.width() / 2 + 1, 0));
    QTRY_VERIFY(recorder.paints > 0);
    QVERIFY(recorder.painted.contains(client));
}

void TestFCImage::scrollBarMovesTheView()
{
    auto view = makeView();
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(1000, 800)));
    QScrollBar *bar = view->VerticalScrollBar();
    QSignalSpy offsetChanges(view.get(), &TCustomFCImage::OnOffsetChange);
    // A click on the bar's lower trough asks for a page down.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 30));
    // A page step moves the offset by one client height.
    QCOMPARE(view->Offset(), QPoint(0, view->ClientSize().height()));
    QCOMPARE(bar->value(), view->Offset().y());
    QCOMPARE(offsetChanges.count(), 1);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(view->Offset().y(), view->MaxOffset().y());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // A single step is 5 pixels, the same as a Ctrl+arrow step.
    QCOMPARE(view->Offset().y(), view->MaxOffset().y() - 5);
}

void TestFCImage::barRepaintsWhenItsThumbMoves()
{
    auto view = makeView();
    QVERIFY(view);
    // A 20,000-pixel-wide picture gives the horizontal bar a range so long that a small offset
    // change leaves the thumb in place.
    view->SetPicture(testPicture(QSize(20000, 100)));
    QScrollBar *bar = view->HorizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QCoreApplication::processEvents();
    // The recorder watches the bar itself, so only the bar's own repaints are counted.
    PaintRecorder recorder(bar);
    // One pixel along a 20,000-pixel picture does not move the thumb: nothing to repaint.
    view->ScrollTo(QPoint(1, 0));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.paints, 0);
    // The bar's value still follows the offset even though nothing was repainted.
    QCOMPARE(bar->value(), 1);
    // To the far end it moves, and the bar shows it.
    view->ScrollTo(QPoint(view->MaxOffset().x(), 0));
    QTRY_VERIFY(recorder.paints > 0);
    QCOMPARE(bar->value(), view->MaxOffset().x());
}

void TestFCImage::badScaleEntryKeepsTheList_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("comma") << QStringLiteral("00,50");
    QTest::newRow("word") << QStringLiteral("big");
}

void TestFCImage::badScaleEntryKeepsTheList()
{
    QFETCH(QString, bad);
    TFCImage view;
    const QStringList mine{QStringLiteral("03.00"), QStringLiteral("00.50"), QStringLiteral("01.00")};
    view.SetStandardScales(mine);
    // The list is stored sorted in ascending order, whatever order it was given in.
    QCOMPARE(view.StandardScales(),
             (QStringList{QStringLiteral("00.50"), QStringLiteral("01.00"), QStringLiteral("03.00")}));
    try {
        // One bad entry throws ScaleValueError whose message quotes that entry. The stored list
        // keeps its earlier three values, and the valid 02.00 given with the bad one is not kept
        // either.
        view.SetStandardScales({QStringLiteral("02.00"), bad});
        QFAIL("no error");
    } catch (const ScaleValueError &error) {
        QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("'%1' is not a valid Scale value.").arg(bad));
    }
    QCOMPARE(view.StandardScales(),
             (QStringList{QStringLiteral("00.50"), QStringLiteral("01.00"), QStringLiteral("03.00")}));
}

void TestFCImage::alignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("expected");
    // A 100 x 50 picture in a 300 x 200 client.
    QTest::newRow("top left") << int(iaTopLeft) << false << int(smScale) << QRect(0, 0, 100, 50);
    // Right to left mirrors the horizontal placement: top left goes to x = 300 - 100 = 200, and
    // top right goes to 0.
    QTest::newRow("top left, rtl") << int(iaTopLeft) << true << int(smScale) << QRect(200, 0, 100, 50);
    QTest::newRow("top right") << int(iaTopRight) << false << int(smScale) << QRect(200, 0, 100, 50);
    QTest::newRow("top right, rtl: at the left") << int(iaTopRight) << true << int(smScale) << QRect(0, 0, 100, 50);
    // Centred: ((300 - 100) / 2, (200 - 50) / 2) = (100, 75).
    QTest::newRow("centre, scale") << int(iaCenter) << false << int(smScale) << QRect(100, 75, 100, 50);
    QTest::newRow("centre, normal") << int(iaCenter) << false << int(smNormal) << QRect(100, 75, 100, 50);
    QTest::newRow("centre, rtl") << int(iaCenter) << true << int(smNormal) << QRect(100, 75, 100, 50);
    // Resize fits the picture keeping its shape: min(300/100, 200/50) = 3 gives 300 x 150, centred
    // at y = 25.
    QTest::newRow("centre, resize") << int(iaCenter) << false << int(smResize) << QRect(0, 25, 300, 150);
    // Stretch fills the whole client, ignoring the picture's shape.
    QTest::newRow("centre, stretch fills") << int(iaCenter) << false << int(smStretch) << QRect(0, 0, 300, 200);
}

void TestFCImage::alignment()
{
    QFETCH(int, alignment);
    QFETCH(bool, rightToLeft);
    QFETCH(int, mode);
    QFETCH(QRect, expected);
    auto view = makeView();
    QVERIFY(view);
    view->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    view->SetColor(Qt::black);
    view->SetScaleMode(TScaleMode(mode));
    view->SetImageAlignment(TImageAlignment(alignment));
    view->SetPicture(plainPicture(QSize(100, 50), Qt::yellow));
    QCOMPARE(view->DestRect(), expected);
    const QImage shown = view->grab().toImage();
    QCOMPARE(pixelAt(shown, expected.center()), QColor(Qt::yellow));
    // The background is checked just beside the picture only where a column is left on that side;
    // 299 is the last column of the 300-wide client.
    if (expected.left() > 0)
        QCOMPARE(pixelAt(shown, QPoint(expected.left() - 1, expected.center().y())), QColor(Qt::black));
    if (expected.right() < 299)
        QCOMPARE(pixelAt(shown, QPoint(expected.right() + 1, expected.center().y())), QColor(Qt::black));
}

void TestFCImage::newPictureResetsScale_data()
{
    QTest::addColumn<bool>("lockScale");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("events");
    // A new picture resets the scale to 1.0 with one event, emits nothing when the scale is
    // already 1.0, and leaves a locked scale alone.
    QTest::newRow("reset") << false << 2.0 << 1.0 << 1;
    QTest::newRow("already 1.0") << false << 1.0 << 1.0 << 0;
    QTest::newRow("locked") << true << 2.0 << 2.0 << 0;
}

void TestFCImage::newPictureResetsScale()
{
    QFETCH(bool, lockScale);
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(int, events);
    auto view = makeView();
    QVERIFY(view);
    view->SetLockScale(lockScale);
    view->SetPicture(testPicture(QSize(500, 400)));
    view->SetScale(before);
    view->ScrollTo(QPoint(50, 50));
    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    QSignalSpy offsetChanges(view.get(), &TCustomFCImage::OnOffsetChange);
    view->SetPicture(testPicture(QSize(600, 500)));
    QCOMPARE(view->Scale(), after);
    QCOMPARE(scaleChanges.count(), events);
    // The view starts again at the aligned place.
    QCOMPARE(view->Offset(), QPoint(0, 0));
    // The offset goes from (50, 50) back to (0, 0), so at least one offset event fires.
    QVERIFY(offsetChanges.count() >= 1);
}

void TestFCImage::arrowKeysScroll_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QPoint>("step"); // in client widths and heights, or pixels with Ctrl
    // A plain arrow key scrolls a page, that is one client width or height.
    QTest::newRow("down: page") << int(Qt::Key_Down) << false << QPoint(0, 1);
    QTest::newRow("right: page") << int(Qt::Key_Right) << false << QPoint(1, 0);
    QTest::newRow("ctrl+up: line") << int(Qt::Key_Up) << true << QPoint(0, -5);
    QTest::newRow("ctrl+left: line") << int(Qt::Key_Left) << true << QPoint(-5, 0);
    // Paging up from 100 by a client height goes below 0, so the offset stops at 0.
    QTest::newRow("up: page, stops at 0") << int(Qt::Key_Up) << false << QPoint(0, -1);
}

void TestFCImage::arrowKeysScroll()
{
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(QPoint, step);
    auto view = makeView();
    QVERIFY(view);
    view->SetTabStop(true);
    view->SetPicture(testPicture(QSize(2000, 1600)));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, clientPoint(*view, QPoint(20, 20)));
    QVERIFY(view->hasFocus());
    const QPoint start(100, 100);
    view->ScrollTo(start);
    QTest::keyClick(view.get(), Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    const QSize client = view->ClientSize();
    // A page step is multiplied by the client size, which may be smaller than 300 x 200 when bars
    // show. A Ctrl step is used in pixels as given.
    const QPoint moved = ctrl ? step : QPoint(step.x() * client.width(), step.y() * client.height());
    // The clamp at 0 models how the view stops at the top and left edges.
    const QPoint expected(std::max(0, start.x() + moved.x()), std::max(0, start.y() + moved.y()));
    QCOMPARE(view->Offset(), expected);
}

void TestFCImage::cursorShowsWhatAClickWould()
{
    auto view = makeView();
    QVERIFY(view);
    view->SetTabStop(true);
    view->SetPicture(testPicture(QSize(500, 400)));
    view->setFocus();
    // Key events as the window system delivers them while a person holds Ctrl, adds Shift
    // and lets go of both (QTest's own key functions press and release every modifier anew).
    const auto key = [&view](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        // sendEvent delivers the event at once, so the cursor can be checked right after each
        // call.
        QApplication::sendEvent(view.get(), &event);
    };
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(view->CursorId(), int(ImageViewCursors::ZoomIn));
    // The hot spot confirms the cursor shown is the registered zoom-in cursor, not just its id.
    QCOMPARE(view->cursor().hotSpot(), QPoint(6, 6));
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->CursorId(), int(ImageViewCursors::ZoomOut));
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->CursorId(), int(ImageViewCursors::ZoomIn));
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(view->CursorId(), int(ImageViewCursors::Hand));
    // The hand's hot spot, (7, 7), shows the cursor itself changed back.
    QCOMPARE(view->cursor().hotSpot(), QPoint(7, 7));

    // Outside smScale a Ctrl+click does not zoom, and the cursor does not say it would.
    view->SetScaleMode(smStretch);
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(view->CursorId(), int(ImageViewCursors::Hand));
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
}

void TestFCImage::displayCopyKind_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("kind");
    using Kind = DisplayCopy::Kind;
    // These rows repeat cases from DisplayCopy's own test, now through the widget at the same 603
    // x 409 size.
    QTest::newRow("5000x3000 at 1.0: none") << QSize(5000, 3000) << int(smScale) << 1.0 << int(Kind::None);
    QTest::newRow("5000x3000 at 0.5: scaled") << QSize(5000, 3000) << int(smScale) << 0.5 << int(Kind::Scaled);
    QTest::newRow("4000x3000 at 2.0: natural size")
        << QSize(4000, 3000) << int(smScale) << 2.0 << int(Kind::NaturalSize);
    QTest::newRow("stretch: none") << QSize(4000, 3000) << int(smStretch) << 1.0 << int(Kind::None);
    QTest::newRow("resize: none") << QSize(4000, 3000) << int(smResize) << 1.0 << int(Kind::None);
}

void TestFCImage::displayCopyKind()
{
    QFETCH(QSize, picture);
    QFETCH(int, mode);
    QFETCH(double, scale);
    QFETCH(int, kind);
    auto view = makeView(QSize(603, 409));
    QVERIFY(view);
    // LockScale keeps the preset scale when SetPicture would reset it to 1.0. The scale is set
    // before the picture is given.
    view->SetLockScale(true);
    view->SetScaleMode(TScaleMode(mode));
    view->SetScale(scale);
    QImage image = plainPicture(picture, Qt::darkCyan);
    image.setPixelColor(picture.width() / 2, picture.height() / 2, Qt::red);
    view->SetPicture(image);
    QCOMPARE(int(view->DisplayCopyKind()), kind);
    // Whatever it paints from, the view shows the picture.
    const QImage shown = view->grab().toImage();
    // Whatever the view paints from, and even with no copy, the client shows the picture's colour.
    // near() allows for blending when scaled.
    QVERIFY(near(pixelAt(shown, view->ClientRect().topLeft() + QPoint(20, 20)), QColor(Qt::darkCyan)));
}

void TestFCImage::failedCopiesFallBack_data()
{
    QTest::addColumn<bool>("naturalFails");
    QTest::addColumn<int>("kind");
    QTest::newRow("scaled copy fails") << false << int(DisplayCopy::Kind::NaturalSize);
    QTest::newRow("every copy fails") << true << int(DisplayCopy::Kind::None);
}

void TestFCImage::failedCopiesFallBack()
{
    QFETCH(bool, naturalFails);
    QFETCH(int, kind);
    auto view = makeView();
    QVERIFY(view);
    // The maker refuses every size other than the picture's own and, in the second row, that size
    // too. This forces the fallbacks through the real view.
    view->SetDisplayCopyMaker([naturalFails](const QImage &source, const QSize &size) {
        if (size != source.size() || naturalFails)
            return QImage();
        return source;
    });
    QImage picture = plainPicture(QSize(600, 400), Qt::darkGreen);
    // With the scale locked at 1.5, the 600 x 400 picture is shown at 900 x 600. A scaled copy of
    // that size is what the maker refuses.
    view->SetLockScale(true);
    view->SetScale(1.5);
    view->SetPicture(picture);
    QCOMPARE(int(view->DisplayCopyKind()), kind);
    view->ScrollTo(QPoint(40, 30));
    const QImage shown = view->grab().toImage();
    // After scrolling, the centre still shows the picture, whichever copy the view fell back to.
    QVERIFY(near(pixelAt(shown, view->ClientRect().center()), QColor(Qt::darkGreen)));
}

void TestFCImage::reducedPictureAsksOnceForTheFullOne()
{
    auto view = makeView(QSize(300, 200));
    QVERIFY(view);
    view->SetScaleMode(smStretch);
    QSignalSpy needed(view.get(), &TCustomFCImage::fullPictureNeeded);
    const QImage full = testPicture(QSize(1200, 800));
    // The view is given a 300 x 200 reduced picture and told the full size. PictureSize reports
    // that full 1200 x 800 size.
    view->SetPicture(full.scaled(300, 200), full.size());
    QCOMPARE(view->PictureSize(), QSize(1200, 800));
    QCoreApplication::processEvents();
    // In stretch mode in a 300 x 200 view the reduced picture is enough, so no request is sent
    // even after events are processed.
    QCOMPARE(needed.count(), 0);

    // Zooming in needs more than the quick picture has: asked once.
    view->SetScaleMode(smScale);
    // The scroll range is computed from the full size, not from the 300 x 200 image held.
    QCOMPARE(view->MaxOffset(), QPoint(1200 - view->ClientSize().width(), 800 - view->ClientSize().height()));
    // The request arrives through the event loop, so the spy waits for it instead of checking the
    // count at once.
    QVERIFY(needed.wait());
    view->SetScale(2.0);
    QCoreApplication::processEvents();
    // Zooming further after the first request does not ask again.
    QCOMPARE(needed.count(), 1);

    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    QSignalSpy offsetChanges(view.get(), &TCustomFCImage::OnOffsetChange);
    const QPoint offset = view->Offset();
    // Swapping in the full picture keeps scale and offset and emits neither event, so the view
    // stays in the same place.
    view->SetFullPicture(full);
    QCOMPARE(view->Picture().size(), QSize(1200, 800));
    QCOMPARE(view->Offset(), offset);
    QCOMPARE(scaleChanges.count(), 0);
    QCOMPARE(offsetChanges.count(), 0);
    const QImage shown = view->grab().toImage();
    // The client centre in client coordinates plus the offset, divided by the 2.0 scale, gives the
    // picture pixel shown there. The tolerance 12 allows for smoothing.
    const QPoint picturePoint = (view->ClientRect().center() - view->ClientRect().topLeft() + offset) / 2;
    QVERIFY(near(pixelAt(shown, view->ClientRect().center()), full.pixelColor(picturePoint), 12));
}

void TestFCImage::mouseReportsComeInTheirOrder()
{
    auto view = makeView();
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(1000, 800)));
    view->ScrollTo(QPoint(100, 100));
    QList<QString> seen;
    // A press is reported after the view's own handling, a move before it.
    connect(view.get(), &TCustomFCImage::OnMouseDown, this,
            [&](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &position) {
                // Qt::LeftButton is 1. Panning is already 1 when OnMouseDown arrives, so the view
                // handled the press before reporting it.
                seen << QStringLiteral("down %1 panning %2 at %3,%4")
                            .arg(int(button))
                            .arg(view->IsPanning())
                            .arg(position.x())
                            .arg(position.y());
            });
    connect(view.get(), &TCustomFCImage::OnMouseMove, this, [&](Qt::KeyboardModifiers, const QPoint &) {
        // The move is reported at offset 100, before the drag moves the offset to 90.
        seen << QStringLiteral("move at offset %1").arg(view->Offset().x());
    });
    connect(view.get(), &TCustomFCImage::OnMouseUp, this, [&](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) {
        // Panning has ended by the time OnMouseUp is reported, and OnClick comes after it.
        seen << QStringLiteral("up panning %1").arg(view->IsPanning());
    });
    connect(view.get(), &TCustomFCImage::OnClick, this, [&] { seen << QStringLiteral("click"); });
    const QPoint at = clientPoint(*view, QPoint(50, 40));
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(view.get(), at + QPoint(10, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at + QPoint(10, 0));
    QCOMPARE(seen,
             (QList<QString>{QStringLiteral("down 1 panning 1 at 50,40"), QStringLiteral("move at offset 100"),
                             QStringLiteral("up panning 0"), QStringLiteral("click")}));
    // The move was applied after it was reported: 100 - 10 = 90.
    QCOMPARE(view->Offset().x(), 90);
}

void TestFCImage::designModeLeavesPressesAlone()
{
    auto view = makeView();
    QVERIFY(view);
    view->SetPicture(testPicture(QSize(1000, 800)));
    view->SetDesignMode(true);
    QSignalSpy downs(view.get(), &TCustomFCImage::OnMouseDown);
    QSignalSpy scaleChanges(view.get(), &TCustomFCImage::OnScaleChange);
    const QPoint at = clientPoint(*view, QPoint(50, 40));
    // In design mode the Ctrl+click and the plain press are both still reported as downs. Neither
    // zooms nor starts a pan.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(view.get(), at + QPoint(-20, -20));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-20, -20));
    QCOMPARE(downs.count(), 2);
    QCOMPARE(scaleChanges.count(), 0);
    QCOMPARE(view->Offset(), QPoint(0, 0));
}

void TestFCImage::shrinkingTheViewStartsAtTheAlignedPlace()
{
    auto view = makeView(QSize(400, 300));
    QVERIFY(view);
    view->SetImageAlignment(iaCenter);
    view->SetPicture(testPicture(QSize(360, 260)));
    // 360 x 260 fits in the 400 x 300 view, so the scroll range is negative and nothing scrolls
    // yet.
    QVERIFY(view->MaxOffset().x() < 0);
    // The picture no longer fits: the view shows its centre, with bars to reach the rest.
    view->resize(200, 150);
    // Resizing is handled through events, so the test waits until the bar has shown.
    QTRY_VERIFY(view->HorizontalScrollBar()->isVisible());
    QVERIFY(view->MaxOffset().x() > 0 && view->MaxOffset().y() > 0);
    // Half the new range in each axis is the centred place that iaCenter asks for.
    QCOMPARE(view->Offset(), QPoint(view->MaxOffset().x() / 2, view->MaxOffset().y() / 2));
    QCOMPARE(view->HorizontalScrollBar()->value(), view->Offset().x());
}

void TestFCImage::publishedProperties()
{
    TFCImage view;
    // The enum properties accept a plain int through the meta-object system.
    QVERIFY(view.setProperty("ScaleMode", int(smStretch)));
    QCOMPARE(view.ScaleMode(), smStretch);
    QVERIFY(view.setProperty("ImageAlignment", int(iaCenter)));
    QCOMPARE(view.ImageAlignment(), iaCenter);
    QVERIFY(view.setProperty("BorderStyle", int(bsNone)));
    // Without the sunken edge the client is the whole 192 x 192 widget, not 188 x 188.
    QCOMPARE(view.ClientSize(), QSize(192, 192));
    // A number no enumeration has leaves the property as it was.
    view.setProperty("ScaleMode", 7);
    QCOMPARE(view.ScaleMode(), smStretch);
    // Scale and HideScrollBars can be read through the property system too, and still have their
    // defaults.
    QCOMPARE(view.property("Scale").toDouble(), 1.0);
    QCOMPARE(view.property("HideScrollBars").toBool(), true);
}

// These tests create and show widgets, so they need QTEST_MAIN's full QApplication.
QTEST_MAIN(TestFCImage)
#include "TestFCImage.moc"
