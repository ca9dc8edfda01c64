/*
 * Checks withPersianDigits: each ASCII digit 0 to 9 becomes the matching Persian digit, while all
 * other characters, Arabic-Indic and full-width digits among them, stay as they are. A null string
 * stays null.
 */
#include <QTest>

#include "store/PersianDigits.h"

using namespace Qt::StringLiterals;

class TestPersianDigits : public QObject
{
    Q_OBJECT

private slots:
    void withPersianDigits_data();
    void withPersianDigits();
};

void TestPersianDigits::withPersianDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("every digit") << u"0123456789"_s << u"۰۱۲۳۴۵۶۷۸۹"_s;
    QTest::newRow("a clock") << u"1:05:09"_s << u"۱:۰۵:۰۹"_s;
    QTest::newRow("inside Persian text") << u"ساختن نمایهٔ جستجو… 42٪"_s << u"ساختن نمایهٔ جستجو… ۴۲٪"_s;
    QTest::newRow("Persian digits stay") << u"۱۳۹۹"_s << u"۱۳۹۹"_s;
    // Arabic-Indic and full-width digits are not ASCII: left as they are.
    QTest::newRow("other digits stay") << u"٣ ３"_s << u"٣ ３"_s;
    // Only digits change: the minus sign, the point, the letter e and the slash keep their places.
    QTest::newRow("signs and letters stay") << u"-2.5e3 x/"_s << u"-۲.۵e۳ x/"_s;
}

void TestPersianDigits::withPersianDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(::withPersianDigits(text), shown);
}

QTEST_GUILESS_MAIN(TestPersianDigits)
#include "TestPersianDigits.moc"
