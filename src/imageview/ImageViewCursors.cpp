#include "ImageViewCursors.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "CursorRegistry.h"

namespace ImageViewCursors {

namespace {

constexpr int side = 32;

// A monochrome cursor from a drawing in black and white on transparency: black pixels are
// the cursor's black, white ones its white, transparent ones show the screen.
QCursor fromDrawing(const QImage &drawing, const QPoint &hotSpot)
{
    QImage bits(side, side, QImage::Format_MonoLSB);
    QImage mask(side, side, QImage::Format_MonoLSB);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = drawing.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            mask.setPixel(x, y, 1);
            if (qGray(pixel) < 128)
                bits.setPixel(x, y, 1);
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), hotSpot.x(), hotSpot.y());
}

QImage canvas()
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage magnifier(bool plus)
{
    QImage image = canvas();
    QPainter painter(&image);
    // Lens centred on the hot spot (6, 6); the handle leaves it down and to the right.
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPoint(11, 11), QPoint(16, 16));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(6, 6), 6, 6);
    painter.drawEllipse(QPoint(6, 6), 5, 5);
    painter.drawLine(QPoint(3, 6), QPoint(9, 6));
    if (plus)
        painter.drawLine(QPoint(6, 3), QPoint(6, 9));
    return image;
}

QPainterPath roundedBar(qreal x, qreal y, qreal width, qreal height)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), width / 2, width / 2);
    return path;
}

QImage hand(bool grabbing)
{
    QPainterPath shape;
    if (grabbing) {
        // A fist seen from the back: knuckles over a closed palm, centred near (8, 9).
        shape.addRoundedRect(QRectF(2.5, 6.5, 13, 10), 3, 3);
        for (int i = 0; i < 4; ++i)
            shape = shape.united(roundedBar(3.5 + 3 * i, 4.5, 3, 5));
    } else {
        // Open hand: four fingers over the palm, thumb to the left, palm centre at (7, 7).
        shape.addRoundedRect(QRectF(2.5, 6.5, 12, 10), 3, 3);
        for (int i = 0; i < 4; ++i)
            shape = shape.united(roundedBar(3.5 + 3 * i, 0.5 + (i == 0 || i == 3 ? 2 : 0), 3, 9));
        QPainterPath thumb = roundedBar(0, 0, 3, 7);
        thumb = QTransform().translate(0.5, 6.5).rotate(-35).map(thumb);
        shape = shape.united(thumb);
    }
    QImage image = canvas();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(shape.simplified());
    return image;
}

} // namespace

QCursor draw(Id id)
{
    switch (id) {
    case ZoomIn:
        return fromDrawing(magnifier(true), QPoint(6, 6));
    case ZoomOut:
        return fromDrawing(magnifier(false), QPoint(6, 6));
    case Hand:
        return fromDrawing(hand(false), QPoint(7, 7));
    case HandGrab:
        return fromDrawing(hand(true), QPoint(8, 9));
    }
    return QCursor(Qt::ArrowCursor);
}

void registerCursors()
{
    for (const Id id : {ZoomIn, ZoomOut, Hand, HandGrab}) {
        if (!CursorRegistry::contains(id))
            CursorRegistry::add(id, draw(id));
    }
}

} // namespace ImageViewCursors
