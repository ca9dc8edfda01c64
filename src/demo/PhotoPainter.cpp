/*
 * Paints demo photographs from a JSON recipe. paint reads the width, height, seed and drawing
 * name, builds a Canvas over an RGB32 image and dispatches by name to one of seven scene painters.
 * Each painter reads its own recipe keys through the Canvas helpers. It draws with the shared
 * painter, takes every random choice from the one DemoRandom seeded from the recipe, and gets its
 * shared shapes and colours from Scenery.
 */
#include "demo/PhotoPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "demo/DemoRandom.h"
#include "demo/PersianText.h"
#include "demo/Scenery.h"
#include "demo/DemoError.h"

namespace {

// Holds only references, so a Canvas must not outlive the painter, recipe and random that paint
// creates.
struct Canvas
{
    QPainter &painter;
    double width;
    double height;
    const QJsonObject &recipe;
    DemoRandom &random;

    // A missing key yields an empty string or false, so an absent flag simply turns its feature
    // off.
    QString text(const char *key) const { return recipe.value(QLatin1String(key)).toString(); }
    bool flag(const char *key) const { return recipe.value(QLatin1String(key)).toBool(); }
};

// Pines over the foreground, smaller towards the back, drawn back to front.
void paintPines(Canvas &c, double from, const QColor &color)
{
    QList<QPointF> feet;
    // One pine for each 30 pixels of width, e.g. 15 for a picture 450 wide; a picture narrower
    // than 30 pixels gets none.
    const int count = int(c.width / 30);
    for (int i = 0; i < count; ++i)
        feet.append(QPointF(c.random.uniform(0, c.width), c.random.uniform(from, c.height * 1.02)));
    // Sorting by y paints the higher, farther trees first, so nearer ones overlap them.
    std::sort(feet.begin(), feet.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    c.painter.setPen(Qt::NoPen);
    for (const QPointF &foot : feet) {
        // Size grows linearly below from, from 3% of the height up to 12% at the bottom edge. E.g.
        // with height 600, from 516 and a foot at 558: (558-516)/(600-516) = 0.5, and
        // 600*(0.03+0.045) = 45.
        const double size = c.height * (0.03 + 0.09 * (foot.y() - from) / (c.height - from));
        c.painter.setBrush(QColor(0x3a, 0x2a, 0x1c));
        c.painter.drawRect(QRectF(foot.x() - size * 0.04, foot.y() - size * 0.2, size * 0.08, size * 0.2));
        // Three cones are stacked upward, each 0.07 of size narrower in half-width, alternating
        // between the base colour and a shade 15% lighter.
        for (int tier = 0; tier < 3; ++tier) {
            const double base = foot.y() - size * (0.15 + 0.25 * tier);
            const double half = size * (0.3 - 0.07 * tier);
            QPolygonF cone;
            cone << QPointF(foot.x() - half, base) << QPointF(foot.x() + half, base)
                 << QPointF(foot.x(), base - size * 0.4);
            c.painter.setBrush(tier % 2 ? color.lighter(115) : color);
            c.painter.drawPolygon(cone);
        }
    }
}

void paintMountains(Canvas &c)
{
    const QString palette = c.text("palette");
    const Scenery::Sky sky = Scenery::sky(palette);
    // The sky fills the top three quarters and the horizon colour fills the rest before the hills
    // cover it.
    Scenery::paintSky(c.painter, QRectF(0, 0, c.width, c.height * 0.75), sky);
    c.painter.fillRect(QRectF(0, c.height * 0.75, c.width, c.height * 0.25), sky.horizon);
    Scenery::paintSun(c.painter, QPointF(c.width * 0.78, c.height * 0.3), c.height * 0.035, sky.sun);

    const bool spring = palette == QLatin1String("spring");
    const QColor nearColor = spring ? QColor(0x3f, 0x7a, 0x3a) : QColor(0x3b, 0x3a, 0x4e);
    const QColor farColor = spring ? QColor(0x6f, 0x8f, 0xb5) : QColor(0x6d, 0x78, 0x9c);
    const int layers = 4;
    for (int layer = 0; layer < layers; ++layer) {
        const double depth = double(layer) / (layers - 1); // 0 far, 1 near
        // The baselines fall at 52%, 65%, 78% and 91% of the height, and the back layer is drawn
        // first.
        const double baseline = c.height * (0.52 + 0.13 * layer);
        // Only the farthest layer passes 0.4 to ridge for its peak; the other layers pass -1.
        const bool withPeak = layer == 0;
        const QPainterPath hills = Scenery::ridge(c.width, c.height, baseline, c.height * (0.2 - 0.03 * layer),
                                                  c.random, withPeak ? 0.4 : -1, c.height * 0.22);
        // Far layers are washed towards the horizon colour: the farthest takes 45% of it and the
        // nearest none.
        QColor color = Scenery::mix(Scenery::mix(farColor, nearColor, depth), sky.horizon, 0.45 * (1 - depth));
        if (spring && layer >= 2)
            color = Scenery::mix(QColor(0x7d, 0xb3, 0x4f), QColor(0x2f, 0x6b, 0x2c), depth);
        QLinearGradient shade(0, baseline - c.height * 0.3, 0, c.height);
        shade.setColorAt(0, color.lighter(110));
        shade.setColorAt(1, color.darker(125));
        c.painter.setPen(Qt::NoPen);
        c.painter.setBrush(shade);
        c.painter.drawPath(hills);
        // Snow goes only on the peaked back layer, before the nearer layers are painted over it.
        if (withPeak && c.flag("snow")) {
            c.painter.save();
            // The clip keeps the cap inside the mountain, and restore drops the clip before the
            // next layer.
            c.painter.setClipPath(hills);
            QLinearGradient snow(0, 0, 0, c.height * 0.5);
            snow.setColorAt(0, QColor(255, 255, 255));
            snow.setColorAt(1, QColor(225, 232, 245));
            c.painter.setBrush(snow);
            // The region above a ragged line, cut to the mountain: its snow cap.
            c.painter.drawPath(Scenery::ridge(c.width, 0, c.height * 0.44, c.height * 0.1, c.random));
            c.painter.restore();
        }
    }
    // Pines start at 86% of the height, over the front hills.
    paintPines(c, c.height * 0.86, spring ? QColor(0x1f, 0x4a, 0x22) : QColor(0x23, 0x33, 0x2c));
}

void paintPalm(QPainter &painter, QPointF foot, double height)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x4a, 0x36, 0x22), height * 0.05, Qt::SolidLine, Qt::RoundCap));
    // The crown leans right by 12% of the height, while the control point bows the trunk slightly
    // left.
    const QPointF top = foot + QPointF(height * 0.12, -height);
    QPainterPath trunk(foot);
    trunk.quadTo(foot + QPointF(-height * 0.05, -height * 0.55), top);
    painter.drawPath(trunk);
    painter.setPen(QPen(QColor(0x2e, 0x4a, 0x22), height * 0.035, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        // The seven fronds fan out from 0.05π to 0.95π in steps of 0.15π. Each tip ends between 6%
        // and 18% of the height below the crown, so every frond droops.
        const double angle = std::numbers::pi * (0.05 + i * 0.15);
        const QPointF tip =
            top + QPointF(std::cos(angle) * height * 0.42, -std::sin(angle) * height * 0.12 + height * 0.18);
        QPainterPath frond(top);
        frond.quadTo(top + QPointF(std::cos(angle) * height * 0.25, -height * 0.18), tip);
        painter.drawPath(frond);
    }
}

