/*
 * Draws landscape pieces onto a caller's QPainter. sky turns a palette name into four colours, and
 * paintSky fills an area with them as a vertical gradient; the sun, crescent, stars, cypresses and
 * mosque are each drawn with one call. paintSun, paintCrescent, paintStars, paintCypress and
 * paintMosque set the pen to none and leave their brush on the painter, so later drawing must set
 * its own. paintStars and ridge take all their randomness from the DemoRandom passed in, in a
 * fixed order of draws. ridge and star return shapes instead of painting them.
 */
#include "demo/Scenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "demo/DemoRandom.h"

namespace Scenery {

// Names are matched exactly, case included, and any other name falls through to the last set. The
// colours come in struct order: top, middle, horizon, sun.
Sky sky(const QString &palette)
{
    if (palette == QLatin1String("dawn"))
        return {QColor(0x2b, 0x3f, 0x75), QColor(0xc9, 0x86, 0x9c), QColor(0xff, 0xcf, 0x8a), QColor(0xff, 0xf3, 0xcf)};
    if (palette == QLatin1String("dusk"))
        return {QColor(0x35, 0x27, 0x58), QColor(0xc0, 0x50, 0x4d), QColor(0xf8, 0xa9, 0x52), QColor(0xff, 0xe0, 0x9a)};
    if (palette == QLatin1String("spring"))
        return {QColor(0x4f, 0x97, 0xd8), QColor(0x9c, 0xc8, 0xec), QColor(0xe8, 0xf3, 0xfa), QColor(0xff, 0xfb, 0xe8)};
    if (palette == QLatin1String("night"))
        return {QColor(0x05, 0x08, 0x1c), QColor(0x10, 0x1b, 0x45), QColor(0x2d, 0x2f, 0x66), QColor(0xf3, 0xec, 0xc8)};
    return {QColor(0x2f, 0x70, 0xbd), QColor(0x7c, 0xb2, 0xe2), QColor(0xd6, 0xea, 0xf6), QColor(0xff, 0xff, 0xf2)};
}

QColor mix(const QColor &a, const QColor &b, double amount)
{
    const double keep = 1.0 - amount;
    return QColor::fromRgbF(float(a.redF() * keep + b.redF() * amount), float(a.greenF() * keep + b.greenF() * amount),
                            float(a.blueF() * keep + b.blueF() * amount),
                            float(a.alphaF() * keep + b.alphaF() * amount));
}

void paintSky(QPainter &painter, const QRectF &area, const Sky &sky)
{
    // The gradient runs from the area's top edge to its bottom edge, so the middle colour sits 60%
    // of the way down: 300 pixels below the top of a 500-pixel area.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, sky.top);
    gradient.setColorAt(0.6, sky.middle);
    gradient.setColorAt(1, sky.horizon);
    painter.fillRect(area, gradient);
}

void paintSun(QPainter &painter, QPointF centre, double radius, const QColor &color)
{
    // The halo spans five radii and fades from the colour at alpha 110 in the centre to fully
    // transparent at its rim. The solid disc is drawn afterwards so that it covers the halo's
    // brightest part.
    QRadialGradient halo(centre, radius * 5);
    QColor glow = color;
    glow.setAlpha(110);
    halo.setColorAt(0, glow);
    glow.setAlpha(0);
    halo.setColorAt(1, glow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, radius * 5, radius * 5);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

void paintCrescent(QPainter &painter, QPointF centre, double radius, const QColor &color)
{
    // The halo is weaker and tighter than paintSun's: three radii, fading from alpha 60 to 0.
    QRadialGradient halo(centre, radius * 3);
    halo.setColorAt(0, QColor(color.red(), color.green(), color.blue(), 60));
    halo.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, radius * 3, radius * 3);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    // The shadow disc is moved left and slightly up and is 8% smaller, so subtracting it leaves a
    // lit sliver on the right. With radius 10, the shadow's centre is 4.5 to the left and 1.2 up,
    // and its radius is 9.2.
    QPainterPath shadow;
    shadow.addEllipse(centre - QPointF(radius * 0.45, radius * 0.12), radius * 0.92, radius * 0.92);
    painter.setBrush(color);
    painter.drawPath(disc.subtracted(shadow));
}

void paintStars(QPainter &painter, const QRectF &area, int count, DemoRandom &random, double brightness)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // The vertical position multiplies two unit draws, and such a product is never larger than
        // either draw. Stars therefore crowd towards the top of the area and thin out lower down.
        const QPointF at(area.left() + random.uniform() * area.width(),
                         area.top() + random.uniform() * random.uniform() * area.height());
        // The sixth power keeps most stars near the 0.4 minimum and lets a few approach 2.6. For
        // example, a draw of 0.5 gives 0.4 + 0.015625 * 2.2, about 0.43.
        const double size = 0.4 + std::pow(random.uniform(), 6) * 2.2;
        // brightness scales an alpha drawn between 90 and 255. The clamp keeps the result a valid
        // alpha when brightness is above 1.
        const int alpha = int(std::clamp(brightness * random.uniform(90, 255), 0.0, 255.0));
        // About 15% of the stars get the warm tint; the rest get the cool white.
        const QColor tint = random.uniform() < 0.15 ? QColor(255, 226, 190, alpha) : QColor(236, 240, 255, alpha);
        painter.setBrush(tint);
        painter.drawEllipse(at, size, size);
    }
}

