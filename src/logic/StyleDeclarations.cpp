/*
 * Turns a chosen font into style declaration lines. The colour is packed into 32 bits with red in
 * the lowest byte and written back as six hex digits, and the four style flags index a fixed table
 * of lines.
 */
#include "logic/StyleDeclarations.h"

namespace StyleDeclarations {

namespace {

const QString weightBold = QStringLiteral("font-weight : Bold;");
const QString weightNormal = QStringLiteral("font-weight : Normal;");
const QString styleItalic = QStringLiteral("font-style : Italic;");
const QString styleNormal = QStringLiteral("font-style : Normal;");
const QString decorationNone = QStringLiteral("text-decoration : None;");
const QString decorationUnderline = QStringLiteral("text-decoration : Underline;");
const QString decorationLineThrough = QStringLiteral("text-decoration : line-through;");

} // namespace

ColorValue colorValue(int red, int green, int blue)
{
    // Each channel is masked to its low byte, so it cannot spill into the next: colorValue(255,
    // 128, 0) is 0x0080FF, and a red of 300 keeps only 300 & 0xFF = 44.
    return ColorValue(red & 0xFF) | ColorValue(green & 0xFF) << 8 | ColorValue(blue & 0xFF) << 16;
}

QString TColorToHex(ColorValue color)
{
    // Each byte becomes two zero-padded upper-case digits, starting with byte 0 (red): 0x0080FF
    // gives FF8000. The top byte is never read, so a system colour writes its low bytes.
    const auto byte = [color](int shift) {
        return QStringLiteral("%1").arg((color >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    return byte(0) + byte(8) + byte(16);
}

QStringList styleLines(const FontStyles &styles)
{
    // Indexed by the set of styles: bold 1, italic 2, underline 4, strike-out 8.
    static const QStringList table[16] = {
        {},
        {weightBold, styleNormal, decorationNone},
        {styleItalic, weightNormal, decorationNone},
        {weightBold, styleItalic, decorationNone},
        {decorationUnderline, weightNormal, styleNormal},
        {weightBold, decorationUnderline, styleNormal},
        {weightNormal, styleItalic, decorationUnderline},
        {weightBold, styleItalic, decorationUnderline},
        {decorationLineThrough, weightNormal, styleNormal},
        {weightBold, decorationLineThrough, styleNormal},
        {styleItalic, decorationLineThrough, weightNormal},
        {weightBold, styleItalic, decorationLineThrough},
        {weightNormal, styleNormal, decorationLineThrough, decorationUnderline},
        {weightBold, decorationLineThrough, decorationUnderline},
        {weightNormal, styleItalic, decorationLineThrough, decorationUnderline},
        {weightBold, styleItalic, decorationLineThrough},
    };
    // Bold with underline gives 1 | 4 = 5, the row holding the bold and underline lines; no style
    // gives index 0 and an empty list.
    const int index =
        (styles.bold ? 1 : 0) | (styles.italic ? 2 : 0) | (styles.underline ? 4 : 0) | (styles.strikeOut ? 8 : 0);
    return table[index];
}

QStringList lines(const StyleFont &font)
{
    // The family is written exactly as given, without quotes.
    QStringList result{
        QStringLiteral("Font-family : ") + font.family + u';',
        QStringLiteral("Font-size : ") + QString::number(font.pointSize) + QStringLiteral("px;"),
        QStringLiteral("color : #") + TColorToHex(font.color) + u';',
    };
    // The style lines come after the three fixed lines, so the colour line is always the third.
    result += styleLines(font.styles);
    return result;
}

} // namespace StyleDeclarations
