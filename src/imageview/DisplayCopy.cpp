/*
 * Chooses and builds the image view's off-screen copy. rebuild() records the inputs that decide
 * the copy and returns at once when they match the last call. Otherwise it branches on the scale
 * mode to buildScaled() or buildNaturalSize(), falling back to clear() when neither copy can be
 * made. Both builders get their pixels through the replaceable maker, which by default scales if
 * needed and then passes the result through paintable(). plannedKind() reaches the same choice
 * from sizes alone, without building anything.
 */
#include "imageview/DisplayCopy.h"

#include <cmath>

namespace {

// A positive maximum offset on either axis means the view scrolls. Zero on both means the whole
// picture is in view.
bool canScroll(const QPoint &maxOffset)
{
    return maxOffset.x() > 0 || maxOffset.y() > 0;
}

// Computed in 64 bits so that a 50000 x 50000 picture (2.5e9 pixels) does not overflow int.
qint64 area(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

QImage makeCopy(const QImage &source, const QSize &size)
{
    if (size == source.size())
        return DisplayCopy::paintable(source);
    return DisplayCopy::paintable(source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

DisplayCopy::DisplayCopy()
    : m_maker(makeCopy)
{
}

DisplayCopy::Kind DisplayCopy::plannedKind(TScaleMode mode, const QSize &picture, double scale, const QPoint &maxOffset)
{
    // The comparison is strict, so a picture of exactly pixelLimit pixels gets no natural-size
    // copy.
    const bool naturalFits = area(picture) < pixelLimit && canScroll(maxOffset);
    switch (mode) {
    case smNormal:
        return naturalFits ? Kind::NaturalSize : Kind::None;
    case smScale: {
        // For example, 5000 x 4000 at 0.5 gives 2500 x 2000, which is 5,000,000 pixels, so a
        // Scaled copy when the view scrolls. At 1.0 it is 20,000,000 pixels, and since the natural
        // size is just as large, the result is None.
        const QSize scaled(int(std::lround(picture.width() * scale)), int(std::lround(picture.height() * scale)));
        if (area(scaled) >= pixelLimit)
            return naturalFits ? Kind::NaturalSize : Kind::None;
        return canScroll(maxOffset) ? Kind::Scaled : Kind::None;
    }
    case smStretch:
    case smResize:
        return Kind::None;
    }
    return Kind::None;
}

void DisplayCopy::rebuild(const QImage &picture, const QSize &natural, TScaleMode mode, double scale,
                          const QPoint &maxOffset, qreal deviceRatio)
{
    // Scale counts only in smScale, and only whether the view scrolls is kept, not the offset.
    // Scrolling or rescaling another mode therefore does not rebuild.
    const Inputs inputs{picture.cacheKey(),   natural,    mode, mode == smScale ? scale : 0.0,
                        canScroll(maxOffset), deviceRatio};
    if (m_valid && inputs == m_inputs)
        return;
    m_inputs = inputs;
    // Marked valid before building, so a failed build is not retried until an input changes.
    m_valid = true;

    switch (mode) {
    case smNormal:
        if (!buildNaturalSize(picture, natural, maxOffset))
            clear();
        return;
    case smScale: {
        // A scaled copy that cannot be made leaves the picture's own pixels, and failing
        // those, painting straight from the picture: the view keeps working either way.
        const QSize scaled(int(std::lround(natural.width() * scale)), int(std::lround(natural.height() * scale)));
        if (area(scaled) < pixelLimit && buildScaled(picture, natural, scale, maxOffset, deviceRatio))
            return;
        // When the scaled size fits but nothing scrolls, no copy is needed. A scaled size that is
        // too large, or a failed build, falls back to the natural size.
        if (area(scaled) < pixelLimit && !canScroll(maxOffset)) {
            clear();
            return;
        }
        if (!buildNaturalSize(picture, natural, maxOffset))
            clear();
        return;
    }
    case smStretch:
    case smResize:
        clear();
        return;
    }
}

bool DisplayCopy::buildScaled(const QImage &picture, const QSize &natural, double scale, const QPoint &maxOffset,
                              qreal deviceRatio)
{
    if (!canScroll(maxOffset) || picture.isNull())
        return false;
    const QSize size(int(std::lround(natural.width() * scale)), int(std::lround(natural.height() * scale)));
    // For example, 1000 x 800 logical at ratio 2 needs 2000 x 1600 pixels, and that is the count
    // tested against the limit.
    const QSize pixels = deviceRatio > 1 ? (QSizeF(size) * deviceRatio).toSize() : size;
    if (size.isEmpty() || area(pixels) >= pixelLimit)
        return false;
    QImage copy = m_maker(picture, pixels);
    if (copy.isNull())
        return false;
    if (deviceRatio > 1)
        copy.setDevicePixelRatio(qreal(pixels.width()) / size.width());
    m_image = copy;
    m_kind = Kind::Scaled;
    return true;
}

bool DisplayCopy::buildNaturalSize(const QImage &picture, const QSize &natural, const QPoint &maxOffset)
{
    if (area(natural) >= pixelLimit || !canScroll(maxOffset) || picture.isNull())
        return false;
    // The picture is already decoded: its own pixels serve as the copy, shared rather than
    // duplicated. A picture held reduced stays reduced until its full decode arrives.
    QImage copy = m_maker(picture, picture.size());
    if (copy.isNull())
        return false;
    m_image = copy;
    m_kind = Kind::NaturalSize;
    return true;
}

void DisplayCopy::clear()
{
    m_image = QImage();
    m_kind = Kind::None;
}

void DisplayCopy::setMaker(Maker maker)
{
    // A null maker restores the default. Clearing m_valid makes the next rebuild run even with
    // unchanged inputs.
    m_maker = maker ? std::move(maker) : Maker(makeCopy);
    m_valid = false;
}

QImage DisplayCopy::paintable(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    const QImage::Format format = picture.format();
    // Images already in one of these formats come back as they are. Others are converted, keeping
    // alpha only when present.
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}
