/*
 * Draws single frames of the demo films. frame() makes a 320 by 240 picture and seeds a DemoRandom
 * from the recipe's "seed". It turns the frame index into time, which runs from 0 to 1 over the
 * film, and into elapsed seconds, and passes these in a Shot to the animation the recipe names;
 * the caption band is then laid over the result. The generator is seeded afresh for each frame, so
 * anything an animation draws from it in a fixed order comes out the same in every frame, and only
 * what depends on time moves. Animations paint back to front, so later shapes cover earlier ones.
 */
#include "demo/FilmPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include "demo/DemoRandom.h"
#include "demo/PersianText.h"
#include "demo/Scenery.h"
#include "demo/DemoError.h"

namespace {

// The per-frame state that every animation reads; it holds references to frame()'s painter, recipe
// and generator, so it lives for one call only.
struct Shot
{
    QPainter &painter;
    double width;
    double height;
    double time;    // 0 at the first frame, 1 at the last
    double elapsed; // seconds since the first frame
    const QJsonObject &recipe;
    DemoRandom &random; // seeded afresh for every frame, so scenery stands still
};

void paintStarTrails(Shot &s)
{
    Scenery::paintSky(s.painter, QRectF(0, 0, s.width, s.height), Scenery::sky(QStringLiteral("night")));
    const QPointF pole(s.width * 0.62, s.height * 0.28);
    const double turned = 40.0 * s.time; // degrees the sky has turned so far
    s.painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 140; ++i) {
        // The square root spreads the 140 stars evenly over the disc instead of crowding them at
        // the pole. Each star takes three numbers in the same order every frame, so the ridge
        // drawn after them gets the same numbers too.
        const double radius = std::sqrt(s.random.uniform()) * s.width * 0.8;
        const double start = s.random.uniform(0, 360);
        const int alpha = int(s.random.uniform(90, 255));
        const QRectF orbit(pole.x() - radius, pole.y() - radius, 2 * radius, 2 * radius);
        s.painter.setPen(QPen(QColor(220, 228, 255, alpha / 2), 1.0));
        // Qt's arc angles are in sixteenths of a degree, counter-clockwise from three o'clock:
        // each trail starts at its star's own angle and lengthens to 40 degrees by the last frame.
        s.painter.drawArc(orbit, int(start * 16), int(turned * 16));
        // The star sits at the trail's leading end; y is negated because screen y grows downwards
        // while the arc's angles turn upwards.
        const double at = (start + turned) * std::numbers::pi / 180;
        s.painter.setPen(Qt::NoPen);
        s.painter.setBrush(QColor(245, 245, 255, alpha));
        s.painter.drawEllipse(pole + QPointF(radius * std::cos(at), -radius * std::sin(at)), 1.1, 1.1);
        s.painter.setBrush(Qt::NoBrush);
    }
    s.painter.setPen(Qt::NoPen);
    s.painter.setBrush(QColor(255, 250, 220));
    s.painter.drawEllipse(pole, 2.0, 2.0);
    const QColor ground(0x06, 0x08, 0x12);
    s.painter.setBrush(ground);
    s.painter.drawPath(Scenery::ridge(s.width, s.height, s.height * 0.86, s.height * 0.1, s.random));
    // An observatory on the hill, like the one at Maragheh.
    const QPointF dome(s.width * 0.25, s.height * 0.79);
    s.painter.drawRect(QRectF(dome.x() - 18, dome.y(), 36, 20));
    // The chord from 0 to 180 degrees is the upper half-circle, a dome sitting on the 36 by 20
    // box.
    s.painter.drawChord(QRectF(dome.x() - 18, dome.y() - 18, 36, 36), 0, 180 * 16);
}