void paintDesert(Canvas &c)
{
    const Scenery::Sky sky = Scenery::sky(c.text("palette"));
    Scenery::paintSky(c.painter, QRectF(0, 0, c.width, c.height * 0.6), sky);
    c.painter.fillRect(QRectF(0, c.height * 0.6, c.width, c.height * 0.4), sky.horizon);
    const bool dusk = c.text("palette") == QLatin1String("dusk");
    Scenery::paintSun(c.painter, QPointF(c.width * 0.25, c.height * (dusk ? 0.5 : 0.18)), c.height * 0.04, sky.sun);
    const QColor lit = dusk ? QColor(0xe8, 0x93, 0x52) : QColor(0xe9, 0xc6, 0x8a);
    const QColor shadow = dusk ? QColor(0x8a, 0x3f, 0x2f) : QColor(0xb5, 0x83, 0x4c);
    for (int layer = 0; layer < 5; ++layer) {
        // Five layers with depth rising in quarters; the baselines run from 58% to 98% of the
        // height.
        const double depth = layer / 4.0;
        const double baseline = c.height * (0.58 + 0.1 * layer);
        const QPainterPath dune = Scenery::ridge(c.width, c.height, baseline, c.height * 0.08, c.random);
        // Random gradient ends slant the light differently across each dune.
        QLinearGradient shade(c.width * c.random.uniform(0.2, 0.8), baseline - c.height * 0.08,
                              c.width * c.random.uniform(0.2, 0.8), baseline + c.height * 0.12);
        shade.setColorAt(0, Scenery::mix(lit, sky.horizon, 0.4 * (1 - depth)));
        shade.setColorAt(1, Scenery::mix(shadow, sky.horizon, 0.3 * (1 - depth)));
        c.painter.setPen(QPen(lit.lighter(112), std::max(1.0, c.height * 0.002)));
        c.painter.setBrush(shade);
        c.painter.drawPath(dune);
        // Palms stand on the middle dune, four of them from 55% to 82% of the width, alternating
        // between 22% and 27% of the height.
        if (layer == 2 && c.flag("palms")) {
            for (int p = 0; p < 4; ++p)
                paintPalm(c.painter, QPointF(c.width * (0.55 + 0.09 * p), baseline + c.height * 0.02),
                          c.height * (0.22 + 0.05 * (p % 2)));
        }
    }
}

