#pragma once

#include <optional>

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>

class QPalette;

// How skin INI values read, and where the skin is found. Skins are written by hand as often
// as by the designer, so the integer forms skins are written in (decimal, 0x and $ hexadecimal)
// are all accepted.
namespace SkinValues {

// Decimal with an optional sign, or hexadecimal after "0x" or "$" (up to 32 bits, read as a
// signed 32-bit value, as colours are written); surrounding blanks are ignored.
// Anything else, or a number that does not fit, is absent.
std::optional<int> parseInt(QStringView text);

// A skin colour integer: red in the low byte, then green, then blue. A top byte of 0xFF picks
// a system colour by the index in the low byte; any other top byte is ignored.
QColor colorFromInt(int value, const QPalette &palette);
QColor colorFromInt(int value);
// A colour as a skin writes it: red in the low byte, then green, then blue.
int intFromColor(const QColor &color);

// The four placement values of one INI section as read, each any integer at all.
struct Placement
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement &) const = default;
};

// How much of a control stays inside its parent, at least, whatever the skin says.
inline constexpr int kControlReach = 8;

// A skin is content from strangers and must never hide the program or exhaust memory.
// A window's placement made safe to apply: a width or height of zero or less takes the
// design's; neither is larger than the screen's available area (the design size always
// fits, as it does on a small screen without a skin); the window lies wholly inside the
// available area when it fits there, else at its top left.
QRect windowBounds(const Placement &asked, const QSize &design, const QRect &available);
// A control's placement made safe: a negative width or height takes the design's (zero hides
// the control, as a skin may want); neither is larger than both the parent and the design;
// at least kControlReach pixels of it (all of it, if smaller) stay inside the parent, so it can
// still be seen and clicked.
QRect controlBounds(const Placement &asked, const QSize &design, const QSize &parent);

// The folder that holds the skin, media files, covers and the blank page: the executable's
// folder when it carries a "theme" folder (a library with its own viewer), otherwise the
// library's folder, so an installed program shows the library it is started in. The library
// folder is the one the system names (a backslash in it is part of a name), not appDir.
QString skinBaseDir(const QString &executablePath, const QString &libraryFolder);

} // namespace SkinValues
