/*
 * Checks the PERSIAN collation two ways. order stores shuffled titles in a temporary library's
 * Tree table and reads them back with "order by title collate PERSIAN", then sorts the same list
 * with comparePersian; both must give the data row's order. equalOnlyWhenIdentical checks the sign
 * comparePersian returns, with the arguments both ways round. The library is made on first use by
 * library() and dropped with its folder in cleanup after every data row, so each row starts from
 * an empty table.
 */
#include <algorithm>
#include <memory>
#include <random>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "store/Library.h"
#include "store/PersianCollation.h"

using namespace Qt::StringLiterals;

class TestPersianCollation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void order_data();
    void order();
    void equalOnlyWhenIdentical_data();
    void equalOnlyWhenIdentical();

private:
    // A tiny library, made on first use: the comparison tests need none.
    Library &library();
    QStringList sortedByEngine(const QStringList &titles);

    // Declared before m_library, so on destruction the library goes before the folder holding its
    // file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Library> m_library;
};

Library &TestPersianCollation::library()
{
    // The folder is made first so the file path points inside it; later calls in the same row
    // reuse both.
    if (!m_library) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_library = Library::create(m_dir->filePath(u"info.dat"_s));
    }
    return *m_library;
}

void TestPersianCollation::cleanup()
{
    // The library is dropped before its folder, so the folder is removed only after the library
    // that uses its file is gone.
    m_library.reset();
    m_dir.reset();
}

QStringList TestPersianCollation::sortedByEngine(const QStringList &titles)
{
    // The title at index i gets id i + 1, so every row has a distinct id, and all rows share
    // parent_id 0.
    for (qsizetype i = 0; i < titles.size(); ++i)
        library().exec(u"insert into Tree (id, parent_id, title) values (?, 0, ?)"_s, {i + 1, titles[i]});
    QSqlQuery query = library().query(u"select title from Tree order by title collate PERSIAN"_s);
    QStringList sorted;
    // The rows come in the engine's order, so sorted holds titles only, in that order.
    while (query.next())
        sorted.append(query.value(0).toString());
    return sorted;
}

void TestPersianCollation::order_data()
{
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("be, pe, te") << QStringList{u"باران"_s, u"پرواز"_s, u"تهران"_s};
    QTest::newRow("jim, che, he") << QStringList{u"جنگل"_s, u"چراغ"_s, u"حافظ"_s};
    QTest::newRow("ze, zhe, sin") << QStringList{u"زمین"_s, u"ژاله"_s, u"سپید"_s};
    QTest::newRow("kaf, gaf, lam") << QStringList{u"کتاب"_s, u"گل"_s, u"لاله"_s};
    QTest::newRow("vav before he, yeh last") << QStringList{u"وطن"_s, u"هوا"_s, u"یاس"_s};
    QTest::newRow("alef madda first") << QStringList{u"آب"_s, u"ابر"_s, u"اسب"_s};
    QTest::newRow("arabic kaf among kaf") << QStringList{u"کتاب"_s, u"كوه"_s, u"گل"_s};
    QTest::newRow("arabic yeh among yeh") << QStringList{u"یاس"_s, u"يزد"_s, u"یک"_s};
    QTest::newRow("arabic yeh beside yeh") << QStringList{u"علی"_s, u"علي"_s, u"علیرضا"_s};
    QTest::newRow("arabic kaf beside kaf") << QStringList{u"کتاب"_s, u"كتاب"_s, u"کتابخانه"_s};
    QTest::newRow("alef maksura beside yeh") << QStringList{u"تقوی"_s, u"تقوى"_s, u"تقویم"_s};
    // The first two titles differ only by a ZWNJ; as the row name says, it is ignored and the tie
    // goes by code point, which puts the title without it first.
    QTest::newRow("zwnj ignored, ties by code point") << QStringList{u"میروم"_s, u"می\u200Cروم"_s, u"میز"_s};
    // The Persian digit 2 sorts with ASCII digits, between "10" and "3", so digits compare as
    // characters and not as numbers.
    QTest::newRow("digits first, Persian digits with ASCII")
        << QStringList{u"10 نکته"_s, u"۲ کتاب"_s, u"3 مقاله"_s, u"باران"_s};
    QTest::newRow("Latin before Persian, case ignored") << QStringList{u"apple"_s, u"Qt"_s, u"zebra"_s, u"آب"_s};
    QTest::newRow("alphabet") << QStringList{u"آ"_s, u"ا"_s, u"ب"_s, u"پ"_s, u"ت"_s, u"ث"_s, u"ج"_s, u"چ"_s, u"ح"_s,
                                             u"خ"_s, u"د"_s, u"ذ"_s, u"ر"_s, u"ز"_s, u"ژ"_s, u"س"_s, u"ش"_s, u"ص"_s,
                                             u"ض"_s, u"ط"_s, u"ظ"_s, u"ع"_s, u"غ"_s, u"ف"_s, u"ق"_s, u"ک"_s, u"گ"_s,
                                             u"ل"_s, u"م"_s, u"ن"_s, u"و"_s, u"ه"_s, u"ی"_s};
}

// The same order from the engine ("order by title collate PERSIAN") and from comparePersian,
// whatever order the titles were stored in.
void TestPersianCollation::order()
{
    QFETCH(QStringList, expected);
    QStringList stored = expected;
    // The fixed seed 7 gives the same stored order on every run, so a failure repeats.
    std::shuffle(stored.begin(), stored.end(), std::mt19937(7));
    std::reverse(stored.begin(), stored.end());

    // The engine is checked first, while stored is still shuffled; the sort below reorders stored
    // in place.
    QCOMPARE(sortedByEngine(stored), expected);

    // std::sort needs a consistent strict ordering, which comparePersian(a, b) < 0 gives only if
    // its answers are antisymmetric, as the other test checks.
    std::sort(stored.begin(), stored.end(),
              [](const QString &a, const QString &b) { return comparePersian(a, b) < 0; });
    QCOMPARE(stored, expected);
}

void TestPersianCollation::equalOnlyWhenIdentical_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("expected");

    QTest::newRow("identical") << u"کتاب"_s << u"کتاب"_s << 0;
    // A null QString and an empty one must compare equal.
    QTest::newRow("both empty") << QString() << u""_s << 0;
    QTest::newRow("empty first") << QString() << u"ا"_s << -1;
    // Texts that differ only by a ZWNJ are not equal: -1 puts the one without it first, and the
    // reversed call must give +1.
    QTest::newRow("zwnj only") << u"کتابها"_s << u"کتاب\u200Cها"_s << -1;
    QTest::newRow("arabic yeh") << u"علی"_s << u"علي"_s << -1;
    QTest::newRow("arabic kaf") << u"کمال"_s << u"كمال"_s << -1;
    // Swapping the letter order row gives +1 here because the first title's letter sorts later.
    QTest::newRow("letter order") << u"گل"_s << u"کتاب"_s << 1;
}

// The engine sorts with these answers: they must be antisymmetric, and 0 only for the same text.
void TestPersianCollation::equalOnlyWhenIdentical()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, expected);

    QCOMPARE(comparePersian(first, second), expected);
    // Negating the expected value checks the sign in both argument orders on every row.
    QCOMPARE(comparePersian(second, first), -expected);
}

QTEST_GUILESS_MAIN(TestPersianCollation)
#include "TestPersianCollation.moc"
