/*
 * Checks the designer's eight resize handles in two table tests: place gives the top-left corner
 * of each handle's square on a control, and resized turns a control rectangle, a dragged handle
 * and the pointer position into the new rectangle. Handles are numbered clockwise from 0 at the
 * top-left corner, and the odd numbers are the middles of the edges.
 */
#include <QtTest>

#include "skin/DesignerHandles.h"

class TestDesignerHandles : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
    void resized_data();
    void resized();
};

// The far-side handles start 5 in from the far edges (100 + 41 - 5 = 136, 50 + 31 - 5 = 76), and
// an odd size shows the rounding of the middles: 41 / 2 = 20 gives 100 + 20 - 2 = 118.
void TestDesignerHandles::place_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("expected");

    // On a control at (100, 50), 41 x 31: the middles use integer halves, less two.
    QTest::newRow("0 top-left") << 0 << QPoint(100, 50);
    QTest::newRow("1 top") << 1 << QPoint(118, 50);
    QTest::newRow("2 top-right") << 2 << QPoint(136, 50);
    QTest::newRow("3 right") << 3 << QPoint(136, 63);
    QTest::newRow("4 bottom-right") << 4 << QPoint(136, 76);
    QTest::newRow("5 bottom") << 5 << QPoint(118, 76);
    QTest::newRow("6 bottom-left") << 6 << QPoint(100, 76);
    QTest::newRow("7 left") << 7 << QPoint(100, 63);
}

void TestDesignerHandles::place()
{
    QFETCH(int, handle);
    QFETCH(QPoint, expected);
    const QRect control(100, 50, 41, 31);
    QCOMPARE(DesignerHandles::place(handle, control), expected);
    // Every handle lies inside the control.
    QVERIFY(control.contains(QRect(expected, QSize(DesignerHandles::side, DesignerHandles::side))));
}

// Each row keeps the edges its handle does not move. Handle 0 dragged to (90, 45) sets the left
// and top edges, so the width becomes 140 - 90 = 50 and the height 80 - 45 = 35. An edge handle
// ignores the pointer's other coordinate.
void TestDesignerHandles::resized_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("expected");

    // Control at (100, 50), 40 x 30: right edge 140, bottom edge 80.
    QTest::newRow("0 keeps the bottom-right corner") << 0 << QPoint(90, 45) << QRect(90, 45, 50, 35);
    QTest::newRow("1 only the top") << 1 << QPoint(500, 60) << QRect(100, 60, 40, 20);
    QTest::newRow("2 right and top") << 2 << QPoint(150, 40) << QRect(100, 40, 50, 40);
    QTest::newRow("3 only the right") << 3 << QPoint(120, 999) << QRect(100, 50, 20, 30);
    QTest::newRow("4 right and bottom") << 4 << QPoint(160, 100) << QRect(100, 50, 60, 50);
    QTest::newRow("5 only the bottom, down") << 5 << QPoint(0, 90) << QRect(100, 50, 40, 40);
    QTest::newRow("5 only the bottom, up") << 5 << QPoint(0, 60) << QRect(100, 50, 40, 10);
    QTest::newRow("6 left and bottom") << 6 << QPoint(110, 70) << QRect(110, 50, 30, 20);
    QTest::newRow("7 only the left") << 7 << QPoint(80, -5) << QRect(80, 50, 60, 30);
    // An edge that reaches or crosses the opposite one stops a pixel short of it, so the rectangle
    // never flips or empties: handle 0 dragged to (400, 300) leaves left 139 and top 79, a 1 x 1
    // square at the fixed bottom-right corner.
    QTest::newRow("edge onto the opposite one stops at 1") << 3 << QPoint(100, 0) << QRect(100, 50, 1, 30);
    QTest::newRow("right across the left stops at 1 x 1") << 4 << QPoint(20, 10) << QRect(100, 50, 1, 1);
    QTest::newRow("left across the right stops at 1 x 1") << 0 << QPoint(400, 300) << QRect(139, 79, 1, 1);
    QTest::newRow("top across the bottom") << 1 << QPoint(0, 200) << QRect(100, 79, 40, 1);
}

void TestDesignerHandles::resized()
{
    QFETCH(int, handle);
    QFETCH(QPoint, point);
    QFETCH(QRect, expected);
    const QRect result = DesignerHandles::resized(QRect(100, 50, 40, 30), handle, point);
    QCOMPARE(result, expected);
    // The lower bound is checked on every row, not only on the rows that clamp.
    QVERIFY(result.width() >= 1 && result.height() >= 1);
}

QTEST_GUILESS_MAIN(TestDesignerHandles)
#include "TestDesignerHandles.moc"
