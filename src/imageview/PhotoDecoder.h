#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What became of a decode. Every failure is a value: a stranger's photo file costs that
// photo, never the program.
enum class PhotoStatus {
    Ok,
    Missing,     // no such file, or not a readable file
    NoDecoder,   // no decoder for the file's kind
    Undecodable, // the decoder refused the data
    TooLarge,    // the picture would need more memory than a photo may take
    Damaged      // decoded in part: the data is cut short or corrupt, what is lost shows grey
};

struct DecodedPhoto
{
    PhotoStatus status = PhotoStatus::Undecodable;
    QImage image;      // in a format the image view paints from directly; also when Damaged
    QSize naturalSize; // the picture's own size, which image may be a reduced decode of
    bool isFullSize() const { return !image.isNull() && image.size() == naturalSize; }
};

// Reads photos without ever holding more than one full-size copy: first at the size a view
// needs (a JPEG decoder skips most of the work for a reduced size), the full picture only on
// request. Qt refuses to allocate pictures above 128 MB; a full decode lifts that limit for
// itself, up to fullPixelLimit, and pictures larger still are decoded reduced or refused.
class PhotoDecoder
{
public:
    // 64 megapixels (256 MB in 32-bit pixels): a 48-megapixel photo decodes whole.
    static constexpr qint64 fullPixelLimit = qint64(64) * 1024 * 1024;
    // Beyond 20,000 x 20,000 a header is refused outright.
    static constexpr qint64 headerPixelLimit = qint64(20000) * 20000;
    // A progressive JPEG keeps every coefficient of the whole picture while it decodes,
    // whatever size it is decoded at; this bounds that memory to about 600 MB.
    static constexpr qint64 progressivePixelLimit = qint64(100) * 1000 * 1000;

    PhotoDecoder() = default;
    explicit PhotoDecoder(const QString &path);

    // Reads the header only.
    PhotoStatus open(const QString &path);
    PhotoStatus status() const { return m_status; }
    QString path() const { return m_path; }
    QSize naturalSize() const { return m_naturalSize; }

    // The size a view of viewSize needs: the smallest decode that covers the view along both
    // axes with the proportions kept, never above the natural size.
    static QSize viewDecodeSize(const QSize &natural, const QSize &viewSize);

    DecodedPhoto decodeForView(const QSize &viewSize) const;
    // The whole picture; above fullPixelLimit, the largest reduction by a power of two that
    // fits it.
    DecodedPhoto decodeFull() const;

    // The sentence a window shows the reader for a status other than Ok.
    static QString message(PhotoStatus status);
    // The sentence for a full decode that failed while the reduced picture stays on show.
    static QString fullPictureMessage(PhotoStatus status);

private:
    DecodedPhoto decodeAt(const QSize &size, qint64 allocationPixels) const;

    QString m_path;
    QSize m_naturalSize;
    PhotoStatus m_status = PhotoStatus::Missing;
    bool m_progressive = false;
};
