/*
 * Checks ListRows, a flat list of title and id pairs, only through its public calls. Rows appended
 * with a numeric or a text id read back the same way through toList, titles, ids, iteration and
 * equality with a ListRows built from a list. reorder permutes whole rows, a copy is unaffected by
 * later changes to its source, and appendIndented puts spaces before a title. Each test builds its
 * own ListRows, so the tests share no state.
 */
#include <QTest>

#include "store/ListRows.h"

using namespace Qt::StringLiterals;

// The flat rows of a long list: what goes in comes out as the same titles and ids, whatever
// the order they are put into, and a copy keeps its rows when the original changes.
class TestListRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeOutAsPutIn();
    void reorderMovesWholeRows();
    void copiesAreIndependent();
    void indentedTitles();
};

void TestListRows::rowsComeOutAsPutIn()
{
    ListRows rows;
    rows.append(u"گلستان"_s, qint64(7));
    // A text id keeps its leading zeros: "007" stays "007", where the number 7 would read back as
    // "7".
    rows.append(u""_s, u"007"_s);
    // The smallest qint64 checks that a numeric id becomes its full decimal text with the sign:
    // -9223372036854775808.
    rows.append(u"\U0001F4DA کتاب"_s, qint64(-9223372036854775807LL - 1));
    rows.append(QString(), QString());

    QCOMPARE(rows.size(), 4);
    const QList<ListRow> expected{
        {u"گلستان"_s, u"7"_s}, {u""_s, u"007"_s}, {u"\U0001F4DA کتاب"_s, u"-9223372036854775808"_s}, {u""_s, u""_s}};
    QCOMPARE(rows.toList(), expected);
    // Equality is checked in both directions of construction: built from a list and built by
    // appending.
    QCOMPARE(ListRows(expected), rows);
    QCOMPARE(rows.titles(), (QStringList{u"گلستان"_s, u""_s, u"\U0001F4DA کتاب"_s, u""_s}));
    QCOMPARE(rows.ids(), (QStringList{u"7"_s, u"007"_s, u"-9223372036854775808"_s, u""_s}));
    QList<ListRow> iterated;
    for (const ListRow &row : rows)
        iterated.append(row);
    QCOMPARE(iterated, expected);
}

void TestListRows::reorderMovesWholeRows()
{
    ListRows rows;
    rows.append(u"الف"_s, qint64(1));
    rows.append(u"ب"_s, u"دو"_s);
    rows.append(u"پ"_s, qint64(3));
    // Going by the expected list, reorder({2, 0, 1}) puts old row 2 first, then row 0, then row 1,
    // and each title keeps its id.
    rows.reorder({2, 0, 1});
    QCOMPARE(rows.toList(), (QList<ListRow>{{u"پ"_s, u"3"_s}, {u"الف"_s, u"1"_s}, {u"ب"_s, u"دو"_s}}));
}

void TestListRows::copiesAreIndependent()
{
    ListRows rows;
    rows.append(u"الف"_s, qint64(1));
    const ListRows copy = rows;
    rows.append(u"ب"_s, qint64(2));
    // The reorder after the copy must not reach the copy either.
    rows.reorder({1, 0});
    QCOMPARE(copy.toList(), (QList<ListRow>{{u"الف"_s, u"1"_s}}));
    QVERIFY(!(copy == rows));
}

void TestListRows::indentedTitles()
{
    ListRows rows;
    rows.appendIndented(0, u"تاریخ"_s, 1);
    // An indent of 8 shows as eight spaces before the title, and indent 0 adds none; id(1) gives
    // the second row's id, 2, as text.
    rows.appendIndented(8, u"ایران"_s, 2);
    QCOMPARE(rows.titles(), (QStringList{u"تاریخ"_s, u"        ایران"_s}));
    QCOMPARE(rows.id(1), u"2"_s);
}

QTEST_GUILESS_MAIN(TestListRows)
#include "TestListRows.moc"
