#include "imageview/ImageViewCursors.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPainter>

#include "imageview/CursorRegistry.h"

namespace ImageViewCursors {

namespace {

constexpr int side = 32;

// A monochrome cursor from a drawing in black and white on transparency: black pixels are
// the cursor's black, white ones its white, transparent ones show the screen.
QCursor fromDrawing(const QImage &drawing, const QPoint &hotSpot)
{
    // Index 1 is black, Qt's color1: a set bit of the mask is opaque, of the bitmap black.
    const QList<QRgb> colors{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    QImage bits(side, side, QImage::Format_MonoLSB);
    QImage mask(side, side, QImage::Format_MonoLSB);
    bits.setColorTable(colors);
    mask.setColorTable(colors);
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

// Fingers are drawn one by one, each with its own outline, so the lines between them show.
QImage hand(bool grabbing)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    if (grabbing) {
        // A fist seen from the back: knuckles over a closed palm, around the hot spot (8, 9).
        for (int i = 0; i < 4; ++i)
            painter.drawRoundedRect(QRect(3 + 3 * i, 5, 4, 5), 1, 1);
        painter.drawRoundedRect(QRect(2, 8, 14, 8), 2, 2);
        painter.drawLine(QPoint(5, 8), QPoint(12, 8));
    } else {
        // Open hand: thumb to the left, four fingers over the palm, palm top at the hot spot (7, 7).
        const int tops[] = {2, 0, 1, 3};
        for (int i = 0; i < 4; ++i)
            painter.drawRoundedRect(QRect(3 + 3 * i, tops[i], 4, 10 - tops[i]), 1, 1);
        painter.save();
        painter.translate(3, 12);
        painter.rotate(-50);
        painter.drawRoundedRect(QRect(0, -2, 7, 4), 1, 1);
        painter.restore();
        painter.drawRoundedRect(QRect(3, 7, 12, 9), 2, 2);
        // The palm hides the fingers' lower ends; their gaps go on a little way into it.
        painter.setPen(Qt::white);
        painter.drawLine(QPoint(4, 7), QPoint(13, 7));
        painter.setPen(Qt::black);
        for (int i = 1; i < 4; ++i)
            painter.drawLine(QPoint(3 + 3 * i, 7), QPoint(3 + 3 * i, 8));
    }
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