void paintSea(Canvas &c)
{
    const Scenery::Sky sky = Scenery::sky(c.text("palette"));
    const double horizon = c.height * 0.48;
    Scenery::paintSky(c.painter, QRectF(0, 0, c.width, horizon), sky);
    // The sun sits at the centre, 12% of the height above the horizon, and its x drives the
    // glitter test below.
    const QPointF sun(c.width * 0.5, horizon - c.height * 0.12);
    Scenery::paintSun(c.painter, sun, c.height * 0.04, sky.sun);
    // Only the "noon" palette gets the tropical water and a beach.
    const bool south = c.text("palette") == QLatin1String("noon");
    QLinearGradient water(0, horizon, 0, c.height);
    water.setColorAt(0, south ? QColor(0x5f, 0xc4, 0xc8) : Scenery::mix(sky.horizon, QColor(0x2a, 0x4d, 0x7a), 0.5));
    water.setColorAt(1, south ? QColor(0x0f, 0x5e, 0x82) : QColor(0x14, 0x2c, 0x52));
    c.painter.fillRect(QRectF(0, horizon, c.width, c.height - horizon), water);
    c.painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 260; ++i) {
        // Raising a uniform value to the power 1.6 pushes most strokes towards the horizon, e.g.
        // 0.5 becomes about 0.33, where strokes are shorter and thinner.
        const double nearness = std::pow(c.random.uniform(), 1.6);
        const double y = horizon + nearness * (c.height - horizon);
        const double x = c.random.uniform(0, c.width);
        const double length = c.width * (0.01 + 0.05 * nearness);
        // Strokes in a band around the sun's x glitter: the band is 4% of the width wide at the
        // horizon and 14% at the bottom edge. Glittering strokes take the sun colour at alpha 200.
        const bool glitter = std::abs(x - sun.x()) < c.width * (0.04 + 0.1 * nearness);
        QColor color = glitter ? sky.sun : QColor(255, 255, 255);
        color.setAlpha(glitter ? 200 : 60);
        c.painter.setPen(QPen(color, std::max(1.0, c.height * 0.003 * (1 + nearness * 2))));
        c.painter.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
    }
    if (south) {
        // The beach is a wedge in the lower-left corner, from 78% of the height on the left edge
        // to 75% of the width on the bottom edge, with a white surf outline.
        QPainterPath beach(QPointF(0, c.height));
        beach.lineTo(0, c.height * 0.78);
        beach.cubicTo(QPointF(c.width * 0.3, c.height * 0.8), QPointF(c.width * 0.5, c.height * 0.92),
                      QPointF(c.width * 0.75, c.height));
        beach.closeSubpath();
        c.painter.setPen(QPen(QColor(255, 255, 255, 180), c.height * 0.006));
        c.painter.setBrush(QColor(0xf0, 0xdc, 0xa8));
        c.painter.drawPath(beach);
    }
}

struct TilePalette
{
    QColor ground, star, rim, heart;
};

// Any other name, including an empty one, falls back to the third palette.
TilePalette tilePalette(const QString &name)
{
    if (name == QLatin1String("lapis"))
        return {QColor(0xe8, 0xc1, 0x5a), QColor(0x1d, 0x2f, 0x6f), QColor(0xff, 0xff, 0xff), QColor(0x2a, 0xa6, 0xa6)};
    if (name == QLatin1String("gold"))
        return {QColor(0x1b, 0x2a, 0x5c), QColor(0xd8, 0xae, 0x48), QColor(0xfb, 0xee, 0xc8), QColor(0x9b, 0x1c, 0x1c)};
    return {QColor(0x2a, 0xa6, 0xa6), QColor(0x1f, 0x4f, 0xa0), QColor(0xff, 0xff, 0xff), QColor(0xe3, 0xb2, 0x3c)};
}

