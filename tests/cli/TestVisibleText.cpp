/*
 * Data-driven tests for VisibleText::escaped and VisibleText::escapedBytes, where each row pairs
 * an input with the exact text expected back. The rows expect control characters, C1 controls,
 * line and paragraph separators, bidi embeddings, overrides and isolates to become backslash
 * escapes. Ordinary Persian text, the zero-width non-joiner and the left-to-right and
 * right-to-left marks pass through unchanged, and a backslash is doubled. For bytes, valid UTF-8
 * is decoded, and each byte of an invalid, cut, over-long or surrogate sequence is shown as its
 * own \x escape.
 */
#include <QTest>

#include "cli/VisibleText.h"

using namespace Qt::StringLiterals;

class TestVisibleText : public QObject
{
    Q_OBJECT

private slots:
    void escaped_data();
    void escaped();
    void escapedBytes_data();
    void escapedBytes();
};

void TestVisibleText::escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("persian with a zero-width non-joiner")
        << u"گل‌ها و کتاب‌ها"_s << u"گل‌ها و کتاب‌ها"_s;
    QTest::newRow("newline") << u"خط اول\nخط دوم"_s << u"خط اول\\nخط دوم"_s;
    QTest::newRow("carriage return and tab") << u"a\r\tb"_s << u"a\\r\\tb"_s;
    QTest::newRow("terminal escape") << u"\x1b[31mسرخ\x1b[0m"_s << u"\\x1b[31mسرخ\\x1b[0m"_s;
    // The explicit length of 5 keeps the NUL byte and the byte after it inside the string.
    QTest::newRow("bell, nul and delete") << QString::fromUtf8("a\x07\0b\x7f", 5) << u"a\\x07\\x00b\\x7f"_s;
    QTest::newRow("backslash, so escapes stay readable") << u"C:\\kitab"_s << u"C:\\\\kitab"_s;
    QTest::newRow("C1 control, a terminal's one-byte escape") << u"a\u009bb"_s << u"a\\u009bb"_s;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a\\u2028b\\u2029c"_s;
    QTest::newRow("right-to-left mark stays") << u"\u200fمتن"_s << u"\u200fمتن"_s;
    QTest::newRow("left-to-right mark stays") << u"\u200eabc"_s << u"\u200eabc"_s;
    // Each would reorder the rest of the terminal's line.
    QTest::newRow("embeddings and overrides")
        << u"a\u202ab\u202bc\u202cd\u202de\u202ef"_s << u"a\\u202ab\\u202bc\\u202cd\\u202de\\u202ef"_s;
    QTest::newRow("isolates") << u"\u2066a\u2067b\u2068c\u2069"_s << u"\\u2066a\\u2067b\\u2068c\\u2069"_s;
    // This row tests the range edges: U+2029, U+202A and U+2069 are escaped, while U+2065 and
    // U+206A, just outside the ranges, are kept as they are.
    QTest::newRow("neighbours of the controls stay")
        << u"\u2029\u202a\u2065\u206a\u2069\u206a"_s << u"\\u2029\\u202a\u2065\u206a\\u2069\u206a"_s;
}

void TestVisibleText::escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(VisibleText::escaped(text), shown);
}

void TestVisibleText::escapedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("utf-8 path") << QByteArray("/کتابخانه/lib") << u"/کتابخانه/lib"_s;
    QTest::newRow("bytes that are not utf-8") << QByteArray("/tmp/lib-\xff\xfe") << u"/tmp/lib-\\xff\\xfe"_s;
    QTest::newRow("cut sequence at the end") << QByteArray("a\xd9") << u"a\\xd9"_s;
    // Each undecodable byte is escaped on its own, so a two-byte over-long form yields two \x
    // escapes.
    QTest::newRow("over-long slash") << QByteArray("a\xc0\xaf") << u"a\\xc0\\xaf"_s;
    QTest::newRow("surrogate half") << QByteArray("\xed\xa0\x80") << u"\\xed\\xa0\\x80"_s;
    // ASCII control bytes get the same short escapes as escaped() gives them.
    QTest::newRow("control byte") << QByteArray("a\nb") << u"a\\nb"_s;
}

void TestVisibleText::escapedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(VisibleText::escapedBytes(bytes), shown);
}

QTEST_GUILESS_MAIN(TestVisibleText)
#include "TestVisibleText.moc"