void paintFountain(Shot &s)
{
    Scenery::paintSky(s.painter, QRectF(0, 0, s.width, s.height * 0.45), Scenery::sky(QStringLiteral("spring")));
    s.painter.fillRect(QRectF(0, s.height * 0.45, s.width, s.height * 0.55), QColor(0x8a, 0xa8, 0x5a));
    const double back = s.height * 0.5;
    QPolygonF pool;
    // The pool narrows from 0.1 to 0.9 of the width at the bottom to 0.42 to 0.58 at its back edge
    // half way down, so it reads as lying flat in perspective.
    pool << QPointF(s.width * 0.42, back) << QPointF(s.width * 0.58, back) << QPointF(s.width * 0.9, s.height)
         << QPointF(s.width * 0.1, s.height);
    s.painter.setPen(QPen(QColor(0xe8, 0xe0, 0xc8), 3));
    QLinearGradient water(0, back, 0, s.height);
    water.setColorAt(0, QColor(0x6f, 0xb7, 0xd6));
    water.setColorAt(1, QColor(0x1f, 0x6f, 0x95));
    s.painter.setBrush(water);
    s.painter.drawPolygon(pool);
    for (int i = 0; i < 4; ++i) {
        // Cypress pairs step down towards the viewer, growing taller and moving outwards: pair 3
        // stands at 0.04 and 0.96 of the width and is 175 high.
        const double y = back - 4 + i * (s.height - back) / 3.2;
        const double height = 40 + 45 * i;
        Scenery::paintCypress(s.painter, QPointF(s.width * (0.34 - 0.1 * i), y), height, QColor(0x24, 0x4d, 0x2a));
        Scenery::paintCypress(s.painter, QPointF(s.width * (0.66 + 0.1 * i), y), height, QColor(0x24, 0x4d, 0x2a));
    }
    const QPointF jet(s.width * 0.5, s.height * 0.74);
    s.painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 3; ++ring) {
        // Three ripples a third of a cycle apart; each spreads three times over the film and fades
        // as it grows.
        const double grow = std::fmod(s.time * 3 + ring / 3.0, 1.0);
        s.painter.setPen(QPen(QColor(255, 255, 255, int(160 * (1 - grow))), 1.2));
        s.painter.drawEllipse(jet, 8 + 40 * grow, 3 + 12 * grow);
    }
    s.painter.setPen(Qt::NoPen);
    // The drops run on film seconds (5 when the recipe gives none) rather than on time alone, so
    // their speed does not depend on how many frames the film has.
    const double seconds = s.time * s.recipe.value(QLatin1String("seconds")).toDouble(5);
    for (int d = 0; d < 90; ++d) {
        // Each drop repeats every 1/0.9 seconds, its phase staggered by d/90. spread takes nine
        // values from -1 to 1, fanning the drops up to 45 pixels either side, and each arc peaks
        // 50 pixels up at flight 0.5.
        const double flight = std::fmod(seconds * 0.9 + d / 90.0, 1.0);
        const double spread = (d % 9 - 4) / 4.0;
        // Each drop flies a parabola: up from the jet and back into the pool.
        const QPointF drop = jet + QPointF(spread * 45 * flight, -200 * flight * (1 - flight));
        s.painter.setBrush(QColor(235, 248, 255, int(230 - 120 * flight)));
        s.painter.drawEllipse(drop, 1.6, 1.6);
    }
}

void paintGirih(Shot &s)
{
    s.painter.fillRect(QRectF(0, 0, s.width, s.height), QColor(0x13, 0x26, 0x4f));
    const QPointF centre(s.width / 2, s.height / 2 - 10);
    const double turn = s.time * std::numbers::pi / 4;
    const int rings = 4;
    const double shown = s.time * 1.3 * rings; // the pattern grows outwards, ring by ring
    s.painter.setPen(QPen(QColor(0xfb, 0xf6, 0xe6), 1.4));
    // Rings are drawn outermost first so inner stars lie on top. shown is 5.2 times time: at time
    // 0.5 (shown 2.6) rings 0 and 1 are full, ring 2 is 60% revealed and ring 3 is not yet drawn,
    // and every ring is full from about time 0.77.
    for (int ring = rings - 1; ring >= 0; --ring) {
        if (ring > shown)
            continue;
        const double reveal = std::min(1.0, shown - ring);
        // Ring 0 is one large star at the centre; ring r holds 8(r+1) stars, 34r pixels out.
        const int petals = 8 * (ring + 1);
        for (int i = 0; i < (ring == 0 ? 1 : petals); ++i) {
            const double angle = turn + 2 * std::numbers::pi * i / petals;
            // Angle 0 points straight up and grows clockwise on screen.
            const QPointF at = centre + QPointF(std::sin(angle), -std::cos(angle)) * (ring * 34.0);
            const QColor color = ring % 2 ? QColor(0x2a, 0xa6, 0xa6) : QColor(0xe3, 0xb2, 0x3c);
            // The fill rises from the background colour as reveal goes to 1, so each star fades in
            // as it grows; odd rings spin the other way at twice the rate.
            s.painter.setBrush(Scenery::mix(QColor(0x13, 0x26, 0x4f), color, reveal));
            s.painter.drawPolygon(Scenery::star(at, (ring == 0 ? 30 : 13) * reveal, (ring == 0 ? 18 : 7) * reveal, 8,
                                                turn * (ring % 2 ? -2 : 1)));
        }
    }
}

