/*
 * Checks that ReadingOrder::order returns the indices of the given rectangles in reading order,
 * which these rows expect to run right to left within a line and line by line from the top down.
 */
#include <QTest>

#include "logic/ReadingOrder.h"

class TestReadingOrder : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
};

void TestReadingOrder::order_data()
{
    QTest::addColumn<QList<QRect>>("places");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("one line, right to left")
        << QList<QRect>{{10, 0, 20, 20}, {100, 0, 20, 20}, {50, 0, 20, 20}} << QList<int>{1, 2, 0};
    QTest::newRow("lines from the top down")
        << QList<QRect>{{0, 100, 20, 20}, {0, 0, 20, 20}, {0, 50, 20, 20}} << QList<int>{1, 2, 0};
    QTest::newRow("a column of buttons beside a tall list is read first")
        << QList<QRect>{{0, 0, 300, 400}, {400, 100, 100, 25}, {400, 125, 100, 25}, {400, 150, 100, 25}}
        << QList<int>{1, 2, 3, 0};
    QTest::newRow("two lists side by side, the right one first")
        << QList<QRect>{{32, 144, 377, 412}, {440, 144, 185, 412}} << QList<int>{1, 0};
    QTest::newRow("the same right edge: the higher first")
        << QList<QRect>{{420, 348, 16, 16}, {420, 294, 16, 16}} << QList<int>{1, 0};
    // Rects 1 (top 249) and 2 (top 240, 40 high) overlap vertically and so share a line, with the
    // right one read first; rect 0 at top 547 lies below both and comes last, even though its
    // right edge, 680, is far right of rect 2's.
    QTest::newRow("a control below every other starts a line of its own")
        << QList<QRect>{{600, 547, 80, 25}, {631, 249, 169, 25}, {0, 240, 100, 40}} << QList<int>{1, 2, 0};
    QTest::newRow("nothing") << QList<QRect>{} << QList<int>{};
}

void TestReadingOrder::order()
{
    QFETCH(QList<QRect>, places);
    QFETCH(QList<int>, expected);
    QCOMPARE(ReadingOrder::order(places), expected);
}

QTEST_GUILESS_MAIN(TestReadingOrder)
#include "TestReadingOrder.moc"
