/*
 * Pins the text lines that describe a font: styleLines turns the four style flags into
 * declarations, TColorToHex writes a packed colour as six upper-case hex digits, and lines joins
 * the family, size, colour and style lines of a StyleFont. Each expected list is compared with
 * QCOMPARE, so the order of lines, the spacing, the casing and the " : " and ";" separators must
 * match exactly.
 */
#include <QtTest>

#include "logic/StyleDeclarations.h"

using namespace Qt::StringLiterals;
using namespace StyleDeclarations;

// The lines a font is written as, byte for byte as the library tools write them.
class TestStyleDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void styleLines_data();
    void styleLines();
    void colorToHex_data();
    void colorToHex();
    void fontLines_data();
    void fontLines();
};

void TestStyleDeclarations::styleLines_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<QStringList>("expected");

    // With no flag set no line is written at all; once one flag is set, the properties left unset
    // are written as well, as Normal or None, so a single flag gives three lines.
    QTest::newRow("none") << false << false << false << false << QStringList();
    // The order of the lines changes from one combination to the next: italic alone puts
    // font-style first, while italic with underline puts font-weight first, and the expected lists
    // hold each order as it stands.
    QTest::newRow("bold") << true << false << false << false
                          << QStringList{u"font-weight : Bold;"_s, u"font-style : Normal;"_s,
                                         u"text-decoration : None;"_s};
    QTest::newRow("italic") << false << true << false << false
                            << QStringList{u"font-style : Italic;"_s, u"font-weight : Normal;"_s,
                                           u"text-decoration : None;"_s};
    QTest::newRow("bold italic") << true << true << false << false
                                 << QStringList{u"font-weight : Bold;"_s, u"font-style : Italic;"_s,
                                                u"text-decoration : None;"_s};
    QTest::newRow("underline") << false << false << true << false
                               << QStringList{u"text-decoration : Underline;"_s, u"font-weight : Normal;"_s,
                                              u"font-style : Normal;"_s};
    QTest::newRow("bold underline") << true << false << true << false
                                    << QStringList{u"font-weight : Bold;"_s, u"text-decoration : Underline;"_s,
                                                   u"font-style : Normal;"_s};
    QTest::newRow("italic underline") << false << true << true << false
                                      << QStringList{u"font-weight : Normal;"_s, u"font-style : Italic;"_s,
                                                     u"text-decoration : Underline;"_s};
    QTest::newRow("bold italic underline")
        << true << true << true << false
        << QStringList{u"font-weight : Bold;"_s, u"font-style : Italic;"_s, u"text-decoration : Underline;"_s};
    QTest::newRow("strike-out") << false << false << false << true
                                << QStringList{u"text-decoration : line-through;"_s, u"font-weight : Normal;"_s,
                                               u"font-style : Normal;"_s};
    QTest::newRow("bold strike-out") << true << false << false << true
                                     << QStringList{u"font-weight : Bold;"_s, u"text-decoration : line-through;"_s,
                                                    u"font-style : Normal;"_s};
    QTest::newRow("italic strike-out") << false << true << false << true
                                       << QStringList{u"font-style : Italic;"_s, u"text-decoration : line-through;"_s,
                                                      u"font-weight : Normal;"_s};
    QTest::newRow("bold italic strike-out")
        << true << true << false << true
        << QStringList{u"font-weight : Bold;"_s, u"font-style : Italic;"_s, u"text-decoration : line-through;"_s};
    // With both decorations and neither bold nor italic, four lines come out: weight and style as
    // Normal, then line-through before Underline as two separate text-decoration lines.
    QTest::newRow("underline strike-out")
        << false << false << true << true
        << QStringList{u"font-weight : Normal;"_s, u"font-style : Normal;"_s, u"text-decoration : line-through;"_s,
                       u"text-decoration : Underline;"_s};
    // No font-style line.
    QTest::newRow("bold underline strike-out")
        << true << false << true << true
        << QStringList{u"font-weight : Bold;"_s, u"text-decoration : line-through;"_s,
                       u"text-decoration : Underline;"_s};
    QTest::newRow("italic underline strike-out")
        << false << true << true << true
        << QStringList{u"font-weight : Normal;"_s, u"font-style : Italic;"_s, u"text-decoration : line-through;"_s,
                       u"text-decoration : Underline;"_s};
    // No underline line.
    QTest::newRow("bold italic underline strike-out")
        << true << true << true << true
        << QStringList{u"font-weight : Bold;"_s, u"font-style : Italic;"_s, u"text-decoration : line-through;"_s};
}

