/*
 * Table tests for the skin's value helpers. parseInt reads INI numbers, and colorFromInt turns a
 * stored integer into a QColor, using a palette for system colours. LibraryPaths::skinBaseDirFrom
 * takes the executable's folder from its path, and SkinValues::skinBaseDir picks the folder that
 * skins are read from.
 */
#include <optional>

#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

#include "skin/SkinValues.h"
#include "store/LibraryPaths.h"

// Lets an optional int, empty for text that is no number, be a data column.
Q_DECLARE_METATYPE(std::optional<int>)

class TestSkinValues : public QObject
{
    Q_OBJECT

private slots:
    void parseInt_data();
    void parseInt();
    void colorFromInt_data();
    void colorFromInt();
    void executableFolder_data();
    void executableFolder();
    void skinBaseDir_data();
    void skinBaseDir();
};

void TestSkinValues::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("expected");

    const std::optional<int> absent;
    QTest::newRow("decimal") << "120" << std::optional<int>(120);
    QTest::newRow("zero") << "0" << std::optional<int>(0);
    QTest::newRow("negative") << "-35" << std::optional<int>(-35);
    QTest::newRow("plus sign") << "+5" << std::optional<int>(5);
    QTest::newRow("blanks around") << "  42\t" << std::optional<int>(42);
    // Hexadecimal takes a 0x, 0X or $ prefix after any sign, in either letter case, so -$10 is
    // -16.
    QTest::newRow("0x") << "0x1F" << std::optional<int>(31);
    QTest::newRow("0X upper") << "0X1f" << std::optional<int>(31);
    QTest::newRow("dollar") << "$FF" << std::optional<int>(255);
    QTest::newRow("dollar lower") << "$cdDEdf" << std::optional<int>(0xCDDEDF);
    QTest::newRow("negative hex") << "-$10" << std::optional<int>(-16);
    QTest::newRow("negative 0x") << "-0x10" << std::optional<int>(-16);
    // Hex reads as 32 unsigned bits stored in an int, so $FFFFFFFF is -1 and a top byte of FF
    // gives a negative value. Leading zeros do not count towards the width, but a ninth
    // significant digit does.
    QTest::newRow("hex all bits") << "$FFFFFFFF" << std::optional<int>(-1);
    QTest::newRow("system colour") << "$FF00000F" << std::optional<int>(int(0xFF00000Fu));
    QTest::newRow("hex leading zeros") << "$000000000A" << std::optional<int>(10);
    // Decimal is checked against int's own range rather than wrapping.
    QTest::newRow("largest") << "2147483647" << std::optional<int>(2147483647);
    QTest::newRow("smallest") << "-2147483648" << std::optional<int>(std::numeric_limits<int>::min());
    QTest::newRow("too large") << "2147483648" << absent;
    QTest::newRow("too small") << "-2147483649" << absent;
    QTest::newRow("hex too wide") << "$100000000" << absent;
    // Blanks are trimmed only at the ends, and only ASCII digits count, so Persian and Arabic
    // digits fail.
    QTest::newRow("empty") << "" << absent;
    QTest::newRow("blank") << "   " << absent;
    QTest::newRow("word") << "left" << absent;
    QTest::newRow("trailing unit") << "12px" << absent;
    QTest::newRow("fraction") << "1.5" << absent;
    QTest::newRow("inner blank") << "1 2" << absent;
    QTest::newRow("sign only") << "-" << absent;
    QTest::newRow("0x only") << "0x" << absent;
    QTest::newRow("dollar only") << "$" << absent;
    QTest::newRow("bad hex digit") << "0x1G" << absent;
    QTest::newRow("two signs") << "--3" << absent;
    QTest::newRow("persian digits") << QStringLiteral("۱۲") << absent;
    QTest::newRow("arabic digits") << QStringLiteral("١٢") << absent;
}

void TestSkinValues::parseInt()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(SkinValues::parseInt(text), expected);
}

void TestSkinValues::colorFromInt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("expected");

    // The low byte is red, the next green and the third blue. 0x00CDDEDF gives red 0xDF = 223,
    // green 0xDE = 222 and blue 0xCD = 205.
    QTest::newRow("red in the low byte") << 0x000000FF << QColor(255, 0, 0);
    QTest::newRow("green") << 0x0000FF00 << QColor(0, 255, 0);
    QTest::newRow("blue in the third byte") << 0x00FF0000 << QColor(0, 0, 255);
    QTest::newRow("list colour") << 0x00CDDEDF << QColor(223, 222, 205);
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    // A top byte other than FF is dropped, so 0x1FFFFFFF is plain white.
    QTest::newRow("other top byte ignored") << 0x02123456 << QColor(0x56, 0x34, 0x12);
    QTest::newRow("none marker") << 0x1FFFFFFF << QColor(255, 255, 255);
    // With a top byte of FF, the low byte picks a palette role. The expected colours are those set
    // on each role in colorFromInt below, and an index with no role gives black.
    QTest::newRow("window") << int(0xFF000005u) << QColor(1, 1, 5);
    QTest::newRow("window text") << int(0xFF000008u) << QColor(1, 1, 8);
    QTest::newRow("highlight") << int(0xFF00000Du) << QColor(1, 1, 13);
    QTest::newRow("highlight text") << int(0xFF00000Eu) << QColor(1, 1, 14);
    QTest::newRow("button face") << int(0xFF00000Fu) << QColor(1, 1, 15);
    QTest::newRow("button text") << int(0xFF000012u) << QColor(1, 1, 18);
    QTest::newRow("grey text") << int(0xFF000011u) << QColor(2, 2, 17);
    QTest::newRow("info text") << int(0xFF000017u) << QColor(1, 1, 23);
    QTest::newRow("info background") << int(0xFF000018u) << QColor(1, 1, 24);
    QTest::newRow("unknown system index") << int(0xFF000063u) << QColor(0, 0, 0);
}

