/*
 * Paints a demo book's cover into a fixed-size image in layers, each one drawn over the last.
 * First comes the leather with a spine shadow, then a gilt double frame with dotted tooling and
 * corner stars, a star medallion, and a plaque with the title, followed by the author and imprint.
 * The colours are chosen by book id, so a book gets the same cover on every run. All coordinates
 * are fixed pixels fitted to kCoverSize, so a change of that size needs the numbers changed too.
 */
#include "demo/CoverPainter.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "demo/DemoCatalogue.h"
#include "demo/PersianText.h"
#include "demo/Scenery.h"

namespace {

struct Binding
{
    QColor leather;
    QColor gilt;
    QColor lettering;
};

// Colours of Persian bindings: teal, crimson, lapis, green, walnut and plum leathers.
Binding bindingFor(int bookId)
{
    static const Binding bindings[] = {
        {QColor(0x0f, 0x4c, 0x5c), QColor(0xd8, 0xb0, 0x4c), QColor(0xfb, 0xf1, 0xd6)},
        {QColor(0x7a, 0x1e, 0x2c), QColor(0xe0, 0xb8, 0x5a), QColor(0xfd, 0xf0, 0xdc)},
        {QColor(0x1f, 0x3a, 0x7a), QColor(0xd9, 0xb7, 0x5e), QColor(0xf4, 0xf0, 0xe2)},
        {QColor(0x2c, 0x55, 0x33), QColor(0xd6, 0xb2, 0x52), QColor(0xf7, 0xf2, 0xdc)},
        {QColor(0x6b, 0x3e, 0x1f), QColor(0xe6, 0xc2, 0x6c), QColor(0xfd, 0xf4, 0xe0)},
        {QColor(0x4b, 0x2a, 0x5a), QColor(0xdc, 0xb4, 0x5c), QColor(0xf8, 0xee, 0xe6)},
    };
    // Six bindings cycle through the ids: id 8 gets the third.
    return bindings[bookId % 6];
}

void paintLeather(QPainter &painter, const Binding &binding, QSizeF size)
{
    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0, binding.leather.lighter(125));
    shade.setColorAt(1, binding.leather.darker(135));
    painter.fillRect(QRectF(QPointF(0, 0), size), shade);
    // The spine is on the right: Persian books open from that side.
    QLinearGradient spine(size.width() - 22, 0, size.width(), 0);
    spine.setColorAt(0, QColor(0, 0, 0, 0));
    spine.setColorAt(0.5, QColor(0, 0, 0, 70));
    spine.setColorAt(1, QColor(255, 255, 255, 30));
    painter.fillRect(QRectF(size.width() - 22, 0, 22, size.height()), spine);
}

void paintFrame(QPainter &painter, const Binding &binding, QSizeF size)
{
    // The frame stops 32 pixels from the right edge instead of 16, which keeps it clear of the
    // 22-pixel spine. At a width of 360 it runs from 16 to 328.
    const QRectF outer(16, 16, size.width() - 48, size.height() - 32);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(binding.gilt, 3));
    painter.drawRect(outer);
    painter.setPen(QPen(binding.gilt, 1));
    painter.drawRect(outer.adjusted(8, 8, -8, -8));
    // Small dots between the two rules, like a gilt tooling wheel.
    painter.setBrush(binding.gilt);
    painter.setPen(Qt::NoPen);
    // Dots every 12 pixels, 4 pixels inside the thick rule, between it and the thin rule 8 pixels
    // in.
    for (double x = outer.left() + 12; x < outer.right() - 8; x += 12) {
        painter.drawEllipse(QPointF(x, outer.top() + 4), 1.3, 1.3);
        painter.drawEllipse(QPointF(x, outer.bottom() - 4), 1.3, 1.3);
    }
    const QPointF corners[] = {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()};
    for (const QPointF &corner : corners) {
        // Each corner star is pushed 26 pixels toward the middle on both axes: the top left (16,
        // 16) moves to (42, 42), and the top right (328, 16) to (302, 42).
        const QPointF inward((corner.x() < size.width() / 2 ? 1 : -1) * 26,
                             (corner.y() < size.height() / 2 ? 1 : -1) * 26);
        painter.drawPolygon(Scenery::star(corner + inward, 13, 5, 8));
    }
}

void paintMedallion(QPainter &painter, const Binding &binding, QPointF centre)
{
    painter.setPen(QPen(binding.gilt.darker(140), 1.2));
    QRadialGradient glow(centre, 78);
    glow.setColorAt(0, binding.gilt.lighter(125));
    glow.setColorAt(1, binding.gilt);
    painter.setBrush(glow);
    // Each layer covers the middle of the one before: the glowing star, the leather disc, the gilt
    // star, then the small centre disc.
    painter.drawPolygon(Scenery::star(centre, 74, 52, 16));
    painter.setBrush(binding.leather);
    painter.drawEllipse(centre, 46, 46);
    painter.setBrush(binding.gilt);
    painter.drawPolygon(Scenery::star(centre, 40, 17, 8, std::numbers::pi / 8));
    painter.setBrush(binding.leather.lighter(130));
    painter.drawEllipse(centre, 9, 9);
}

void paintLettering(QPainter &painter, const Binding &binding, const DemoBook &book, QSizeF size)
{
    // This is the frame's width, 312 at a width of 360. The plaque runs from x 44 to x 300.
    const double width = size.width() - 48;
    QPainterPath plaque;
    plaque.addRoundedRect(QRectF(44, 52, width - 56, 124), 18, 18);
    painter.setPen(QPen(binding.gilt, 2));
    painter.setBrush(binding.leather.darker(150));
    painter.drawPath(plaque);

    painter.setPen(binding.lettering);
    PersianText::drawFitted(painter, QRectF(54, 58, width - 76, 112), book.title, PersianText::displayFont(38), 16);
    painter.setPen(binding.gilt.lighter(115));
    PersianText::drawFitted(painter, QRectF(40, 382, width - 48, 40), book.author.toString(),
                            PersianText::textFont(24, true), 12);
    QString imprint = book.publisher.toString();
    // The comma and the year are added only when a year is present. A null author or publisher
    // prints as empty text.
    if (!book.year.toString().isEmpty())
        imprint += QStringLiteral("، ") + PersianText::withPersianDigits(book.year.toString());
    painter.setPen(binding.lettering);
    PersianText::drawFitted(painter, QRectF(40, 432, width - 48, 30), imprint, PersianText::textFont(17), 10);
}

} // namespace

namespace CoverPainter {

QImage paint(const DemoBook &book)
{
    // The leather fill covers the whole image first, because a new QImage's pixels are not
    // initialised.
    QImage image(kCoverSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Binding binding = bindingFor(book.id);
    const QSizeF size = kCoverSize;
    paintLeather(painter, binding, size);
    paintFrame(painter, binding, size);
    // Centred on the frame, not the image: (360 - 16) / 2 = 172, halfway between 16 and 328.
    paintMedallion(painter, binding, QPointF((size.width() - 16) / 2, 276));
    paintLettering(painter, binding, book, size);
    return image;
}

} // namespace CoverPainter
