#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class DemoRandom;
class QPainter;

// Pieces of landscape shared by the photos and the films: skies, the sun and moon, ridges
// of hills, stars, cypresses and the silhouette of a domed mosque.
namespace Scenery {

struct Sky
{
    QColor top;
    QColor middle;
    QColor horizon;
    QColor sun;
};

// "dawn", "noon", "spring", "dusk" or "night"; anything else reads as "noon".
Sky sky(const QString &palette);
// Mixes two colours; amount 0 gives a, 1 gives b.
QColor mix(const QColor &a, const QColor &b, double amount);

void paintSky(QPainter &painter, const QRectF &area, const Sky &sky);
void paintSun(QPainter &painter, QPointF centre, double radius, const QColor &color);
// A crescent lit from the right, with a soft halo.
void paintCrescent(QPainter &painter, QPointF centre, double radius, const QColor &color);
// Stars of varied size and brightness scattered over area, the same for the same random.
void paintStars(QPainter &painter, const QRectF &area, int count, DemoRandom &random, double brightness = 1.0);

// A line of hills across width whose highest points lie near baseline - height: a sum of
// sines with random phases, and an optional single cone (a peak like Damavand).
QPainterPath ridge(double width, double bottom, double baseline, double height, DemoRandom &random, double peakAt = -1,
                   double peakHeight = 0);
// A star of points tips, alternating between the outer and inner radius, the first tip
// straight up and then turned clockwise by turn radians.
QPolygonF star(QPointF centre, double outer, double inner, int points, double turn = 0);
void paintCypress(QPainter &painter, QPointF foot, double height, const QColor &color);
// A mosque seen against the sky: a dome on a drum, two minarets and lit arches.
void paintMosque(QPainter &painter, QPointF foot, double size, const QColor &color, const QColor &windows);

} // namespace Scenery
