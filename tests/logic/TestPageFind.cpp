/*
 * Checks in-page find and hit stepping. PageFind::find takes the page's text nodes and a phrase.
 * It returns every hit in order as a list of pieces, each a node index with start and end offsets,
 * so one hit can span several nodes. covered turns hits back into the page's own text, so the
 * folding tests can check which letters were covered. FindSteps holds a current index over a hit
 * count set by reset; it wraps in both directions and formats a position text.
 */
#include <QTest>

#include "logic/FindSteps.h"
#include "logic/PageFind.h"

using namespace Qt::StringLiterals;

using Piece = PageFind::Piece;
using Hits = QList<PageFind::Hit>;

class TestPageFind : public QObject
{
    Q_OBJECT

private slots:
    void foldedLetters_data();
    void foldedLetters();
    void hits_data();
    void hits();
    void stepping_data();
    void stepping();
    void countText_data();
    void countText();
};

namespace {

// The texts each hit covers, in the page's own letters.
QStringList covered(const QStringList &nodes, const Hits &hits)
{
    // Each piece adds node.mid(start, end - start), so a hit split across nodes joins back into
    // one string.
    QStringList texts;
    for (const PageFind::Hit &hit : hits) {
        QString text;
        for (const Piece &piece : hit)
            text += nodes.at(piece.node).mid(piece.start, piece.end - piece.start);
        texts.append(text);
    }
    return texts;
}

} // namespace

// Every group of letters the search takes for one, each way round: the phrase written with one
// form finds the page written with the other.
void TestPageFind::foldedLetters_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("found");
    const QList<QStringList> groups{
        {u"علي"_s, u"علی"_s},           {u"علی"_s, u"على"_s},     {u"كتاب"_s, u"کتاب"_s},
        {u"مدرسة"_s, u"مدرسه"_s},       {u"خانۀ"_s, u"خانه"_s},   {u"أسد"_s, u"اسد"_s},
        {u"إيران"_s, u"ایران"_s},       {u"آب"_s, u"اب"_s},       {u"سال ۱۳۹۰"_s, u"سال 1390"_s},
        {u"سال ١٣٩٠"_s, u"سال ۱۳۹۰"_s}, {u"Saadi"_s, u"SAADI"_s},
    };
    // Each pair is added both ways round, and the expected text is always the page's spelling, not
    // the phrase's.
    for (const QStringList &pair : groups) {
        QTest::addRow("page %s, phrase %s", qPrintable(pair[0]), qPrintable(pair[1]))
            << u"در "_s + pair[0] + u" و"_s << pair[1] << pair[0];
        QTest::addRow("page %s, phrase %s", qPrintable(pair[1]), qPrintable(pair[0]))
            << u"در "_s + pair[1] + u" و"_s << pair[0] << pair[1];
    }
    // Diacritics, tatweel and ZWNJ are skipped on either side, yet the hit still covers them on
    // the page: "کتـــاب" is found whole by "کتاب".
    QTest::newRow("diacritics on the page") << u"یک کِتابِ خوب"_s << u"کتاب"_s << u"کِتابِ"_s;
    QTest::newRow("diacritics in the phrase") << u"یک کتاب خوب"_s << u"کِتاب"_s << u"کتاب"_s;
    QTest::newRow("tatweel on the page") << u"کتـــاب"_s << u"کتاب"_s << u"کتـــاب"_s;
    QTest::newRow("ZWNJ on the page") << u"کتاب‌ها"_s << u"کتابها"_s << u"کتاب‌ها"_s;
    QTest::newRow("ZWNJ in the phrase") << u"کتابها"_s << u"کتاب‌ها"_s << u"کتابها"_s;
}

void TestPageFind::foldedLetters()
{
    QFETCH(QString, page);
    QFETCH(QString, phrase);
    QFETCH(QString, found);
    const QStringList nodes{page};
    const Hits hits = PageFind::find(nodes, phrase);
    QCOMPARE(covered(nodes, hits), QStringList{found});
}