void TestSkinValues::colorFromInt()
{
    QFETCH(int, value);
    QFETCH(QColor, expected);

    // A palette whose every role has its own colour shows which role an index picks.
    QPalette palette;
    // Each role gets its own colour whose last component equals the index expected to pick it, so
    // a wrong role shows in the compared value.
    palette.setColor(QPalette::Base, QColor(1, 1, 5));
    palette.setColor(QPalette::Text, QColor(1, 1, 8));
    palette.setColor(QPalette::Highlight, QColor(1, 1, 13));
    palette.setColor(QPalette::HighlightedText, QColor(1, 1, 14));
    palette.setColor(QPalette::Button, QColor(1, 1, 15));
    palette.setColor(QPalette::ButtonText, QColor(1, 1, 18));
    palette.setColor(QPalette::ToolTipText, QColor(1, 1, 23));
    palette.setColor(QPalette::ToolTipBase, QColor(1, 1, 24));
    // Index 17 reads the Text role of the disabled group, not of the active one.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(2, 2, 17));

    QCOMPARE(SkinValues::colorFromInt(value, palette), expected);
}

void TestSkinValues::executableFolder_data()
{
    QTest::addColumn<QString>("executablePath");
    QTest::addColumn<QString>("expected");

    // Backslashes count as separators, doubled separators collapse to one, and the last part is
    // dropped. A share's two leading backslashes become a single slash.
    QTest::newRow("drive") << "C:\\Program Files\\Ganjine\\ganjine.exe"
                           << "C:/Program Files/Ganjine";
    QTest::newRow("network share") << "\\\\server\\share\\ganjine.exe"
                                   << "/server/share";
    QTest::newRow("unix") << "/opt/ganjine/bin/ganjine"
                          << "/opt/ganjine/bin";
    QTest::newRow("doubled separators") << "/opt//ganjine\\\\bin/ganjine"
                                        << "/opt/ganjine/bin";
}

void TestSkinValues::executableFolder()
{
    QFETCH(QString, executablePath);
    QFETCH(QString, expected);
    QCOMPARE(LibraryPaths::skinBaseDirFrom(executablePath), expected);
}

void TestSkinValues::skinBaseDir_data()
{
    // skinBaseDir returns the executable's folder when it holds a folder named theme in any letter
    // case, and the library folder otherwise.
    QTest::addColumn<QString>("themeEntry"); // what the executable's folder holds
    QTest::addColumn<bool>("entryIsFolder");
    QTest::addColumn<bool>("networkStyle"); // executable path written "\\tmp\x\ganjine.exe"
    QTest::addColumn<bool>("expectExecutableFolder");
    QTest::addColumn<QString>("libraryName"); // the library folder's name

    const QString library = QStringLiteral("library");
    QTest::newRow("theme folder") << "theme" << true << false << true << library;
    QTest::newRow("theme folder other case") << "THEME" << true << false << true << library;
    QTest::newRow("no theme folder") << "" << true << false << false << library;
    // Neither a file named theme nor a folder named themes counts.
    QTest::newRow("theme is a file") << "theme" << false << false << false << library;
    QTest::newRow("other folder only") << "themes" << true << false << false << library;
    QTest::newRow("network-style path with theme") << "Theme" << true << true << true << library;
    // A backslash in a folder's name is part of the name, not a separator.
    QTest::newRow("library folder named with a backslash") << "" << true << false << false << QStringLiteral("lib\\x");
}

void TestSkinValues::skinBaseDir()
{
    QFETCH(QString, themeEntry);
    QFETCH(bool, entryIsFolder);
    QFETCH(bool, networkStyle);
    QFETCH(bool, expectExecutableFolder);
    QFETCH(QString, libraryName);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString exeDir = root.path() + QStringLiteral("/bin");
    const QString libraryDir = root.path() + u'/' + libraryName;
    QVERIFY(QDir().mkpath(exeDir));
    QVERIFY(QDir().mkpath(libraryDir));
    if (!themeEntry.isEmpty()) {
        if (entryIsFolder) {
            QVERIFY(QDir(exeDir).mkdir(themeEntry));
        } else {
            QFile file(exeDir + u'/' + themeEntry);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    QString executable = exeDir + QStringLiteral("/ganjine");
    if (networkStyle)
        executable = QStringLiteral("\\\\") + executable.mid(1).replace(u'/', u'\\');
    const QString base = SkinValues::skinBaseDir(executable, libraryDir);

    QCOMPARE(base, expectExecutableFolder ? exeDir : libraryDir);
}

// QTEST_MAIN creates a GUI application, unlike the GUI-less main of the other skin suites, and
// QPalette is a Qt GUI class.
QTEST_MAIN(TestSkinValues)
#include "TestSkinValues.moc"