void TestStyleDeclarations::styleLines()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    QFETCH(QStringList, expected);

    // The flags go in brace order bold, italic, underline, strikeOut, and every row relies on that
    // order.
    QCOMPARE(StyleDeclarations::styleLines({bold, italic, underline, strikeOut}), expected);
}

void TestStyleDeclarations::colorToHex_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("hex");

    // System colours keep their low bytes: the index is written as if it were red.
    QTest::newRow("window text (system)") << quint32(windowTextColor) << u"080000"_s;
    // The top byte 0xFF is dropped and the low byte 0x0F is written in the red place, giving
    // 0F0000.
    QTest::newRow("button face (system)") << quint32(0xFF00000F) << u"0F0000"_s;
    // colorValue takes red, green and blue, and the hex digits come out in that same order, two
    // for each, as the black, white, red-first and blue-last rows show.
    QTest::newRow("black") << colorValue(0, 0, 0) << u"000000"_s;
    QTest::newRow("white") << colorValue(255, 255, 255) << u"FFFFFF"_s;
    QTest::newRow("red first") << colorValue(255, 0, 0) << u"FF0000"_s;
    QTest::newRow("blue last") << colorValue(0, 0, 255) << u"0000FF"_s;
    QTest::newRow("upper-case digits") << colorValue(0x1a, 0x2b, 0xcd) << u"1A2BCD"_s;
    // The packed value holds red in the lowest byte and blue in the third: 0x00CD2B1A reads as red
    // 1A, green 2B, blue CD, the same as colorValue(0x1a, 0x2b, 0xcd).
    QTest::newRow("value as stored") << quint32(0x00CD2B1A) << u"1A2BCD"_s;
}

void TestStyleDeclarations::colorToHex()
{
    QFETCH(quint32, color);
    QFETCH(QString, hex);

    QCOMPARE(TColorToHex(color), hex);
}

void TestStyleDeclarations::fontLines_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QStringList>("expected");

    // With no style flag set, lines gives only family, size and colour; the size is written with a
    // px suffix and the colour as # followed by the six hex digits.
    QTest::newRow("the dialog's first font: three lines")
        << u"MS Sans Serif"_s << 8 << quint32(windowTextColor) << false << false
        << QStringList{u"Font-family : MS Sans Serif;"_s, u"Font-size : 8px;"_s, u"color : #080000;"_s};
    // Setting bold appends the three style lines after the colour line, in the order styleLines
    // gives for bold alone.
    QTest::newRow("bold, picked colour") << u"B Nazanin"_s << 14 << colorValue(0, 128, 255) << true << false
                                         << QStringList{u"Font-family : B Nazanin;"_s, u"Font-size : 14px;"_s,
                                                        u"color : #0080FF;"_s,         u"font-weight : Bold;"_s,
                                                        u"font-style : Normal;"_s,     u"text-decoration : None;"_s};
    // The name is written as it stands, quotes and all.
    QTest::newRow("name unchanged")
        << u"Noto 'Naskh' Arabic"_s << 12 << colorValue(1, 2, 3) << false << true
        << QStringList{u"Font-family : Noto 'Naskh' Arabic;"_s, u"Font-size : 12px;"_s,     u"color : #010203;"_s,
                       u"text-decoration : Underline;"_s,       u"font-weight : Normal;"_s, u"font-style : Normal;"_s};
}

void TestStyleDeclarations::fontLines()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(quint32, color);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QStringList, expected);

    // The styles part starts empty and only bold and underline are set, so italic and strike-out
    // stay false in every row.
    StyleFont font{family, pointSize, color, {}};
    font.styles.bold = bold;
    font.styles.underline = underline;
    QCOMPARE(lines(font), expected);
}

QTEST_GUILESS_MAIN(TestStyleDeclarations)
#include "TestStyleDeclarations.moc"