void TestPageFind::hits_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<Hits>("hits");
    // Offsets count UTF-16 units within the node: the three hits sit at 0-2, 9-11 and 17-19 of "گل
    // سرخ و گل زرد، گل".
    QTest::newRow("every hit in order") << QStringList{u"گل سرخ و گل زرد، گل"_s} << u"گل"_s
                                        << Hits{{{0, 0, 2}}, {{0, 9, 11}}, {{0, 17, 19}}};
    // The hit's pieces come from "کت" at 0-2 of node 1 and the first two letters of node 2.
    QTest::newRow("a word split by bold is one hit")
        << QStringList{u"این "_s, u"کت"_s, u"اب است"_s} << u"کتاب"_s << Hits{{{1, 0, 2}, {2, 0, 2}}};
    QTest::newRow("hits in several nodes")
        << QStringList{u"باب اول"_s, u"و باب دوم"_s} << u"باب"_s << Hits{{{0, 0, 3}}, {{1, 2, 5}}};
    // Empty nodes add no piece, so the hit jumps from node 1 to node 3.
    QTest::newRow("empty nodes are passed over")
        << QStringList{u""_s, u"کت"_s, u""_s, u"اب"_s} << u"کتاب"_s << Hits{{{1, 0, 2}, {3, 0, 2}}};
    QTest::newRow("the search's wildcard") << QStringList{u"باب اول"_s} << u"ب_ب"_s << Hits{{{0, 0, 3}}};
    QTest::newRow("nothing found") << QStringList{u"باب اول"_s} << u"دوم"_s << Hits{};
    // A phrase that folds to nothing, or has only wildcards, gives no hits instead of matching
    // everywhere.
    QTest::newRow("empty phrase") << QStringList{u"باب اول"_s} << QString() << Hits{};
    QTest::newRow("phrase of diacritics only") << QStringList{u"باب اول"_s} << u"\u064E\u0650"_s << Hits{};
    QTest::newRow("wildcards only") << QStringList{u"باب اول"_s} << u"%%"_s << Hits{};
    QTest::newRow("page without text") << QStringList{} << u"باب"_s << Hits{};
}

void TestPageFind::hits()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, phrase);
    QFETCH(Hits, hits);
    QCOMPARE(PageFind::find(nodes, phrase), hits);
}

void TestPageFind::stepping_data()
{
    QTest::addColumn<int>("count");
    // currents holds the current index after each key in turn.
    QTest::addColumn<QString>("keys"); // n: next, p: previous
    QTest::addColumn<QList<int>>("currents");
    QTest::newRow("forward wraps to the first") << 3 << u"nnn"_s << QList<int>{1, 2, 0};
    QTest::newRow("back from the first is the last") << 3 << u"pp"_s << QList<int>{2, 1};
    QTest::newRow("both ways") << 4 << u"npnnp"_s << QList<int>{1, 0, 1, 2, 1};
    QTest::newRow("one hit stays") << 1 << u"np"_s << QList<int>{0, 0};
    // With no hits, reset leaves current at -1 and stepping keeps it there.
    QTest::newRow("no hit has none") << 0 << u"np"_s << QList<int>{-1, -1};
}

void TestPageFind::stepping()
{
    QFETCH(int, count);
    QFETCH(QString, keys);
    QFETCH(QList<int>, currents);
    FindSteps steps;
    steps.reset(count);
    // reset puts current on the first hit, or on -1 when count is 0.
    QCOMPARE(steps.current(), count > 0 ? 0 : -1);
    QList<int> seen;
    for (const QChar key : keys) {
        if (key == u'n')
            steps.next();
        else
            steps.previous();
        seen.append(steps.current());
    }
    QCOMPARE(seen, currents);
}

void TestPageFind::countText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("forward");
    QTest::addColumn<QString>("text");
    QTest::newRow("first of three") << 3 << 0 << u"۱ از ۳"_s;
    // Twelve steps forward from index 0 wrap back to 0, shown as the first of twelve.
    QTest::newRow("wrapped") << 12 << 12 << u"۱ از ۱۲"_s;
    QTest::newRow("last of twelve") << 12 << 11 << u"۱۲ از ۱۲"_s;
    QTest::newRow("nothing") << 0 << 0 << u"یافت نشد"_s;
}

void TestPageFind::countText()
{
    QFETCH(int, count);
    QFETCH(int, forward);
    QFETCH(QString, text);
    FindSteps steps;
    steps.reset(count);
    for (int i = 0; i < forward; ++i)
        steps.next();
    // The text is the 1-based position and the count in Persian digits, or a fixed text when there
    // are no hits.
    QCOMPARE(steps.text(), text);
}

QTEST_GUILESS_MAIN(TestPageFind)
#include "TestPageFind.moc"
