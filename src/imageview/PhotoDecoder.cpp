#include "imageview/PhotoDecoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "imageview/DisplayCopy.h"
#include "store/LibraryFile.h"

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

// Qt's JPEG reader returns a picture whose data broke off or is corrupt as if it were whole,
// the lost part grey; it reports the damage only as a warning of its logging category. Those
// warnings are watched for while a picture is read, and passed on as before. The decoder
// reports the first warning of a picture only.
class DamageWatch
{
public:
    DamageWatch()
    {
        s_previous = qInstallMessageHandler(&DamageWatch::handle);
        s_active = this;
    }
    ~DamageWatch()
    {
        qInstallMessageHandler(s_previous);
        s_active = nullptr;
    }
    DamageWatch(const DamageWatch &) = delete;
    DamageWatch &operator=(const DamageWatch &) = delete;

    bool damaged() const { return m_damaged; }

private:
    static bool meansLostPixels(const QString &warning)
    {
        // Stray bytes before a marker are common in photos that decode whole.
        if (warning.contains(QLatin1String("extraneous bytes")))
            return false;
        return warning.startsWith(QLatin1String("Corrupt JPEG data"))
            || warning.startsWith(QLatin1String("Premature end of JPEG file"));
    }

    // Other threads (the search index's) may log while a picture is read; only the reading
    // thread logs in the JPEG reader's category.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0 && meansLostPixels(message)) {
            if (DamageWatch *watch = s_active)
                watch->m_damaged = true;
        }
        s_previous.load()(type, context, message);
    }

    static inline std::atomic<DamageWatch *> s_active = nullptr;
    static inline std::atomic<QtMessageHandler> s_previous = nullptr;
    bool m_damaged = false;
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
    if (!LibraryFile::usable(path, LibraryFile::Kind::Photo) || !info.isReadable()) {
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
    bool damaged = false;
    qint64 limitBytes = 0;
    {
        AllocationLimit limit(allocationPixels);
        limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        const DamageWatch watch;
        read = reader.read(&image);
        damaged = watch.damaged();
    }
    if (!read || image.isNull()) {
        // Qt reports an allocation refusal as invalid data: what the decoder had to build
        // tells a picture too large for the limit from a damaged one. A file gone since it
        // was opened (a library on a disk taken out) is missing.
        const bool large = limitBytes > 0 && area(built) * 4 > limitBytes;
        result.status = !QFileInfo(m_path).isFile() ? PhotoStatus::Missing
            : large                                 ? PhotoStatus::TooLarge
                                                    : PhotoStatus::Undecodable;
        return result;
    }
    result.image = DisplayCopy::paintable(image);
    if (result.image.isNull()) {
        result.status = PhotoStatus::TooLarge;
        return result;
    }
    result.status = damaged ? PhotoStatus::Damaged : PhotoStatus::Ok;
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
    case PhotoStatus::Damaged:
        return QStringLiteral("فایل این تصویر آسیب دیده است و تنها بخشی از آن نمایش داده "
                              "می‌شود.");
    }
    return QString();
}

QString PhotoDecoder::fullPictureMessage(PhotoStatus status)
{
    QString why;
    switch (status) {
    case PhotoStatus::Ok:
    case PhotoStatus::Damaged:
        return QString();
    case PhotoStatus::Missing:
        why = QStringLiteral("فایل این تصویر دیگر پیدا نشد");
        break;
    case PhotoStatus::TooLarge:
        why = QStringLiteral("این تصویر با همهٔ جزئیاتش بسیار بزرگ است");
        break;
    case PhotoStatus::NoDecoder:
    case PhotoStatus::Undecodable:
        why = QStringLiteral("فایل این تصویر با همهٔ جزئیاتش خوانده نشد");
        break;
    }
    return why + QStringLiteral("؛ آنچه دیده می‌شود نسخهٔ کوچک‌شدهٔ آن است.");
}
