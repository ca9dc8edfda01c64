// A skin's placement INI file as it may come off a disc: read every value the skin engine reads,
// place a window and a control from it as the windows do, write placements back as the
// designer does, and read them again.

#include <algorithm>
#include <limits>
#include <optional>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FuzzText.h"
#include "skin/SkinIni.h"
#include "skin/SkinValues.h"
#include "store/LibraryPaths.h"

namespace {

// The sections and keys that readAll reads before and after writing; Image1 and JvListBoxTree are
// also the sections written to.
const QStringList sections{QStringLiteral("pageForm1"), QStringLiteral("Image1"), QStringLiteral("JvListBoxTree"),
                           QStringLiteral("Label3")};
const QStringList keys{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height"),
                       QStringLiteral("Color")};

// Made once in LLVMFuzzerInitialize; every input overwrites the same INI file inside it.
std::unique_ptr<QTemporaryDir> folder;

// The integer forms written out plainly, to hold SkinValues::parseInt against.
std::optional<int> expectedInt(const QString &text)
{
    // Optional sign, optional "$" or "0x" prefix, then hex digits. The digit class lets letters
    // through without a prefix, so the loop below rejects them for decimal.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\$|0[xX])?([0-9A-Fa-f]+)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == QStringLiteral("-");
    const bool hex = match.capturedLength(2) > 0;
    QString digits = match.captured(3);
    for (const QChar c : digits) {
        if (!hex && !c.isDigit())
            return std::nullopt;
    }
    // Leading zeros are dropped so the length limit counts significant digits: "$00000000FF" keeps
    // only "FF".
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // More than 8 hex or 10 decimal significant digits cannot fit in 32 bits, and rejecting them
    // here also keeps toULongLong within range.
    if (digits.size() > (hex ? 8 : 10))
        return std::nullopt;
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok, hex ? 16 : 10);
    if (!ok || magnitude > 0xFFFFFFFFull)
        return std::nullopt;
    // Hex values wrap to 32 bits: "$FFFFFFFF" reads as -1, and "-$1" gives 0u - 1, which also
    // reads as -1.
    if (hex)
        return int(negative ? 0u - quint32(magnitude) : quint32(magnitude));
    // Decimal values must fit an int: "2147483648" is rejected, while "-2147483648" is accepted.
    const qint64 value = negative ? -qint64(magnitude) : qint64(magnitude);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QString describe(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("absent");
}

void checkParseInt(const QString &fileText)
{
    // Every line is tried, headers and comments too; a line without "=" is read whole, so
    // "[Image1]" must read as absent from both parsers.
    for (const QString &line : fileText.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        const QString value = equals < 0 ? line : line.mid(equals + 1);
        const std::optional<int> parsed = SkinValues::parseInt(value);
        const std::optional<int> expected = expectedInt(value);
        if (parsed != expected)
            fuzzFailure("parseInt",
                        value + QStringLiteral(" reads ") + describe(parsed) + QStringLiteral(", expected ")
                            + describe(expected));
    }
}

using Values = QHash<QString, std::optional<int>>;
using SkinValues::Placement;

QString describe(const Placement &placement)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(placement.left)
        .arg(placement.top)
        .arg(placement.width)
        .arg(placement.height);
}

// The placement is the four keys as readInt reads them, the present bounds where one is absent,
// and nothing when all four are.
void checkPlacement(const Values &values, const QString &section, const QRect &current,
                    const std::optional<Placement> &placement)
{
    const auto value = [&](const char *key) { return values.value(section + u'/' + QLatin1String(key)); };
    const std::optional<int> left = value("Left");
    const std::optional<int> top = value("Top");
    const std::optional<int> width = value("Width");
    const std::optional<int> height = value("Height");
    std::optional<Placement> expected;
    // With only Left=5 present and current at (10, 20, 30, 40), the expected placement is 5,20
    // 30x40; with none of the four present it is none.
    if (left || top || width || height)
        expected = Placement{left.value_or(current.x()), top.value_or(current.y()), width.value_or(current.width()),
                             height.value_or(current.height())};
    if (placement != expected)
        fuzzFailure("readPlacement",
                    section + QStringLiteral(" reads ") + (placement ? describe(*placement) : QStringLiteral("none"))
                        + QStringLiteral(", expected ") + (expected ? describe(*expected) : QStringLiteral("none")));
}

