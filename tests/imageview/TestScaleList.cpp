/*
 * Tests the zoom steps and normalizing rules of ScaleList without any view. zoomStep takes a list
 * of scale texts, the current scale and a direction, and gives the next scale or an empty
 * optional. The data rows expect three things: a step stays put at either end of the list, a scale
 * outside the list snaps to the nearest end in both directions, and an empty list gives no step at
 * all. normalized sorts the entries as text and drops duplicates. On a bad entry it throws a
 * ScaleValueError that names that entry.
 */
#include <QTest>

#include "imageview/ScaleList.h"

// The zoom steps and the rules of the standard scale list, without a view.
class TestScaleList : public QObject
{
    Q_OBJECT

private slots:
    void zoomStep_data();
    void zoomStep();
    void walkInAndOut_data();
    void walkInAndOut();
    void normalizedSortsAsText();
    void badEntryNamesIt_data();
    void badEntryNamesIt();
};

void TestScaleList::zoomStep_data()
{
    QTest::addColumn<QStringList>("scales");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<double>("expected"); // -1: no step at all

    // The rows fix the neighbours in the default list: around 1.0 it steps to 1.5 and 0.75, and
    // its ends are 0.1 and 8.0.
    const QStringList defaults = ScaleList::defaults();
    QTest::newRow("1.0 in") << defaults << 1.0 << true << 1.5;
    QTest::newRow("1.0 out") << defaults << 1.0 << false << 0.75;
    QTest::newRow("0.6 in") << defaults << 0.6 << true << 0.75;
    QTest::newRow("0.6 out") << defaults << 0.6 << false << 0.5;
    // At an end the step returns the end itself, so a full list always gives a value.
    QTest::newRow("8.0 in stays") << defaults << 8.0 << true << 8.0;
    QTest::newRow("0.1 out stays") << defaults << 0.1 << false << 0.1;
    // A scale below or above the whole list goes to the nearest end whichever way the zoom goes:
    // from 0.05 both directions give 0.1, and from 9.3 both give 8.0.
    QTest::newRow("fitted 0.05 in") << defaults << 0.05 << true << 0.1;
    QTest::newRow("fitted 0.05 out") << defaults << 0.05 << false << 0.1;
    QTest::newRow("fitted 9.3 in") << defaults << 9.3 << true << 8.0;
    QTest::newRow("fitted 9.3 out") << defaults << 9.3 << false << 8.0;
    // The only rows where no step exists: an empty list has nothing to land on.
    QTest::newRow("empty in") << QStringList() << 1.0 << true << -1.0;
    QTest::newRow("empty out") << QStringList() << 1.0 << false << -1.0;
    // With a single entry, zooming out from above lands on it, and zooming out from it stays on
    // it.
    QTest::newRow("one entry, out from above") << QStringList{QStringLiteral("02.00")} << 3.0 << false << 2.0;
    QTest::newRow("one entry, out from it") << QStringList{QStringLiteral("02.00")} << 2.0 << false << 2.0;
}

void TestScaleList::zoomStep()
{
    QFETCH(QStringList, scales);
    QFETCH(double, scale);
    QFETCH(bool, zoomIn);
    QFETCH(double, expected);
    const std::optional<double> step = ScaleList::zoomStep(scales, scale, zoomIn);
    // A negative expected value marks the empty-optional rows; returning here keeps *step from
    // being read.
    if (expected < 0) {
        QVERIFY(!step.has_value());
        return;
    }
    QVERIFY(step.has_value());
    QCOMPARE(*step, expected);
}

void TestScaleList::walkInAndOut_data()
{
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<QList<double>>("walk");
    QTest::newRow("in from 1.0") << true << QList<double>{1.5, 2.0, 4.0, 8.0, 8.0};
    QTest::newRow("out from 1.0") << false << QList<double>{0.75, 0.5, 0.25, 0.1, 0.1};
}

void TestScaleList::walkInAndOut()
{
    QFETCH(bool, zoomIn);
    QFETCH(QList<double>, walk);
    double scale = 1.0;
    QList<double> seen;
    // Each step starts from the one before. The walk holds one more value than the steps to the
    // end: from 1.0 it takes four steps to reach 8.0, and the fifth shows it stays there. value()
    // throws if a step is missing, which fails the test.
    for (int i = 0; i < walk.size(); ++i) {
        scale = ScaleList::zoomStep(ScaleList::defaults(), scale, zoomIn).value();
        seen << scale;
    }
    QCOMPARE(seen, walk);
}

void TestScaleList::normalizedSortsAsText()
{
    const QStringList entries{QStringLiteral("08.00"), QStringLiteral("00.50"), QStringLiteral("02.00"),
                              QStringLiteral("00.50"), QStringLiteral("10.00")};
    // Five entries in, four out: the second 00.50 is dropped. Because every entry is zero-padded
    // to the same width, text order here matches numeric order.
    QCOMPARE(ScaleList::normalized(entries),
             (QStringList{QStringLiteral("00.50"), QStringLiteral("02.00"), QStringLiteral("08.00"),
                          QStringLiteral("10.00")}));
    // Without the padding, text order is not numeric order: the walk then follows the text.
    const QStringList unpadded = ScaleList::normalized({QStringLiteral("2"), QStringLiteral("10.00")});
    // "10.00" sorts before "2" because the character '1' comes before '2'.
    QCOMPARE(unpadded, (QStringList{QStringLiteral("10.00"), QStringLiteral("2")}));
    // Zooming in from 1.0 lands on 10.0, the first entry in this text order, and not on 2.
    QCOMPARE(ScaleList::zoomStep(unpadded, 1.0, true).value(), 10.0);
}

void TestScaleList::badEntryNamesIt_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("comma") << QStringLiteral("00,50");
    QTest::newRow("word") << QStringLiteral("half");
    QTest::newRow("empty") << QString();
    QTest::newRow("infinity") << QStringLiteral("inf");
}

void TestScaleList::badEntryNamesIt()
{
    QFETCH(QString, bad);
    try {
        // The bad entry sits between a good one and a second bad "x". The expected error names the
        // row's entry and not "x", so entries are checked in order and the first bad one is
        // reported.
        ScaleList::normalized({QStringLiteral("01.00"), bad, QStringLiteral("x")});
        // Reached only when normalized returned without throwing.
        QFAIL("no error");
    } catch (const ScaleValueError &error) {
        QCOMPARE(error.entry(), bad);
        QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("'%1' is not a valid Scale value.").arg(bad));
    }
}

QTEST_GUILESS_MAIN(TestScaleList)
#include "TestScaleList.moc"
