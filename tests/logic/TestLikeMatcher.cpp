#include <QTest>

#include "logic/LikeMatcher.h"

using namespace Qt::StringLiterals;

namespace {

QList<int> flat(const QList<TextRange> &ranges)
{
    QList<int> places;
    for (const TextRange &range : ranges)
        places << int(range.start) << int(range.end);
    return places;
}

const QString face = u"\U0001F600"_s; // one character, two UTF-16 units

} // namespace

// The stretches a LIKE pattern marks in a folded text: "_" is one character, a pair of
// surrogates included, and a run of them is stepped over by its length.
class TestLikeMatcher : public QObject
{
    Q_OBJECT

private slots:
    void findAll_data();
    void findAll();
};

void TestLikeMatcher::findAll_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected"); // start, end of each stretch

    QTest::newRow("letters") << u"گل"_s << u"گل در باغ گل"_s << QList<int>{0, 2, 10, 12};
    QTest::newRow("one any character") << u"ب_غ"_s << u"در باغ"_s << QList<int>{3, 6};
    QTest::newRow("a run longer than the rest of the text") << u"ب___"_s << u"در باغ"_s << QList<int>{};
    QTest::newRow("a run up to the text's end") << u"ب__"_s << u"در باغ"_s << QList<int>{3, 6};
    QTest::newRow("a run over surrogate pairs") << u"ا__ب"_s << u"ا"_s + face + face + u"ب"_s << QList<int>{0, 6};
    QTest::newRow("a leading run starts on a whole character")
        << u"_ب"_s << face + u"ب"_s + face + u"ب"_s << QList<int>{0, 3, 3, 6};
    QTest::newRow("runs on both sides of a percent") << u"_ا%ب__"_s << u"کا سبزه‌زار"_s << QList<int>{0, 7};
    QTest::newRow("only wildcards of one kind") << u"___"_s << u"ابپتث"_s << QList<int>{0, 3};

    // Runs of 100,000 "_" over a million characters: each place tried is one step, not a
    // walk of the run, or this would not end.
    const qsizetype run = 100000;
    const QString longPattern = u"ا"_s + QString(run - 1, u'_') + u"ب"_s;
    QTest::newRow("a long run over a long text")
        << longPattern << QString(run, u'ا') + u"ب"_s + QString(900000, u'ا') << QList<int>{0, int(run + 1)};
    QString pairs;
    for (int i = 0; i < 50000; ++i)
        pairs += face;
    QString morePairs;
    for (int i = 0; i < 200000; ++i)
        morePairs += face;
    QTest::newRow("a long leading run over surrogate pairs")
        << QString(50000, u'_') + u"ب"_s << pairs + u"ب"_s + morePairs << QList<int>{0, 100001};
}

void TestLikeMatcher::findAll()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);

    const LikeMatcher matcher(pattern);
    QCOMPARE(flat(matcher.findAll(text)), expected);
    QCOMPARE(matcher.matches(text), !expected.isEmpty());
}

QTEST_GUILESS_MAIN(TestLikeMatcher)
#include "TestLikeMatcher.moc"
