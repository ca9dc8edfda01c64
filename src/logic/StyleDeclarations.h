#pragma once

#include <QString>
#include <QStringList>

// The declarations a chosen font turns into, as the style sheet editor writes them into a
// style's format: family, size, colour and the lines of its styles.
namespace StyleDeclarations {

// A colour as the library's tools keep it: red in the lowest byte, then green, then blue. A
// value with 0xFF in its top byte names a system colour by its low bytes.
using ColorValue = quint32;

// The system colour of window text, the colour of the font dialog's first font.
constexpr ColorValue windowTextColor = 0xFF000008;

ColorValue colorValue(int red, int green, int blue);

// Six upper-case hexadecimal digits, red first. A system colour is not looked up: its low
// bytes are written as they stand, so window text gives 080000.
QString TColorToHex(ColorValue color);

struct FontStyles
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct StyleFont
{
    QString family;
    int pointSize = 0;
    ColorValue color = windowTextColor;
    FontStyles styles;
};

// The lines after the colour line for a set of styles. The lines are the library tools' own
// and are kept as they are where they look wrong: bold with underline and strike-out has no
// font-style line, and all four styles together have no underline line.
QStringList styleLines(const FontStyles &styles);

// Every line for the font, in order: family, size, colour, then its style lines.
QStringList lines(const StyleFont &font);

} // namespace StyleDeclarations
