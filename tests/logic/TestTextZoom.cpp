/*
 * Table-driven checks of TextZoom's fixed ladder of text sizes, which runs from 50 to 300 percent
 * and includes the normal size. stepped moves a percent by a number of notches and stops at the
 * ends. valid turns a stored number into a usable step. percentText writes a percent in Persian
 * digits with a percent sign. One test walks the ladder a notch at a time in each direction and
 * requires the walk to match steps() exactly.
 */
#include <QTest>

#include "logic/TextZoom.h"

using namespace Qt::StringLiterals;

class TestTextZoom : public QObject
{
    Q_OBJECT

private slots:
    void stepped_data();
    void stepped();
    void valid_data();
    void valid();
    void everyStepIsReachedBothWays();
    void percentText_data();
    void percentText();
};

void TestTextZoom::stepped_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    // One notch from 100 gives 110 or 90; three notches up pass 110 and one more step before
    // landing on 150.
    QTest::newRow("one larger") << 100 << 1 << 110;
    QTest::newRow("one smaller") << 100 << -1 << 90;
    QTest::newRow("three larger") << 100 << 3 << 150;
    QTest::newRow("none") << 125 << 0 << 125;
    QTest::newRow("largest stays") << 300 << 1 << 300;
    QTest::newRow("smallest stays") << 50 << -1 << 50;
    // Extra notches beyond the ends are absorbed: 90 moved 40 up stops at 300 and does not
    // overflow or wrap.
    QTest::newRow("many notches stop at the largest") << 90 << 40 << 300;
    QTest::newRow("many notches stop at the smallest") << 250 << -40 << 50;
    // A value between steps goes to the nearest step in the chosen direction, not a full notch
    // from itself: 105 up is 110, 105 down is 100.
    QTest::newRow("between steps, larger") << 105 << 1 << 110;
    QTest::newRow("between steps, smaller") << 105 << -1 << 100;
    // A value outside the ladder comes back inside with a single notch: 400 down is 300 and 10 up
    // is 50.
    QTest::newRow("above the largest comes back down") << 400 << -1 << 300;
    QTest::newRow("below the smallest comes up") << 10 << 1 << 50;
}

void TestTextZoom::stepped()
{
    QFETCH(int, percent);
    QFETCH(int, count);
    QFETCH(int, result);
    QCOMPARE(TextZoom::stepped(percent, count), result);
}

void TestTextZoom::valid_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("result");
    QTest::newRow("a step") << 150 << 150;
    // valid snaps to the nearest step (148 becomes 150) and clamps positive values to the ends,
    // but zero or a negative value counts as no stored size and gives 100.
    QTest::newRow("near a step") << 148 << 150;
    QTest::newRow("too large") << 1000 << 300;
    QTest::newRow("too small but a size") << 5 << 50;
    QTest::newRow("zero is no size") << 0 << 100;
    QTest::newRow("negative is no size") << -150 << 100;
}

void TestTextZoom::valid()
{
    QFETCH(int, stored);
    QFETCH(int, result);
    QCOMPARE(TextZoom::valid(stored), result);
}

// From the normal size up to the largest and down to the smallest, visiting each step once.
void TestTextZoom::everyStepIsReachedBothWays()
{
    QList<int> up{TextZoom::smallest()};
    // If stepped never reached largest this loop would not end; a skipped or repeated step shows
    // up as a mismatch with steps().
    while (up.last() != TextZoom::largest())
        up.append(TextZoom::stepped(up.last(), 1));
    QCOMPARE(up, TextZoom::steps());
    QList<int> down{TextZoom::largest()};
    while (down.first() != TextZoom::smallest())
        down.prepend(TextZoom::stepped(down.first(), -1));
    QCOMPARE(down, TextZoom::steps());
    QCOMPARE(TextZoom::smallest(), 50);
    QCOMPARE(TextZoom::largest(), 300);
    QVERIFY(TextZoom::steps().contains(TextZoom::kNormal));
}

void TestTextZoom::percentText_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("150") << 150 << u"۱۵۰٪"_s;
    QTest::newRow("50") << 50 << u"۵۰٪"_s;
}

void TestTextZoom::percentText()
{
    QFETCH(int, percent);
    QFETCH(QString, text);
    QCOMPARE(TextZoom::percentText(percent), text);
}

QTEST_GUILESS_MAIN(TestTextZoom)
#include "TestTextZoom.moc"