// The rules the windows rely on, whatever the skin asked: a window of a real size that lies
// on the available area when it fits there; a control no larger than its parent or design
// whose first pixels stay inside the parent.
void checkBounds(const Placement &asked)
{
    const QSize design(800, 600);
    const QRect available(0, 27, 1024, 741);
    const QRect window = SkinValues::windowBounds(asked, design, available);
    // Right and bottom edges are added in 64 bits so that extreme values from the skin cannot
    // overflow the check itself.
    const qint64 windowRight = qint64(window.x()) + window.width();
    const qint64 windowBottom = qint64(window.y()) + window.height();
    if (window.width() <= 0 || window.height() <= 0 || window.width() > available.width()
        || window.height() > available.height() || window.x() < available.x() || window.y() < available.y()
        || windowRight > qint64(available.x()) + available.width()
        || windowBottom > qint64(available.y()) + available.height())
        fuzzFailure("windowBounds", describe(asked));

    const QSize controlDesign(83, 26);
    const QSize parent(800, 600);
    const QRect control = SkinValues::controlBounds(asked, controlDesign, parent);
    // Each axis must keep min(size, kControlReach) pixels inside the parent, so x + width must
    // reach at least that far and x must stay that far before the parent's edge.
    const qint64 reachX = std::min(control.width(), SkinValues::kControlReach);
    const qint64 reachY = std::min(control.height(), SkinValues::kControlReach);
    if (control.width() < 0 || control.height() < 0 || control.width() > parent.width()
        || control.height() > parent.height() || qint64(control.x()) + control.width() < reachX
        || qint64(control.y()) + control.height() < reachY || qint64(control.x()) > parent.width() - reachX
        || qint64(control.y()) > parent.height() - reachY)
        fuzzFailure("controlBounds", describe(asked));
}

Values readAll(const SkinIni &ini)
{
    Values values;
    for (const QString &section : sections) {
        for (const QString &key : keys)
            values.insert(section + u'/' + key, ini.readInt(section, key));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quietQtMessages();
    folder = scratchFolder();
    QDir(folder->path()).mkdir(QStringLiteral("theme"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Named and read as the skin engine names and reads a window's INI.
    const QString file = LibraryPaths::themeIni(folder->path(), QStringLiteral("pageForm1"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzzFailure("fixture", file);
        // The raw bytes go to disk unchanged so SkinIni reads exactly the input; the block closes
        // the file before it is read, and fileText decodes the same bytes for the parseInt check.
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString fileText = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkParseInt(fileText);

    // colorFromInt's result is discarded; the call is there only so that a crash on any read value
    // is caught.
    const QPalette palette(Qt::darkGray);
    SkinIni ini(file);
    // Taken before any write, to compare against what the saved file reads afterwards.
    const Values before = readAll(ini);
    const QRect current(10, 20, 30, 40);
    for (const QString &section : sections) {
        const std::optional<Placement> placement = ini.readPlacement(section, current);
        checkPlacement(before, section, current, placement);
        if (placement)
            checkBounds(*placement);
    }
    for (const std::optional<int> &value : before) {
        if (value)
            SkinValues::colorFromInt(*value, palette);
    }

    // What the designer writes, into a section that may already be there in another case.
    const QRect placed(-5, 7, 640, 480);
    // Writing, saving and then opening a fresh SkinIni checks that the values survive the round
    // trip through the file.
    ini.writeBounds(QStringLiteral("Image1"), placed);
    ini.writeInt(QStringLiteral("JvListBoxTree"), QStringLiteral("Color"), 0x00CDDEDF);
    ini.save();

    const SkinIni again(file);
    // All four bounds were written, so the empty current rectangle supplies none of them.
    if (again.readPlacement(QStringLiteral("Image1"), QRect()) != Placement{-5, 7, 640, 480})
        fuzzFailure("written placement", fileText);
    if (again.readInt(QStringLiteral("JvListBoxTree"), QStringLiteral("Color")) != 0x00CDDEDF)
        fuzzFailure("written colour", fileText);
    const Values after = readAll(again);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Only Image1's four bounds keys and JvListBoxTree/Color were written. Every other key,
        // Image1/Color included, must read as it did before, so writing may not disturb other keys
        // or sections, even ones spelled in another letter case.
        if (it.key().startsWith(QStringLiteral("Image1/")) && !it.key().endsWith(QStringLiteral("/Color")))
            continue;
        if (it.key() == QStringLiteral("JvListBoxTree/Color"))
            continue;
        if (after.value(it.key()) != it.value())
            fuzzFailure("kept value",
                        it.key() + QStringLiteral(": ") + describe(it.value()) + QStringLiteral(" became ")
                            + describe(after.value(it.key())));
    }
    return 0;
}
