#include "imageview/PhotoDecoder.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "imageview/DisplayCopy.h"

namespace {

qint64 area(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

// True when the JPEG's frame header says progressive. Walks the marker segments up to the
// first frame header, reading only their heads (metadata segments before it can be large);
// anything malformed counts as not progressive and is left to the decoder.
bool isProgressiveJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != QByteArray("\xFF\xD8", 2))
        return false;
    for (int segments = 0; segments < 4096; ++segments) {
        const QByteArray head = file.read(4);
        if (head.size() < 4 || quint8(head.at(0)) != 0xFF)
            return false;
        const quint8 marker = quint8(head.at(1));
        if (marker == 0xFF) {
            file.seek(file.pos() - 3); // fill byte
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        if (marker == 0xDA || marker == 0xD9)
            return false;
        const int length = (quint8(head.at(2)) << 8) | quint8(head.at(3));
        if (length < 2 || !file.seek(file.pos() - 2 + length))
            return false;
    }
    return false;
}

// Qt's allocation limit is process-wide; a decode that needs more lifts it for its own read
// and puts it back, so every other reader keeps the default protection.
class AllocationLimit
{
public:
    explicit AllocationLimit(qint64 pixels)
        : m_saved(QImageReader::allocationLimit())
    {
        const qint64 megabytes = (pixels * 4) / (1024 * 1024) + 1;
        if (m_saved != 0 && megabytes > m_saved)
            QImageReader::setAllocationLimit(int(megabytes));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_saved); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int m_saved;
};

} // namespace

PhotoDecoder::PhotoDecoder(const QString &path)
{
    open(path);
}

PhotoStatus PhotoDecoder::open(const QString &path)
{
    m_path = path;
    m_naturalSize = QSize();
    m_progressive = false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        m_status = PhotoStatus::Missing;
        return m_status;
    }
    QImageReader reader(path);
    if (!reader.canRead()) {
        // A kind Qt knows by its name whose data it cannot read is a damaged picture;
        // otherwise there is no decoder for it at all.
        const QByteArray suffix = info.suffix().toLower().toLatin1();
        const bool known = !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
        m_status = known ? PhotoStatus::Undecodable : PhotoStatus::NoDecoder;
        return m_status;
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        m_status = PhotoStatus::Undecodable;
        return m_status;
    }
    m_naturalSize = size;
    m_progressive = reader.format() == "jpeg" && isProgressiveJpeg(path);
    if (area(size) > headerPixelLimit || (m_progressive && area(size) > progressivePixelLimit)) {
        m_status = PhotoStatus::TooLarge;
        return m_status;
    }
    m_status = PhotoStatus::Ok;
    return m_status;
}

QSize PhotoDecoder::viewDecodeSize(const QSize &natural, const QSize &viewSize)
{
    if (natural.isEmpty())
        return QSize();
    const double factor = std::max(double(std::max(viewSize.width(), 1)) / natural.width(),
                                   double(std::max(viewSize.height(), 1)) / natural.height());
    if (factor >= 1.0)
        return natural;
    const auto side = [factor](int length) { return std::max(1, int(std::ceil(length * factor))); };
    return QSize(std::min(side(natural.width()), natural.width()), std::min(side(natural.height()), natural.height()));
}

DecodedPhoto PhotoDecoder::decodeForView(const QSize &viewSize) const
{
    // Within Qt's own allocation limit: the reduced decode of any picture that passed the
    // header checks is small; a decoder that must build the full picture first (PNG, BMP)
    // is refused by that limit for a huge one.
    return decodeAt(viewDecodeSize(m_naturalSize, viewSize), 0);
}

DecodedPhoto PhotoDecoder::decodeFull() const
{
    QSize size = m_naturalSize;
    // Powers of two are the reductions a JPEG decoder makes natively, so the decoder's own
    // picture is no larger than the result.
    while (area(size) > fullPixelLimit)
        size = QSize(std::max(1, size.width() / 2), std::max(1, size.height() / 2));
    return decodeAt(size, area(size));
}

DecodedPhoto PhotoDecoder::decodeAt(const QSize &size, qint64 allocationPixels) const
{
    DecodedPhoto result;
    result.naturalSize = m_naturalSize;
    if (m_status != PhotoStatus::Ok) {
        result.status = m_status;
        return result;
    }
    QImageReader reader(m_path);
    const bool reduced = size != m_naturalSize;
    if (reduced)
        reader.setScaledSize(size);
    // A decoder that cannot reduce while decoding builds the whole picture first.
    const QSize built = reduced && reader.supportsOption(QImageIOHandler::ScaledSize) ? size : m_naturalSize;
    QImage image;
    bool read = false;
    qint64 limitBytes = 0;
    {
        AllocationLimit limit(allocationPixels);
        limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        read = reader.read(&image);
    }
    if (!read || image.isNull()) {
        // Qt reports an allocation refusal as invalid data: what the decoder had to build
        // tells a picture too large for the limit from a damaged one.
        const bool large = limitBytes > 0 && area(built) * 4 > limitBytes;
        result.status = large ? PhotoStatus::TooLarge : PhotoStatus::Undecodable;
        return result;
    }
    result.image = DisplayCopy::paintable(image);
    if (result.image.isNull()) {
        result.status = PhotoStatus::TooLarge;
        return result;
    }
    result.status = PhotoStatus::Ok;
    return result;
}

QString PhotoDecoder::message(PhotoStatus status)
{
    switch (status) {
    case PhotoStatus::Ok:
        return QString();
    case PhotoStatus::Missing:
        return QStringLiteral("فایل این تصویر پیدا نشد.");
    case PhotoStatus::NoDecoder:
        return QStringLiteral(
            "نوع این فایل تصویر شناخته نیست و نمایش داده نمی‌شود.");
    case PhotoStatus::Undecodable:
        return QStringLiteral(
            "فایل این تصویر آسیب دیده است و نمایش داده نمی‌شود.");
    case PhotoStatus::TooLarge:
        return QStringLiteral("این تصویر بزرگ‌تر از آن است که نمایش داده شود.");
    }
    return QString();
}
