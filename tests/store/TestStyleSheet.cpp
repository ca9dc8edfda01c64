/*
 * Tests the exact bytes of the generated style sheet. Each sheet starts with two fixed rule lines,
 * followed by one ".class<id>{<format>}" line for each row of the styles table, and every line
 * ends in LF then CR. Rows go straight into the table through addStyle, and generated runs
 * StyleSheet::generate on the whole library. Text is expected in Windows-1256, with Persian and
 * Arabic-Indic digits turned into ASCII digits.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/StyleSheet.h"

namespace {

// These two lines open every sheet, each closed by "\n\r", and the empty-table test expects
// exactly these bytes, so any change here must match the generator.
const QByteArray fixedLines = "html {  direction:rtl;  border:0px;}\n\r"
                              "body{background-color:#dfdecd;padding:0,0,0,0;margin:0,0,0,0;direction:rtl;border:0px;"
                              "/*font-family:terafik;font-weight:bold;font-size:12px;*/color:black;direction:rtl;"
                              "scrollbar-base-color: #c2dcc1;scrollbar-3dlight-color: #c2dcc1;"
                              "scrollbar-darkshadow-color: #c2dcc1;scrollbar-highlight-color: #c2dcc1;}\n\r";

} // namespace

class TestStyleSheet : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyTableGivesTheTwoFixedLines();
    void classLines_data();
    void classLines();
    void rowsInTheOrderTheyArrive();
    void everyLineEndsInLfCr();
    void persianInWindows1256_data();
    void persianInWindows1256();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Library> m_library;

    void addStyle(qint64 id, const QVariant &format);
    QByteArray generated();
};

void TestStyleSheet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_library = Library::create(m_dir->filePath(QStringLiteral("info.dat")));
}

void TestStyleSheet::cleanup()
{
    m_library.reset();
    m_dir.reset();
}

void TestStyleSheet::addStyle(qint64 id, const QVariant &format)
{
    // The row is written directly with a fixed title, so only the id and the format reach the
    // sheet, and a null QVariant is stored as SQL null.
    m_library->exec(QStringLiteral("insert into styles (id, title, format) values (?, ?, ?)"),
                    {id, QStringLiteral("سبک"), format});
}

QByteArray TestStyleSheet::generated()
{
    return StyleSheet::generate(*m_library);
}

void TestStyleSheet::emptyTableGivesTheTwoFixedLines()
{
    const QByteArray bytes = generated();
    QCOMPARE(bytes, fixedLines);
    // No byte-order mark in front of the first rule.
    QVERIFY(bytes.startsWith("html {"));
}

void TestStyleSheet::classLines_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QVariant>("format");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("declarations") << qint64(7) << QVariant(QStringLiteral("color:red;font-size:14px"))
                                  << QByteArray(".class7{color:red;font-size:14px}\n\r");
    // A null string stored as SQL null and an empty string both give empty braces.
    QTest::newRow("null format") << qint64(3) << QVariant(QMetaType::fromType<QString>())
                                 << QByteArray(".class3{}\n\r");
    QTest::newRow("empty format") << qint64(12) << QVariant(QStringLiteral("")) << QByteArray(".class12{}\n\r");
    // Ids are written in plain decimal, with no padding or grouping.
    QTest::newRow("large id") << qint64(123456) << QVariant(QStringLiteral("margin:0"))
                              << QByteArray(".class123456{margin:0}\n\r");
}

void TestStyleSheet::classLines()
{
    QFETCH(qint64, id);
    QFETCH(QVariant, format);
    QFETCH(QByteArray, line);
    addStyle(id, format);
    QCOMPARE(generated(), fixedLines + line);
}

void TestStyleSheet::rowsInTheOrderTheyArrive()
{
    addStyle(12, QStringLiteral("a:1"));
    addStyle(3, QStringLiteral("b:2"));
    addStyle(7, QStringLiteral("c:3"));
    // No order is asked for: the sheet follows the order the table gives its rows in.
    QByteArray expected = fixedLines;
    // The rows are read the way the table yields them, with no order clause; column 0 is the id
    // and column 2 the format, matching the insert's column order.
    QSqlQuery rows = m_library->query(QStringLiteral("select * from styles"));
    while (rows.next()) {
        expected += ".class" + rows.value(0).toByteArray() + '{' + rows.value(2).toByteArray() + "}\n\r";
    }
    const QByteArray bytes = generated();
    QCOMPARE(bytes, expected);
    // Each line is also checked on its own, so a sheet and a query that both came back without
    // rows cannot pass by matching each other.
    QVERIFY(bytes.contains(".class12{a:1}\n\r"));
    QVERIFY(bytes.contains(".class3{b:2}\n\r"));
    QVERIFY(bytes.contains(".class7{c:3}\n\r"));
}

void TestStyleSheet::everyLineEndsInLfCr()
{
    addStyle(1, QStringLiteral("color:blue"));
    addStyle(2, QVariant(QMetaType::fromType<QString>()));
    const QByteArray bytes = generated();
    QVERIFY(bytes.endsWith("\n\r"));
    // Two fixed lines plus two rows give 4 of each byte, so no line may carry a stray CR or LF.
    QCOMPARE(bytes.count('\n'), 4);
    QCOMPARE(bytes.count('\r'), 4);
    // Every LF must be followed directly by a CR, and the last LF has one after it because the
    // sheet ends in "\n\r".
    for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1))
        QCOMPARE(bytes.at(at + 1), '\r');
    // The pair is LF then CR, so a sheet opening with CR would have the two in the wrong order.
    QVERIFY(!bytes.startsWith("\r"));
}

void TestStyleSheet::persianInWindows1256_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("gaf peh keheh") << QStringLiteral("گپک") << QByteArray("\x90\x81\x98");
    // Both yeh forms are expected to give the same byte.
    QTest::newRow("persian yeh as arabic yeh") << QStringLiteral("ی") << QByteArray("\xed");
    QTest::newRow("arabic yeh") << QStringLiteral("ي") << QByteArray("\xed");
    // Persian and Arabic-Indic digits are both expected as ASCII digits, so "۱۲" becomes "12".
    QTest::newRow("persian digits") << QStringLiteral("font-size:۱۲px") << QByteArray("font-size:12px");
    QTest::newRow("arabic-indic digits") << QStringLiteral("٣٠") << QByteArray("30");
    // Six characters, the zero-width non-joiner among them, become six bytes, so the non-joiner is
    // kept rather than dropped.
    QTest::newRow("zero-width non-joiner") << QStringLiteral("می\u200cرود") << QByteArray("\xe3\xed\x9d\xd1\xe6\xcf");
    // The quotes and the space pass through unchanged around the encoded letters.
    QTest::newRow("quoted font name") << QStringLiteral("font-family:\"بی نازنین\"")
                                      << QByteArray("font-family:\"\xc8\xed \xe4\xc7\xd2\xe4\xed\xe4\"");
}

void TestStyleSheet::persianInWindows1256()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, encoded);
    addStyle(5, format);
    // Each case stores a single row with id 5, so the sheet is the fixed lines plus one class line
    // around the encoded format.
    QCOMPARE(generated(), fixedLines + ".class5{" + encoded + "}\n\r");
}

QTEST_GUILESS_MAIN(TestStyleSheet)
#include "TestStyleSheet.moc"