// The result is a closed shape running from (0, bottom) along the hill line to (width, bottom), so
// filling it paints everything from the hills down to bottom.
QPainterPath ridge(double width, double bottom, double baseline, double height, DemoRandom &random, double peakAt,
                   double peakHeight)
{
    // Four fresh random phases on each call make every ridge different, while the wave counts and
    // weights stay fixed.
    double phase[4];
    for (double &p : phase)
        p = random.uniform(0, 2 * std::numbers::pi);
    const double waves[4] = {1.3, 2.9, 6.1, 13.7};
    // The weights sum to 1 and each sine term is mapped to 0..1. So lift stays in 0..1, and the
    // hill line stays between baseline and baseline - height.
    const double weights[4] = {0.5, 0.28, 0.14, 0.08};
    QPainterPath path(QPointF(0, bottom));
    // There is about one point every 6 pixels and never fewer than 64 segments. For width 1200
    // that is 200 steps, giving 201 points.
    const int steps = std::max(64, int(width / 6));
    for (int i = 0; i <= steps; ++i) {
        const double x = width * i / steps;
        // u runs from 0 to 1 across the ridge, so each wave count is a number of cycles over the
        // whole width, whatever its size in pixels.
        const double u = double(i) / steps;
        double lift = 0;
        for (int k = 0; k < 4; ++k)
            lift += weights[k] * (0.5 + 0.5 * std::sin(waves[k] * u * 2 * std::numbers::pi + phase[k]));
        double y = baseline - height * lift;
        // A negative peakAt turns the peak off. Otherwise cone is 1 at u == peakAt and falls to 0
        // at 0.22 on either side, and the power 1.6 sharpens the summit. Example: peakAt 0.5 and u
        // 0.61 give cone 0.5, which raises the line by peakHeight * 0.5^1.6, about 0.33 *
        // peakHeight.
        if (peakAt >= 0) {
            const double cone = std::max(0.0, 1.0 - std::abs(u - peakAt) / 0.22);
            y -= peakHeight * std::pow(cone, 1.6);
        }
        path.lineTo(x, y);
    }
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

// Tips and notches alternate every pi/points radians, so a 5-point star has 10 vertices 36 degrees
// apart. Taking sin for x and -cos for y puts angle 0 straight up on screen, and larger angles
// turn clockwise.
QPolygonF star(QPointF centre, double outer, double inner, int points, double turn)
{
    QPolygonF polygon;
    for (int i = 0; i < points * 2; ++i) {
        const double angle = turn + i * std::numbers::pi / points;
        const double radius = i % 2 == 0 ? outer : inner;
        polygon << centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    }
    return polygon;
}

void paintCypress(QPainter &painter, QPointF foot, double height, const QColor &color)
{
    // Two cubic curves rise from foot to a tip height above it and come back, making a flame
    // shape. half is 13% of the height, and the widest control points reach 1.6 * half sideways at
    // 35% of the height.
    QPainterPath crown(foot);
    const double half = height * 0.13;
    crown.cubicTo(foot + QPointF(-half * 1.6, -height * 0.35), foot + QPointF(-half * 0.6, -height * 0.8),
                  foot + QPointF(0, -height));
    crown.cubicTo(foot + QPointF(half * 0.6, -height * 0.8), foot + QPointF(half * 1.6, -height * 0.35), foot);
    // The horizontal gradient spans only half on either side of the foot; beyond that the lit
    // colour and the shaded colour are padded outwards.
    QLinearGradient shade(foot - QPointF(half, 0), foot + QPointF(half, 0));
    shade.setColorAt(0, color.lighter(125));
    shade.setColorAt(1, color.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPath(crown);
}

void paintMosque(QPainter &painter, QPointF foot, double size, const QColor &color, const QColor &windows)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Every part is measured from foot, the middle of the base line, in units of size. The hall is
    // 1.8 wide and 0.35 tall, and the drum sits on it, overlapping slightly, up to 0.55. The
    // dome's tip rises 0.82 above the drum, and the minarets stand 1.25 tall at 0.78 to either
    // side.
    const double drumTop = foot.y() - size * 0.55;
    painter.drawRect(QRectF(foot.x() - size * 0.9, foot.y() - size * 0.35, size * 1.8, size * 0.35));
    painter.drawRect(QRectF(foot.x() - size * 0.42, drumTop, size * 0.84, size * 0.25));
    QPainterPath dome(QPointF(foot.x() - size * 0.46, drumTop));
    dome.cubicTo(QPointF(foot.x() - size * 0.55, drumTop - size * 0.55),
                 QPointF(foot.x() - size * 0.05, drumTop - size * 0.6), QPointF(foot.x(), drumTop - size * 0.82));
    dome.cubicTo(QPointF(foot.x() + size * 0.05, drumTop - size * 0.6),
                 QPointF(foot.x() + size * 0.55, drumTop - size * 0.55), QPointF(foot.x() + size * 0.46, drumTop));
    dome.closeSubpath();
    painter.drawPath(dome);
    // Each minaret gets a shaft, a balcony band near its top and an oval cap just above the shaft.
    for (const double side : {-1.0, 1.0}) {
        const double x = foot.x() + side * size * 0.78;
        painter.drawRect(QRectF(x - size * 0.05, foot.y() - size * 1.25, size * 0.1, size * 1.25));
        painter.drawRect(QRectF(x - size * 0.08, foot.y() - size * 1.05, size * 0.16, size * 0.06));
        painter.drawEllipse(QPointF(x, foot.y() - size * 1.27), size * 0.06, size * 0.09);
    }
    painter.setBrush(windows);
    // Seven arches are drawn, 0.2 * size apart and centred on foot. The pointed top of each rises
    // 0.2 of the cell width above the cell.
    for (int i = -3; i <= 3; ++i) {
        QPainterPath arch;
        const QRectF cell(foot.x() + i * size * 0.2 - size * 0.05, foot.y() - size * 0.26, size * 0.1, size * 0.16);
        arch.moveTo(cell.bottomLeft());
        arch.lineTo(cell.left(), cell.top() + cell.width() * 0.6);
        arch.quadTo(cell.left(), cell.top(), cell.center().x(), cell.top() - cell.width() * 0.2);
        arch.quadTo(cell.right(), cell.top(), cell.right(), cell.top() + cell.width() * 0.6);
        arch.lineTo(cell.bottomRight());
        arch.closeSubpath();
        painter.drawPath(arch);
    }
}

} // namespace Scenery