void paintWriting(Shot &s)
{
    QLinearGradient paper(0, 0, s.width, s.height);
    paper.setColorAt(0, QColor(0xf6, 0xea, 0xc9));
    paper.setColorAt(1, QColor(0xe4, 0xd0, 0xa2));
    s.painter.fillRect(QRectF(0, 0, s.width, s.height), paper);
    s.painter.setPen(QPen(QColor(0xc0, 0x96, 0x3c), 3));
    s.painter.setBrush(Qt::NoBrush);
    // The frame's bottom stops 38 pixels above the edge, clear of the 30-pixel caption band.
    s.painter.drawRect(QRectF(12, 12, s.width - 24, s.height - 50));
    const QRectF field(24, 20, s.width - 48, s.height - 66);
    // The pen moves from right to left, as Persian is written.
    const double written = std::min(1.0, s.time * 1.35);
    // written reaches 1 at about time 0.74, which leaves the last quarter of the film on the
    // finished text; the clip shows only what lies right of edge.
    const double edge = field.right() - written * field.width();
    // save and restore drop the clip before the pen is drawn, so the pen is not cut off at edge.
    s.painter.save();
    s.painter.setClipRect(QRectF(edge, 0, s.width - edge, s.height));
    s.painter.setPen(QColor(0x1e, 0x14, 0x0c));
    PersianText::drawFitted(s.painter, field, s.recipe.value(QLatin1String("text")).toString(),
                            PersianText::textFont(int(field.height() * 0.7), true), 20);
    s.painter.restore();
    // The pen shows only while the text is still being written, as a slanted stroke at the edge.
    if (written < 1.0) {
        s.painter.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 3, Qt::SolidLine, Qt::RoundCap));
        s.painter.drawLine(QPointF(edge, field.center().y() + 10), QPointF(edge + 34, field.center().y() - 40));
    }
}

void paintSunrise(Shot &s)
{
    const Scenery::Sky night = Scenery::sky(QStringLiteral("night"));
    const Scenery::Sky dawn = Scenery::sky(QStringLiteral("dawn"));
    // The sky reaches dawn's colours at about time 0.71; the sun keeps dawn's colour throughout.
    const double light = std::clamp(s.time * 1.4, 0.0, 1.0);
    const Scenery::Sky now{Scenery::mix(night.top, dawn.top, light), Scenery::mix(night.middle, dawn.middle, light),
                           Scenery::mix(night.horizon, dawn.horizon, light), dawn.sun};
    Scenery::paintSky(s.painter, QRectF(0, 0, s.width, s.height), now);
    // Stars are given 1 - light, which falls to 0 as the sky brightens; they take their numbers
    // from s.random before the ridge does, in the same order every frame.
    Scenery::paintStars(s.painter, QRectF(0, 0, s.width, s.height * 0.7), 80, s.random, 1.0 - light);
    const QPointF sun(s.width * 0.5, s.height * (0.8 - 0.45 * s.time));
    // The sun is painted before the ridge so the mountains hide it while it is low; it climbs from
    // 0.8 to 0.35 of the height.
    Scenery::paintSun(s.painter, sun, 16, now.sun);
    s.painter.setPen(Qt::NoPen);
    s.painter.setBrush(Scenery::mix(QColor(0x14, 0x12, 0x26), QColor(0x5a, 0x4a, 0x66), light));
    s.painter.drawPath(
        Scenery::ridge(s.width, s.height, s.height * 0.8, s.height * 0.18, s.random, 0.35, s.height * 0.1));
    s.painter.setPen(QPen(QColor(0x2a, 0x22, 0x30), 1.6));
    s.painter.setBrush(Qt::NoBrush);
    for (int b = 0; b < 3; ++b) {
        // Three birds cross from 30 pixels left of the frame to 30 pixels past its right edge,
        // each 22 pixels behind the one before and a little lower.
        const QPointF bird(-30 + s.time * (s.width + 60) - b * 22, s.height * (0.3 + 0.05 * b));
        const double flap = 4 * std::sin(s.time * 40 + b);
        // Each wing curves from a tip raised by flap down to the body; flap swings 4 pixels either
        // way.
        QPainterPath wings(bird + QPointF(-7, -flap));
        wings.quadTo(bird + QPointF(-3, -2), bird);
        wings.quadTo(bird + QPointF(3, -2), bird + QPointF(7, -flap));
        s.painter.drawPath(wings);
    }
}

