/*
 * Reads skin integers and colours, makes placements fit, and picks the skin folder. parseInt
 * strips the blanks, the sign and any hex prefix, then hands the digits to parseDigits.
 * colorFromInt decodes the three colour bytes, or looks up a palette role through systemColor when
 * the top byte is 0xFF; the one-argument form uses the application palette. windowBounds and
 * controlBounds share sideOf for sizes and clampedPosition for positions.
 */
#include "skin/SkinValues.h"

#include <algorithm>
#include <limits>

#include <QDir>
#include <QGuiApplication>
#include <QPalette>

#include "store/LibraryPaths.h"

namespace SkinValues {

namespace {

// Accumulates in 64 bits and gives up as soon as the value passes 32 bits, so no digit string can
// overflow. An empty string is absent.
std::optional<quint32> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        // QChar::isDigit also accepts digits of other scripts, so the check below 128 keeps to
        // ASCII 0 to 9. The letters a to f count in either case, and base 10 then rejects them
        // because their value is 10 or more.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
            : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - 'a' + 10
                                                           : -1;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit. "FFFFFFFF" passes, and "100000000" in hexadecimal fails at its
        // ninth digit.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return quint32(value);
}

// The palette group and role that a system colour index is looked up as.
struct SystemColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The platform's system colour indices, mapped to the palette role that plays the same part.
std::optional<SystemColor> systemColor(int index)
{
    using P = QPalette;
    switch (index) {
    case 0:
        return SystemColor{P::Active, P::Button}; // scroll bar
    case 1:
        return SystemColor{P::Active, P::Dark}; // desktop
    case 2:
        return SystemColor{P::Active, P::Highlight}; // active caption
    case 3:
        return SystemColor{P::Active, P::Mid}; // inactive caption
    case 4:
        return SystemColor{P::Active, P::Window}; // menu
    case 5:
        return SystemColor{P::Active, P::Base}; // window
    case 6:
        return SystemColor{P::Active, P::Shadow}; // window frame
    case 7:
        return SystemColor{P::Active, P::WindowText}; // menu text
    case 8:
        return SystemColor{P::Active, P::Text}; // window text
    case 9:
        return SystemColor{P::Active, P::HighlightedText}; // caption text
    case 10:
        return SystemColor{P::Active, P::Window}; // active border
    case 11:
        return SystemColor{P::Active, P::Window}; // inactive border
    case 12:
        return SystemColor{P::Active, P::Dark}; // application workspace
    case 13:
        return SystemColor{P::Active, P::Highlight}; // highlight
    case 14:
        return SystemColor{P::Active, P::HighlightedText}; // highlight text
    case 15:
        return SystemColor{P::Active, P::Button}; // button face
    case 16:
        return SystemColor{P::Active, P::Dark}; // button shadow
    case 17:
        return SystemColor{P::Disabled, P::Text}; // grey text
    case 18:
        return SystemColor{P::Active, P::ButtonText}; // button text
    case 19:
        return SystemColor{P::Disabled, P::WindowText}; // inactive caption text
    case 20:
        return SystemColor{P::Active, P::Light}; // button highlight
    case 21:
        return SystemColor{P::Active, P::Shadow}; // 3D dark shadow
    case 22:
        return SystemColor{P::Active, P::Midlight}; // 3D light
    case 23:
        return SystemColor{P::Active, P::ToolTipText}; // tooltip text
    case 24:
        return SystemColor{P::Active, P::ToolTipBase}; // tooltip background
    case 26:
        return SystemColor{P::Active, P::Link}; // hot-tracked item
    case 27:
        return SystemColor{P::Active, P::Highlight}; // active caption gradient
    case 28:
        return SystemColor{P::Active, P::Mid}; // inactive caption gradient
    case 29:
        return SystemColor{P::Active, P::Highlight}; // menu highlight
    case 30:
        return SystemColor{P::Active, P::Window}; // menu bar
    // Index 25, negative indices and indices above 30 have no entry.
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<int> parseInt(QStringView text)
{
    QStringView rest = text.trimmed();
    bool negative = false;
    // The sign comes before any prefix, so "-0x10" and "-$10" both read as -16.
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    if (rest.startsWith(u'$') || rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        // Skips one character after "$" and two after "0x".
        const std::optional<quint32> bits = parseDigits(rest.mid(rest.front() == u'$' ? 1 : 2), 16);
        if (!bits)
            return std::nullopt;
        // The 32 bits are taken as a signed value and negated in unsigned arithmetic, so
        // hexadecimal never falls out of range. "0xFFFFFFFF" reads as -1, and "-0x80000000" reads
        // as the lowest int.
        const qint32 value = qint32(*bits);
        return negative ? int(0u - quint32(value)) : value;
    }
    const std::optional<quint32> magnitude = parseDigits(rest, 10);
    if (!magnitude)
        return std::nullopt;
    // Decimal is range-checked in 64 bits. "-2147483648" fits, but "2147483648" and "4294967295"
    // are absent even though parseDigits accepts them.
    const qint64 value = negative ? -qint64(*magnitude) : qint64(*magnitude);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QColor colorFromInt(int value, const QPalette &palette)
{
    const quint32 bits = quint32(value);
    // For example, 0xFF00000F picks index 15, the button face. For 0x12CDDEDF the top byte is
    // ignored, which gives red 0xDF, green 0xDE and blue 0xCD.
    if ((bits >> 24) == 0xFF) {
        // An index the platform does not know reads as black, as the platform gives it.
        const std::optional<SystemColor> system = systemColor(int(bits & 0xFF));
        return system ? palette.color(system->group, system->role) : QColor(Qt::black);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

QColor colorFromInt(int value)
{
    return colorFromInt(value, QGuiApplication::palette());
}

int intFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // The top byte is always zero, so the result never reads back as a system colour, and alpha is
    // dropped. #DFDECD becomes 0x00CDDEDF.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

namespace {

// Windows pass false, so a zero size takes the design's. Controls pass true, so a zero size stays
// zero.
int sideOf(int asked, int design, bool zeroAllowed)
{
    return asked > 0 || (zeroAllowed && asked == 0) ? asked : design;
}

// In 64 bits: a position near the largest int plus a size would not fit in an int.
int clampedPosition(qint64 asked, qint64 lowest, qint64 highest)
{
    // std::clamp needs highest at least lowest. Raising it to lowest makes a box wider than the
    // range sit at lowest, its top left.
    return int(std::clamp(asked, lowest, std::max(lowest, highest)));
}

} // namespace

QRect windowBounds(const Placement &asked, const QSize &design, const QRect &available)
{
    // The width is capped at the larger of the available width and the design width. An asked 5000
    // on a 1920-wide area with design 315 gives 1920, and an asked 0 gives 315.
    const int width = std::min(sideOf(asked.width, design.width(), false), std::max(available.width(), design.width()));
    const int height =
        std::min(sideOf(asked.height, design.height(), false), std::max(available.height(), design.height()));
    const int left =
        clampedPosition(asked.left, available.left(), qint64(available.left()) + available.width() - width);
    const int top = clampedPosition(asked.top, available.top(), qint64(available.top()) + available.height() - height);
    return QRect(left, top, width, height);
}

QRect controlBounds(const Placement &asked, const QSize &design, const QSize &parent)
{
    const int width = std::min(sideOf(asked.width, design.width(), true), std::max(parent.width(), design.width()));
    const int height =
        std::min(sideOf(asked.height, design.height(), true), std::max(parent.height(), design.height()));
    const int reachX = std::min(width, kControlReach);
    const int reachY = std::min(height, kControlReach);
    // The left edge may run from reachX - width to parent.width - reachX. A 100-wide control in a
    // 300-wide parent may sit from -92 to 292, leaving 8 pixels inside. A 5-wide control must sit
    // from 0 to 295, which keeps all of it inside.
    const int left = clampedPosition(asked.left, qint64(reachX) - width, qint64(parent.width()) - reachX);
    const int top = clampedPosition(asked.top, qint64(reachY) - height, qint64(parent.height()) - reachY);
    return QRect(left, top, width, height);
}

QString skinBaseDir(const QString &executablePath, const QString &libraryFolder)
{
    const QString executableDir = LibraryPaths::skinBaseDirFrom(executablePath);
    // An empty folder name is looked up as the root folder, not the current one.
    const QStringList folders = QDir(executableDir.isEmpty() ? QStringLiteral("/") : executableDir)
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &folder : folders) {
        if (folder.compare(u"theme", Qt::CaseInsensitive) == 0)
            return executableDir;
    }
    // Reached when there is no theme folder, including when the executable's folder cannot be
    // listed.
    return libraryFolder;
}

} // namespace SkinValues
