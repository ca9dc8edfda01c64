/*
 * Checks ImageGeometry's placement arithmetic with table-driven Qt tests. Each _data slot builds
 * named rows, and its partner slot fetches one row and compares one static call against the
 * expected value. Most rows assume a 400 x 300 client area, so the expected numbers are worked
 * from that size. No slot shares state with another, because every call gets all its inputs as
 * arguments. The last slot checks exact source rectangles directly, without a table.
 */
#include <QTest>

#include "imageview/ImageGeometry.h"

// The view's placement arithmetic: sizes per mode, limits of scrolling, alignment in both
// reading directions and the rectangles painting maps between.
class TestImageGeometry : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each x_data slot before x and calls x once per row, so the two names of a pair
    // must match.
    void maxOffset_data();
    void maxOffset();
    void fitScale_data();
    void fitScale();
    void alignedOffset_data();
    void alignedOffset();
    void clampedOffset_data();
    void clampedOffset();
    void scrollRepaintsAll_data();
    void scrollRepaintsAll();
    void scrollTarget_data();
    void scrollTarget();
    void sourceRect_data();
    void sourceRect();
    void destRect_data();
    void destRect();
    void exactSourceJoins();
};

void TestImageGeometry::maxOffset_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("expected");
    const QSize big(1000, 500);
    // Normal mode at scale 1 gives picture minus client: 1000 - 400 = 600 and 500 - 300 = 200. A
    // smaller picture makes both values negative.
    QTest::newRow("normal") << int(smNormal) << big << 1.0 << QPoint(600, 200);
    QTest::newRow("normal small") << int(smNormal) << QSize(100, 50) << 1.0 << QPoint(-300, -250);
    // Stretch yields (-1, -1) whatever the picture is, so neither axis scrolls.
    QTest::newRow("stretch") << int(smStretch) << big << 1.0 << QPoint(-1, -1);
    // 1000 x 0.333 = 333 and 500 x 0.333 = 166.5, which truncates to 166 before the client size is
    // subtracted.
    QTest::newRow("scale 0.333 truncates") << int(smScale) << big << 0.333 << QPoint(333 - 400, 166 - 300);
    QTest::newRow("scale 2") << int(smScale) << big << 2.0 << QPoint(1600, 700);
    // Fit 0.4: 400 x 200 in 400 x 300.
    QTest::newRow("resize never positive") << int(smResize) << big << 1.0 << QPoint(0, -100);
    // The fit scale is min(400 / 40, 300 / 10) = 10, giving 400 x 100, so x stays 0 and y is 100 -
    // 300 = -200.
    QTest::newRow("resize small") << int(smResize) << QSize(40, 10) << 1.0 << QPoint(0, -200);
}

void TestImageGeometry::maxOffset()
{
    QFETCH(int, mode);
    QFETCH(QSize, picture);
    QFETCH(double, scale);
    QFETCH(QPoint, expected);
    // Mode travels as an int column and is cast back here. The client is 400 x 300 in every row.
    QCOMPARE(ImageGeometry::maxOffset(TScaleMode(mode), picture, QSize(400, 300), scale), expected);
}

void TestImageGeometry::fitScale_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("expected");
    // The fit scale is the smaller of client over picture on each axis: min(400 / 800, 300 / 100)
    // = 0.5.
    QTest::newRow("wide") << QSize(800, 100) << 0.5;
    QTest::newRow("tall") << QSize(100, 600) << 0.5;
    QTest::newRow("small") << QSize(40, 10) << 10.0;
    // A picture with an empty dimension yields a scale of 0.
    QTest::newRow("no width") << QSize(0, 10) << 0.0;
    QTest::newRow("no height") << QSize(10, 0) << 0.0;
}

void TestImageGeometry::fitScale()
{
    QFETCH(QSize, picture);
    QFETCH(double, expected);
    QCOMPARE(ImageGeometry::fitScale(picture, QSize(400, 300)), expected);
}