// A camel walking: body, hump, neck and head, with legs that swing with the step.
void paintCamel(QPainter &painter, QPointF foot, double size, double step, const QColor &color)
{
    painter.setPen(QPen(color, size * 0.07, Qt::SolidLine, Qt::RoundCap));
    // swing is 0.12 of size, 4.32 pixels for the 36-pixel caravan camels. The legs stand at 0.3 of
    // size either side, in pairs 3 pixels apart that swing opposite ways.
    const double swing = std::sin(step) * size * 0.12;
    // hip is 0.55 of size above the ground point foot.
    const double hip = foot.y() - size * 0.55;
    for (const double x : {-0.3, 0.3}) {
        painter.drawLine(QPointF(foot.x() + x * size, hip), QPointF(foot.x() + x * size + swing, foot.y()));
        painter.drawLine(QPointF(foot.x() + x * size + 3, hip), QPointF(foot.x() + x * size + 3 - swing, foot.y()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(foot.x() - size * 0.45, hip - size * 0.22, size * 0.9, size * 0.34));
    painter.drawEllipse(QRectF(foot.x() - size * 0.2, hip - size * 0.42, size * 0.4, size * 0.34));
    // The camels walk from right to left, head first.
    QPainterPath neck(QPointF(foot.x() - size * 0.38, hip - size * 0.08));
    neck.quadTo(QPointF(foot.x() - size * 0.62, hip - size * 0.1), QPointF(foot.x() - size * 0.64, hip - size * 0.5));
    neck.lineTo(QPointF(foot.x() - size * 0.82, hip - size * 0.48));
    neck.lineTo(QPointF(foot.x() - size * 0.8, hip - size * 0.58));
    neck.lineTo(QPointF(foot.x() - size * 0.56, hip - size * 0.6));
    neck.quadTo(QPointF(foot.x() - size * 0.5, hip - size * 0.1), QPointF(foot.x() - size * 0.3, hip - size * 0.2));
    neck.closeSubpath();
    painter.drawPath(neck);
}

// A clock of the film's own time in the corner, so that a jump shows how far it went.
void paintFilmClock(Shot &s)
{
    // Elapsed seconds are floored and shown as minutes and seconds, so 75.3 gives 01:15, then
    // turned into Persian digits.
    const int seconds = int(s.elapsed);
    const QString clock = PersianText::withPersianDigits(
        QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0')));
    const QRectF box(s.width - 78, 8, 70, 26);
    s.painter.setPen(Qt::NoPen);
    s.painter.setBrush(QColor(0, 0, 0, 130));
    s.painter.drawRoundedRect(box, 6, 6);
    s.painter.setPen(QColor(255, 246, 220));
    s.painter.setFont(PersianText::textFont(17, true));
    s.painter.drawText(box, Qt::AlignCenter, clock);
}

// A day in the desert from dawn to nightfall: the sun crosses the sky and a caravan crosses
// the dunes, twice over.
void paintCaravan(Shot &s)
{
    const Scenery::Sky dawn = Scenery::sky(QStringLiteral("dawn"));
    const Scenery::Sky noon = Scenery::sky(QStringLiteral("noon"));
    const Scenery::Sky dusk = Scenery::sky(QStringLiteral("dusk"));
    const Scenery::Sky night = Scenery::sky(QStringLiteral("night"));
    const auto blend = [](const Scenery::Sky &a, const Scenery::Sky &b, double amount) {
        return Scenery::Sky{Scenery::mix(a.top, b.top, amount), Scenery::mix(a.middle, b.middle, amount),
                            Scenery::mix(a.horizon, b.horizon, amount), Scenery::mix(a.sun, b.sun, amount)};
    };
    const double t = s.time;
    // The day has three stages: at t 0.6 the sky is half way from noon to dusk.
    const Scenery::Sky now = t < 0.4 ? blend(dawn, noon, t / 0.4)
        : t < 0.8                    ? blend(noon, dusk, (t - 0.4) / 0.4)
                                     : blend(dusk, night, (t - 0.8) / 0.2);
    Scenery::paintSky(s.painter, QRectF(0, 0, s.width, s.height * 0.62), now);
    // Below the skyline the ground starts in the horizon colour, so the dunes blend into it.
    s.painter.fillRect(QRectF(0, s.height * 0.62, s.width, s.height * 0.38), now.horizon);
    if (t > 0.85) {
        // Stars draw from their own numbers, so the dunes stay where they were as night comes.
        DemoRandom starRandom(7);
        // The stars' last argument climbs from 0 at t 0.85 to 1 at the end.
        Scenery::paintStars(s.painter, QRectF(0, 0, s.width, s.height * 0.5), 60, starRandom, (t - 0.85) / 0.15);
    }
    // The sun crosses in the first 90% of the film, from 0.92 to 0.08 of the width, highest half
    // way, and is back at the skyline when t reaches 0.9.
    const double arc = std::numbers::pi * std::clamp(t / 0.9, 0.0, 1.0);
    const QPointF sun(s.width * (0.92 - 0.84 * arc / std::numbers::pi), s.height * (0.62 - 0.5 * std::sin(arc)));
    Scenery::paintSun(s.painter, sun, 12, now.sun);
    // The sand darkens only after t 0.7.
    const QColor sand = Scenery::mix(QColor(0xe9, 0xc6, 0x8a), QColor(0x3a, 0x2c, 0x3a), std::max(0.0, t - 0.7) / 0.3);
    for (int layer = 0; layer < 3; ++layer) {
        s.painter.setPen(Qt::NoPen);
        // Three dune ridges from far to near, at 0.64, 0.74 and 0.84 of the height, mixed 45%, 25%
        // and 5% towards the horizon colour so the far ones look hazy.
        s.painter.setBrush(Scenery::mix(sand, now.horizon, 0.45 - layer * 0.2));
        s.painter.drawPath(
            Scenery::ridge(s.width, s.height, s.height * (0.64 + 0.1 * layer), s.height * 0.05, s.random));
    }
    // walked runs from 0 to 1 twice over the film, moving the lead camel from 1.15 to -0.35 of the
    // width. Each next camel walks 46 pixels behind, and a step offset of c keeps their legs out
    // of time.
    const double walked = std::fmod(t * 2, 1.0);
    const QColor camel = Scenery::mix(QColor(0x5a, 0x3c, 0x22), QColor(0x14, 0x10, 0x18), t);
    for (int c = 0; c < 4; ++c) {
        const double x = s.width * (1.15 - 1.5 * walked) + c * 46;
        paintCamel(s.painter, QPointF(x, s.height * 0.8), 36, s.elapsed * 5 + c, camel);
    }
    paintFilmClock(s);
}

void paintCaption(QPainter &painter, double width, double height, const QString &caption, double time)
{
    // The caption fades in over the first quarter of the film, band and text together.
    const double shown = std::clamp(time * 4, 0.0, 1.0);
    const QRectF band(0, height - 30, width, 30);
    painter.fillRect(band, QColor(0, 0, 0, int(150 * shown)));
    painter.setPen(QColor(255, 248, 230, int(255 * shown)));
    PersianText::drawFitted(painter, band.adjusted(8, 0, -8, 0), caption, PersianText::textFont(16, true), 9);
}

} // namespace

namespace FilmPainter {

QImage frame(const QJsonObject &recipe, const QString &caption, int index, int count)
{
    QImage image(kFrameSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A recipe without a seed gets seed 0.
    DemoRandom random(quint32(recipe.value(QLatin1String("seed")).toInt()));
    // time reaches exactly 1 on the last frame: with 40 frames, frame 20 is at 20/39, about 0.51,
    // with 2 seconds elapsed; a one-frame film stays at 0.
    const double time = count > 1 ? double(index) / (count - 1) : 0.0;
    Shot shot{painter, double(kFrameSize.width()),       double(kFrameSize.height()),
              time,    double(index) / kFramesPerSecond, recipe,
              random};

    using Animation = void (*)(Shot &);
    // Built once, on first use; the animation name picks the function.
    static const QHash<QString, Animation> animations{
        {QStringLiteral("stars"), paintStarTrails}, {QStringLiteral("fountain"), paintFountain},
        {QStringLiteral("girih"), paintGirih},      {QStringLiteral("calligraphy"), paintWriting},
        {QStringLiteral("sunrise"), paintSunrise},  {QStringLiteral("caravan"), paintCaravan},
    };
    const QString name = recipe.value(QLatin1String("animation")).toString();
    // An unknown name gets a null pointer from value().
    const Animation animation = animations.value(name);
    if (!animation)
        throw DemoError(QStringLiteral("Unknown demo animation '%1'").arg(name));
    animation(shot);
    // The caption is drawn last, over the animation.
    paintCaption(painter, shot.width, shot.height, caption, time);
    return image;
}

} // namespace FilmPainter
