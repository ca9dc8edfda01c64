#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QStringView>

class QPalette;

// How skin INI values read, and where the skin is found. Skins are written by hand as often
// as by the designer, so the integer forms of the old tools (decimal, 0x and $ hexadecimal)
// are all accepted.
namespace SkinValues {

// Decimal with an optional sign, or hexadecimal after "0x" or "$" (up to 32 bits, read as a
// signed 32-bit value the way the old tools wrote colours); surrounding blanks are ignored.
// Anything else, or a number that does not fit, is absent.
std::optional<int> parseInt(QStringView text);

// A skin colour integer: red in the low byte, then green, then blue. A top byte of 0xFF picks
// a system colour by the index in the low byte; any other top byte is ignored.
QColor colorFromInt(int value, const QPalette &palette);
QColor colorFromInt(int value);

// The folder that holds the skin, media files, covers and the blank page: the executable's
// folder when it carries a "theme" folder (a library with its own viewer), otherwise the
// library's database folder, so an installed program shows the library it is started in.
QString skinBaseDir(const QString &executablePath, const QString &appDir);

} // namespace SkinValues
