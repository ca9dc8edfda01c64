// A skin's placement INI file as it may come off a disc: read every value the skin engine reads,
// write placements back as the designer does, and read them again.

#include <optional>

#include <QFile>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FuzzText.h"
#include "skin/SkinIni.h"
#include "skin/SkinValues.h"

namespace {

const QStringList sections{QStringLiteral("pageForm1"), QStringLiteral("Image1"), QStringLiteral("JvListBoxTree"),
                           QStringLiteral("Label3")};
const QStringList keys{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height"),
                       QStringLiteral("Color")};

std::unique_ptr<QTemporaryDir> folder;

// The integer forms written out plainly, to hold SkinValues::parseInt against.
std::optional<int> expectedInt(const QString &text)
{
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
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > (hex ? 8 : 10))
        return std::nullopt;
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok, hex ? 16 : 10);
    if (!ok || magnitude > 0xFFFFFFFFull)
        return std::nullopt;
    if (hex)
        return int(negative ? 0u - quint32(magnitude) : quint32(magnitude));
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = folder->filePath(QStringLiteral("pageForm1.ini"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzzFailure("fixture", file);
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString fileText = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkParseInt(fileText);

    const QPalette palette(Qt::darkGray);
    SkinIni ini(file);
    const Values before = readAll(ini);
    for (const QString &section : sections)
        ini.readBounds(section, QRect(10, 20, 30, 40));
    for (const std::optional<int> &value : before) {
        if (value)
            SkinValues::colorFromInt(*value, palette);
    }

    // What the designer writes, into a section that may already be there in another case.
    const QRect placed(-5, 7, 640, 480);
    ini.writeBounds(QStringLiteral("Image1"), placed);
    ini.writeInt(QStringLiteral("JvListBoxTree"), QStringLiteral("Color"), 0x00CDDEDF);
    ini.save();

    const SkinIni again(file);
    if (again.readBounds(QStringLiteral("Image1"), QRect()) != placed)
        fuzzFailure("written placement", fileText);
    if (again.readInt(QStringLiteral("JvListBoxTree"), QStringLiteral("Color")) != 0x00CDDEDF)
        fuzzFailure("written colour", fileText);
    const Values after = readAll(again);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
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
