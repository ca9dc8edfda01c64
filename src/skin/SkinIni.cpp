#include "skin/SkinIni.h"

#include <string>

#include <QSaveFile>

#include <SimpleIni.h>

#include "skin/SkinValues.h"
#include "store/LibraryError.h"
#include "store/LibraryFile.h"

namespace {

const QByteArray utf8Signature("\xEF\xBB\xBF");

} // namespace

struct SkinIni::Data
{
    // CSimpleIniA compares section and key names ignoring ASCII letter case.
    CSimpleIniA ini{true};
    bool signature = false;
};

SkinIni::SkinIni(const QString &file)
    : m_file(file),
      m_data(std::make_unique<Data>())
{
    m_data->ini.SetSpaces(false); // "Top=12", as the Windows profile functions write it
    const std::optional<QByteArray> read = LibraryFile::read(file, LibraryFile::Kind::SkinIni);
    if (!read)
        return;
    const QByteArray &bytes = *read;
    m_data->signature = bytes.startsWith(utf8Signature);
    m_data->ini.LoadData(bytes.constData(), size_t(bytes.size()));
}

SkinIni::~SkinIni() = default;

std::optional<int> SkinIni::readInt(const QString &section, const QString &key) const
{
    const char *value = m_data->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData());
    if (!value)
        return std::nullopt;
    return SkinValues::parseInt(QString::fromUtf8(value));
}

int SkinIni::readInt(const QString &section, const QString &key, int defaultValue) const
{
    return readInt(section, key).value_or(defaultValue);
}

std::optional<SkinValues::Placement> SkinIni::readPlacement(const QString &section, const QRect &current) const
{
    const std::optional<int> left = readInt(section, QStringLiteral("Left"));
    const std::optional<int> top = readInt(section, QStringLiteral("Top"));
    const std::optional<int> width = readInt(section, QStringLiteral("Width"));
    const std::optional<int> height = readInt(section, QStringLiteral("Height"));
    if (!left && !top && !width && !height)
        return std::nullopt;
    return SkinValues::Placement{left.value_or(current.x()), top.value_or(current.y()), width.value_or(current.width()),
                                 height.value_or(current.height())};
}

void SkinIni::writeInt(const QString &section, const QString &key, int value)
{
    m_data->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), QByteArray::number(value).constData());
}

void SkinIni::writeBounds(const QString &section, const QRect &bounds)
{
    writeInt(section, QStringLiteral("Top"), bounds.top());
    writeInt(section, QStringLiteral("Left"), bounds.left());
    writeInt(section, QStringLiteral("Width"), bounds.width());
    writeInt(section, QStringLiteral("Height"), bounds.height());
}

void SkinIni::save() const
{
    std::string text;
    const bool saved = m_data->ini.Save(text, false) >= 0;
    // Written beside the file and renamed into place, so a failed save never leaves a
    // half-written skin behind.
    QSaveFile out(m_file);
    const QByteArray body = QByteArray::fromStdString(text);
    // Reading takes the first three bytes for the signature when they match it. A key before
    // any section may begin with those bytes, and keys before any section are written first: with
    // no signature in front, it would read back as another line ("[Image1]=5" as a section).
    QByteArray lead;
    if (m_data->signature)
        lead = utf8Signature;
    else if (body.startsWith(utf8Signature))
        lead = "\n";
    const QByteArray bytes = lead + body;
    if (!saved || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()
        || !out.commit())
        throw LibraryError(QStringLiteral("Unable to write to %1").arg(m_file));
}