void TestImageGeometry::alignedOffset_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QPoint>("maxOffset");
    QTest::addColumn<QPoint>("expected");
    const QPoint larger(600, 200);
    const QPoint fits(-301, -251);
    QTest::newRow("top left, ltr, larger") << int(iaTopLeft) << false << larger << QPoint(0, 0);
    // Right to left mirrors only the horizontal choice: top left takes the full x offset of 600
    // and top right takes 0, while vertical placement is unchanged.
    QTest::newRow("top left, rtl, larger") << int(iaTopLeft) << true << larger << QPoint(600, 0);
    // Centre uses half the maximum on each axis, in both reading directions.
    QTest::newRow("centre, ltr, larger") << int(iaCenter) << false << larger << QPoint(300, 100);
    QTest::newRow("centre, rtl, larger") << int(iaCenter) << true << larger << QPoint(300, 100);
    QTest::newRow("top right, ltr, larger") << int(iaTopRight) << false << larger << QPoint(600, 0);
    QTest::newRow("top right, rtl, larger") << int(iaTopRight) << true << larger << QPoint(0, 0);
    // Along an axis that fits, the negative offset moves the picture into the client area;
    // the halves cut toward zero.
    QTest::newRow("top left, ltr, fits") << int(iaTopLeft) << false << fits << QPoint(0, 0);
    QTest::newRow("top left, rtl, fits") << int(iaTopLeft) << true << fits << QPoint(-301, 0);
    QTest::newRow("centre, fits") << int(iaCenter) << false << fits << QPoint(-150, -125);
    QTest::newRow("centre, rtl, fits") << int(iaCenter) << true << fits << QPoint(-150, -125);
    QTest::newRow("top right, ltr, fits") << int(iaTopRight) << false << fits << QPoint(-301, 0);
    QTest::newRow("top right, rtl, fits") << int(iaTopRight) << true << fits << QPoint(0, 0);
}

void TestImageGeometry::alignedOffset()
{
    QFETCH(int, alignment);
    QFETCH(bool, rightToLeft);
    QFETCH(QPoint, maxOffset);
    QFETCH(QPoint, expected);
    QCOMPARE(ImageGeometry::alignedOffset(TImageAlignment(alignment), maxOffset, rightToLeft), expected);
}

void TestImageGeometry::clampedOffset_data()
{
    QTest::addColumn<QPoint>("requested");
    QTest::addColumn<QPoint>("maxOffset");
    QTest::addColumn<QPoint>("expected");
    const QPoint aligned(-40, -7);
    QTest::newRow("inside") << QPoint(10, 20) << QPoint(100, 100) << QPoint(10, 20);
    QTest::newRow("below zero") << QPoint(-5, -9) << QPoint(100, 100) << QPoint(0, 0);
    QTest::newRow("past the end") << QPoint(150, 101) << QPoint(100, 100) << QPoint(100, 100);
    // An axis whose maximum is negative takes the aligned offset passed in, (-40, -7), instead of
    // the request. An axis whose maximum is zero or more is clamped into 0..maximum.
    QTest::newRow("fits: aligned") << QPoint(50, 50) << QPoint(-80, -15) << aligned;
    // Axes are handled independently: x is clamped to 30 while y falls back to the aligned -7.
    QTest::newRow("mixed") << QPoint(50, 50) << QPoint(30, -15) << QPoint(30, -7);
    // A zero maximum counts as scrollable, so both axes clamp to 0 and the aligned value is not
    // used.
    QTest::newRow("zero maximum") << QPoint(50, -3) << QPoint(0, 0) << QPoint(0, 0);
}

void TestImageGeometry::clampedOffset()
{
    QFETCH(QPoint, requested);
    QFETCH(QPoint, maxOffset);
    QFETCH(QPoint, expected);
    QCOMPARE(ImageGeometry::clampedOffset(requested, maxOffset, QPoint(-40, -7)), expected);
}

void TestImageGeometry::scrollRepaintsAll_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("all");
    // From (100, 100) in a 400 x 300 client: half is 200 x 150.
    QTest::newRow("ten pixels") << QPoint(110, 100) << false;
    // A move of 200 across equals half of the 400 width and still scrolls. Only a move strictly
    // beyond half, on either axis, repaints everything.
    QTest::newRow("exactly half across") << QPoint(300, 100) << false;
    QTest::newRow("past half across") << QPoint(301, 100) << true;
    QTest::newRow("past half down") << QPoint(100, 251) << true;
    // The size of the move decides, so moving back 151 pixels to -51 counts the same as moving
    // forward.
    QTest::newRow("past half back") << QPoint(100, -51) << true;
}

void TestImageGeometry::scrollRepaintsAll()
{
    QFETCH(QPoint, to);
    QFETCH(bool, all);
    QCOMPARE(ImageGeometry::scrollRepaintsAll(QPoint(100, 100), to, QSize(400, 300)), all);
}

void TestImageGeometry::scrollTarget_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("expected");
    // current 100, page 300, maximum 700, tracking 432
    QTest::newRow("line back") << int(ScrollRequest::LineBack) << 95;
    QTest::newRow("line forward") << int(ScrollRequest::LineForward) << 105;
    // Page steps move by the page size, 100 - 300 = -200, and the result is not clamped to 0 here.
    QTest::newRow("page back") << int(ScrollRequest::PageBack) << -200;
    QTest::newRow("page forward") << int(ScrollRequest::PageForward) << 400;
    QTest::newRow("track") << int(ScrollRequest::Track) << 432;
    QTest::newRow("start") << int(ScrollRequest::ToStart) << 0;
    QTest::newRow("end") << int(ScrollRequest::ToEnd) << 700;
    // End of scrolling keeps the current position.
    QTest::newRow("end of scrolling") << int(ScrollRequest::EndScroll) << 100;
}