// Star and cross: eight-pointed stars whose points meet, the crosses left between them.
void paintTiles(Canvas &c)
{
    const TilePalette palette = tilePalette(c.text("palette"));
    c.painter.fillRect(QRectF(0, 0, c.width, c.height), palette.ground);
    // A cell is a fifth of the shorter side, and each star reaches half a cell, so the points of
    // neighbouring stars meet.
    const double cell = std::min(c.width, c.height) / 5.0;
    const double tip = cell / 2;
    c.painter.setPen(QPen(palette.rim, std::max(1.5, cell * 0.025)));
    // Stars are centred on the grid corners from 0 on, and the loops run one cell past the edges
    // so the pattern covers the whole picture.
    for (double y = 0; y <= c.height + cell; y += cell) {
        for (double x = 0; x <= c.width + cell; x += cell) {
            const QPointF centre(x, y);
            c.painter.setBrush(palette.star);
            c.painter.drawPolygon(Scenery::star(centre, tip, tip * 0.76, 8));
            c.painter.setBrush(palette.heart);
            // The inner star is turned by π/8 so that its points sit between the outer star's
            // points.
            c.painter.drawPolygon(Scenery::star(centre, tip * 0.42, tip * 0.24, 8, std::numbers::pi / 8));
            c.painter.setBrush(palette.rim);
            // The dot marks the middle of each cell, where the cross between four stars lies.
            c.painter.drawEllipse(centre + QPointF(cell / 2, cell / 2), cell * 0.06, cell * 0.06);
        }
    }
}

void paintRosette(Canvas &c)
{
    const TilePalette palette = tilePalette(c.text("palette"));
    // Defaults to 12 petals when the key is absent.
    const int petals = c.recipe.value(QLatin1String("petals")).toInt(12);
    const QPointF centre(c.width / 2, c.height / 2);
    const double radius = std::min(c.width, c.height) * 0.46;
    QRadialGradient ground(centre, radius * 1.5);
    ground.setColorAt(0, palette.ground.lighter(130));
    ground.setColorAt(1, palette.ground.darker(130));
    c.painter.fillRect(QRectF(0, 0, c.width, c.height), ground);
    c.painter.setPen(QPen(palette.rim, std::max(1.0, radius * 0.008)));
    for (int i = 0; i < petals; ++i) {
        c.painter.save();
        c.painter.translate(centre);
        // Each petal is drawn above the centre and turned into place, e.g. in 30° steps for 12
        // petals.
        c.painter.rotate(360.0 * i / petals);
        c.painter.setBrush(palette.star);
        c.painter.drawEllipse(QPointF(0, -radius * 0.66), radius * 0.13, radius * 0.32);
        c.painter.setBrush(palette.heart);
        c.painter.drawEllipse(QPointF(0, -radius * 0.72), radius * 0.05, radius * 0.14);
        c.painter.restore();
    }
    // The central disc hides the petals' inner ends before the star and heart are drawn on top.
    c.painter.setBrush(palette.ground);
    c.painter.drawEllipse(centre, radius * 0.4, radius * 0.4);
    c.painter.setBrush(palette.star);
    c.painter.drawPolygon(Scenery::star(centre, radius * 0.38, radius * 0.2, petals));
    c.painter.setBrush(palette.heart);
    c.painter.drawEllipse(centre, radius * 0.1, radius * 0.1);
    c.painter.setBrush(Qt::NoBrush);
    c.painter.drawEllipse(centre, radius, radius);
}

void paintCalligraphy(Canvas &c)
{
    const bool dark = c.flag("dark");
    const QColor paper = dark ? QColor(0x16, 0x2b, 0x5a) : QColor(0xf3, 0xe6, 0xc4);
    const QColor gilt(0xd0, 0xa6, 0x45);
    QRadialGradient vignette(QPointF(c.width / 2, c.height / 2), std::max(c.width, c.height) * 0.7);
    vignette.setColorAt(0, paper.lighter(108));
    vignette.setColorAt(1, paper.darker(118));
    c.painter.fillRect(QRectF(0, 0, c.width, c.height), vignette);
    const double margin = std::min(c.width, c.height) * 0.07;
    const QRectF border(margin, margin, c.width - 2 * margin, c.height - 2 * margin);
    c.painter.setBrush(Qt::NoBrush);
    c.painter.setPen(QPen(gilt, margin * 0.35));
    c.painter.drawRect(border);
    c.painter.setPen(QPen(QColor(0x1f, 0x3a, 0x7a), margin * 0.08));
    c.painter.drawRect(border.adjusted(margin * 0.3, margin * 0.3, -margin * 0.3, -margin * 0.3));
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(QColor(0x9b, 0x1c, 0x1c));
    // Red dots are spaced one margin apart along the top and bottom of the border.
    for (double x = border.left() + margin; x < border.right() - margin / 2; x += margin)
        for (const double y : {border.top(), border.bottom()})
            c.painter.drawEllipse(QPointF(x, y), margin * 0.09, margin * 0.09);

    const QRectF field = border.adjusted(margin, margin, -margin, -margin);
    c.painter.setPen(QColor(gilt.red(), gilt.green(), gilt.blue(), 150));
    // A faint gilt copy, shifted slightly down and right and drawn first, shadows the main text.
    PersianText::drawFitted(c.painter, field.translated(field.height() * 0.012, field.height() * 0.015), c.text("text"),
                            PersianText::textFont(int(field.height() * 0.55), true), 12);
    // The same font and box are used again, so both copies shrink to the same size.
    c.painter.setPen(dark ? QColor(0xf6, 0xe3, 0xa8) : QColor(0x22, 0x18, 0x10));
    PersianText::drawFitted(c.painter, field, c.text("text"), PersianText::textFont(int(field.height() * 0.55), true),
                            12);
}

void paintNight(Canvas &c)
{
    const Scenery::Sky sky = Scenery::sky(QStringLiteral("night"));
    Scenery::paintSky(c.painter, QRectF(0, 0, c.width, c.height), sky);
    // One star per 900 square pixels, or per 2500 with a dome; e.g. 800×600 gives 533 or 192.
    const int stars = int(c.width * c.height / (c.flag("dome") ? 2500 : 900));
    // Stars are kept to the top 85%, above the ridge.
    Scenery::paintStars(c.painter, QRectF(0, 0, c.width, c.height * 0.85), stars, c.random);
    Scenery::paintCrescent(c.painter, QPointF(c.width * 0.72, c.height * 0.22), c.height * 0.06, sky.sun);
    const QColor ground(0x07, 0x09, 0x16);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(ground);
    // A dark ridge near 90% of the height, on which the mosque then stands.
    c.painter.drawPath(Scenery::ridge(c.width, c.height, c.height * 0.9, c.height * 0.06, c.random));
    if (c.flag("dome"))
        Scenery::paintMosque(c.painter, QPointF(c.width * 0.4, c.height * 0.92), c.height * 0.3, ground,
                             QColor(0xf2, 0xb8, 0x55));
}

} // namespace

namespace PhotoPainter {

QImage paint(const QJsonObject &recipe)
{
    // A missing or non-numeric width or height reads as 0 and is rejected below.
    const int width = recipe.value(QLatin1String("width")).toInt();
    const int height = recipe.value(QLatin1String("height")).toInt();
    if (width <= 0 || height <= 0)
        throw DemoError(QStringLiteral("A demo photo has no size"));
    // RGB32 has no alpha channel, so every scene paints over an opaque image.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A missing seed reads as 0.
    DemoRandom random(quint32(recipe.value(QLatin1String("seed")).toInt()));
    Canvas canvas{painter, double(width), double(height), recipe, random};

    using Drawing = void (*)(Canvas &);
    // Static, so the table is built only once, on the first call.
    static const QHash<QString, Drawing> drawings{
        {QStringLiteral("mountains"), paintMountains},
        {QStringLiteral("desert"), paintDesert},
        {QStringLiteral("sea"), paintSea},
        {QStringLiteral("tiles"), paintTiles},
        {QStringLiteral("rosette"), paintRosette},
        {QStringLiteral("calligraphy"), paintCalligraphy},
        {QStringLiteral("night"), paintNight},
    };
    const QString name = recipe.value(QLatin1String("drawing")).toString();
    // For an unknown name value() returns a null function pointer, which is raised as a DemoError.
    const Drawing drawing = drawings.value(name);
    if (!drawing)
        throw DemoError(QStringLiteral("Unknown demo drawing '%1'").arg(name));
    drawing(canvas);
    return image;
}

} // namespace PhotoPainter