void TestImageGeometry::scrollTarget()
{
    QFETCH(int, request);
    QFETCH(int, expected);
    QCOMPARE(ImageGeometry::scrollTarget(ScrollRequest(request), 100, 300, 700, 432), expected);
}

void TestImageGeometry::sourceRect_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("expected");
    // r = (10, 20, 30, 40) with offset (5, 7): moved to (15, 27)-(45, 67).
    QTest::newRow("normal: moved only") << int(smNormal) << 2.0 << QRect(15, 27, 30, 40);
    // The edges are mapped, not the size. Halving (15, 27)-(45, 67) gives 7.5, 13.5, 22.5 and
    // 33.5, which round to 8, 14, 23 and 34, so the width is 15 and the height is 20.
    QTest::newRow("scale 2: halved") << int(smScale) << 2.0 << QRect(8, 14, 15, 20);
    QTest::newRow("scale 0.5: doubled") << int(smScale) << 0.5 << QRect(30, 54, 60, 80);
    // 15 / 3 = 5, 27 / 3 = 9, 45 / 3 = 15, 67 / 3 = 22.33 -> 22
    QTest::newRow("scale 3: rounded edges") << int(smScale) << 3.0 << QRect(5, 9, 10, 13);
}

void TestImageGeometry::sourceRect()
{
    QFETCH(int, mode);
    QFETCH(double, scale);
    QFETCH(QRect, expected);
    QCOMPARE(ImageGeometry::sourceRect(QRect(10, 20, 30, 40), QPoint(5, 7), TScaleMode(mode), scale), expected);
}

void TestImageGeometry::destRect_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    // client 400 x 300, scale 1.5, offset (20, -10)
    QTest::newRow("normal") << int(smNormal) << QSize(100, 80) << QRect(-20, 10, 100, 80);
    // 101 x 1.5 = 151.5 ends as a width of 151. The rectangle starts at the negated offset, (-20,
    // 10).
    QTest::newRow("scale") << int(smScale) << QSize(101, 80) << QRect(-20, 10, 151, 120);
    QTest::newRow("stretch ignores offset") << int(smStretch) << QSize(100, 80) << QRect(0, 0, 400, 300);
    // Resize ignores the scale of 1.5 and uses the fit scale min(400 / 100, 300 / 100) = 3, so 100
    // x 100 becomes 300 x 300.
    QTest::newRow("resize") << int(smResize) << QSize(100, 100) << QRect(-20, 10, 300, 300);
    // A picture with zero width yields a null rectangle.
    QTest::newRow("empty picture") << int(smStretch) << QSize(0, 80) << QRect();
}

void TestImageGeometry::destRect()
{
    QFETCH(int, mode);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    QCOMPARE(ImageGeometry::destRect(TScaleMode(mode), picture, QSize(400, 300), 1.5, QPoint(20, -10)), expected);
}

void TestImageGeometry::exactSourceJoins()
{
    // Two strips side by side map to source rectangles that meet exactly, even where the
    // rounded SourceRect would leave a gap or an overlap.
    const QSize displayed(2000, 1000);
    const QSize held(1000, 500);
    // A picture displayed 2000 wide but held at 1000 halves every coordinate: x 0..11 plus the
    // offset of 5 is 5..16 displayed, which is 2.5..8 held.
    const QRectF left = ImageGeometry::exactSourceRect(QRect(0, 0, 11, 50), QPoint(5, 0), displayed, held);
    const QRectF right = ImageGeometry::exactSourceRect(QRect(11, 0, 10, 50), QPoint(5, 0), displayed, held);
    // QRectF::right() is x plus width, so equality here means the two strips meet at 8 with no gap
    // and no overlap.
    QCOMPARE(left.right(), right.left());
    QCOMPARE(left.left(), 2.5);
    // A picture held reduced maps at its own size.
    const QRectF reduced =
        ImageGeometry::exactSourceRect(QRect(0, 0, 100, 100), QPoint(0, 0), QSize(1000, 1000), QSize(250, 250));
    // A picture displayed at 1000 but held at 250 maps by a factor of 0.25, so 100 x 100 becomes
    // 25 x 25.
    QCOMPARE(reduced, QRectF(0, 0, 25, 25));
}

// Runs the tests with only a core application, since no widget is created. The moc include
// supplies the Q_OBJECT code for this class, which is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestImageGeometry)
#include "TestImageGeometry.moc"
