/*
 * Paints the default skin's pictures for a window from its layout table alone. A control with the
 * Background role gets the full background, built back to front: frame, parchment page, button
 * column, teal heading with the caption cartouche, mounts around insets, then ornaments in the
 * free space. Every other control with a role gets the slice of that background under it, with its
 * face painted on top: a label plate, a round stud, a window-button tile or an empty cover. All
 * drawing uses logical coordinates on images whose device pixel ratio is the requested scale.
 */
#include "skin/DefaultSkinPictures.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

#include "skin/DefaultSkinGeometry.h"
#include "skin/WindowLayout.h"

namespace {

using namespace DefaultSkinGeometry;

// The palette of an illuminated manuscript page, matched to the backdrop (#535043) around the
// windows and to the beige (#DFDECD) of the lists.
namespace Color {
const QColor parchment(0xF3, 0xEC, 0xD6);
const QColor parchmentDeep(0xE4, 0xD9, 0xB8);
const QColor listBeige(0xDF, 0xDE, 0xCD);
const QColor frame(0x53, 0x50, 0x43);
const QColor frameDark(0x38, 0x35, 0x2B);
const QColor gold(0xC9, 0xA5, 0x52);
const QColor goldLight(0xEC, 0xD4, 0x8E);
const QColor goldDark(0x86, 0x68, 0x2A);
const QColor teal(0x1E, 0x5E, 0x59);
const QColor tealLight(0x33, 0x84, 0x7B);
const QColor tealDark(0x12, 0x3D, 0x3A);
const QColor ink(0x33, 0x2A, 0x1C);
const QColor cream(0xFA, 0xF3, 0xDE);
} // namespace Color

// The colour is taken by value, so the palette's constants stay opaque.
QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QFont persianFont(bool display, qreal pixelSize)
{
    // Qt tries these families in order, so a machine without the first one uses the next it has;
    // display text puts Titr in front.
    QStringList families = {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Nazli"), QStringLiteral("Homa"),
                            QStringLiteral("Noto Sans Arabic")};
    if (display)
        families.prepend(QStringLiteral("Titr"));
    QFont font;
    font.setFamilies(families);
    // Rounded and held at 1 pixel or more, so even a tiny request gives a usable pixel size.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Shrinks the font until the text fits the room, so long labels stay whole.
QFont fittedFont(QFont font, const QString &text, const QSizeF &room)
{
    // Steps down one pixel at a time but stops at 7, so text that does not fit even then is drawn
    // at 7 and may run past the room; width is checked by advance, height by the inked glyphs.
    while (font.pixelSize() > 7) {
        const QFontMetricsF metrics(font);
        const QRectF ink = metrics.tightBoundingRect(text);
        if (metrics.horizontalAdvance(text) <= room.width() && ink.height() <= room.height())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

// Centres the inked part of right-to-left text in the box: Persian display faces carry tall
// line boxes, so centring the line box would leave the letters visibly low or high.
void drawCentredText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
                     const QColor &shadow)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    const qreal width = metrics.horizontalAdvance(text);
    // x centres the advance; y places the baseline so that the middle of the ink, measured from
    // the baseline, falls on the box's centre: ink from -20 to 4 has its middle at -8, so the
    // baseline lies 8 below the centre.
    const QPointF baseline(box.center().x() - width / 2, box.center().y() - (ink.top() + ink.bottom()) / 2);
    painter.save();
    painter.setFont(font);
    painter.setLayoutDirection(Qt::RightToLeft);
    // A fully transparent shadow is skipped; otherwise it goes first, 0.8 right and 1 down, so the
    // text lies over it.
    if (shadow.alpha() > 0) {
        painter.setPen(shadow);
        painter.drawText(baseline + QPointF(0.8, 1.0), text);
    }
    painter.setPen(color);
    painter.drawText(baseline, text);
    painter.restore();
}

QPolygonF starPolygon(const QPointF &centre, qreal outer, qreal inner, int points, qreal turn)
{
    QPolygonF polygon;
    // The 2·points vertices alternate between outer and inner radius, π/points apart, beginning at
    // the angle turn; 8 points give a 22.5-degree step.
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const qreal angle = turn + M_PI * i / points;
        polygon << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return polygon;
}

// The classic eight-pointed star of two squares, repeated on a square grid: its tips touch
// along the axes and the gaps between four stars form the crosses of the star-and-cross tiling.
void drawStarLattice(QPainter &painter, const QRectF &area, qreal period, const QPen &pen)
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal outer = period / 2;
    // At cos 45° / cos 22.5° of the outer radius, about 0.765, each inner vertex lies where the
    // edges of two squares cross, so the star is exactly two overlapping squares.
    const qreal inner = outer * qCos(M_PI / 4) / qCos(M_PI / 8);
    const QPointF origin = area.center();
    // Enough stars are placed each way from the centre to overrun the area, and the clip trims
    // them; neighbouring tips meet because the outer radius is half the period.
    const int across = int(area.width() / period / 2) + 2;
    const int down = int(area.height() / period / 2) + 2;
    for (int row = -down; row <= down; ++row) {
        for (int col = -across; col <= across; ++col) {
            const QPointF centre = origin + QPointF(col * period, row * period);
            painter.drawPolygon(starPolygon(centre, outer, inner, 8, 0));
            painter.drawEllipse(centre, outer * 0.22, outer * 0.22);
        }
    }
    painter.restore();
}

void drawDiamondChain(QPainter &painter, const QLineF &line, qreal step, qreal size, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Only whole steps fit: the leftover length is split between both ends and each diamond sits
    // mid-step; length 100 with step 11 gives 9 diamonds starting at (100 - 99) / 2 + 5.5 = 6.
    const int count = int(line.length() / step);
    const qreal offset = (line.length() - count * step) / 2 + step / 2;
    const QPointF unit = (line.p2() - line.p1()) / line.length();
    const QPointF across(-unit.y(), unit.x());
    for (int i = 0; i < count; ++i) {
        const QPointF centre = line.p1() + unit * (offset + i * step);
        const qreal half = size / 2;
        // Diamonds alternate long and short along the line; across it each is 0.6 of size.
        const qreal along = (i % 2 == 0) ? half : half * 0.45;
        painter.drawPolygon(QPolygonF{centre + unit * along, centre + across * half * 0.6, centre - unit * along,
                                      centre - across * half * 0.6});
    }
    painter.restore();
}

// A cartouche with ogee points at both ends, the shape of a manuscript's title panel.
QPainterPath cartouchePath(const QRectF &box, qreal pointLength)
{
    const qreal cy = box.center().y();
    // The point length is capped at a third of the width, so the two points never meet.
    const qreal k = qMin(pointLength, box.width() / 3);
    QPainterPath path;
    // From the left tip on the centre line the path rises to the top edge, runs right, drops to
    // the right tip and returns along the bottom.
    path.moveTo(box.left(), cy);
    path.cubicTo(box.left() + k * 0.55, cy, box.left() + k * 0.45, box.top(), box.left() + k, box.top());
    path.lineTo(box.right() - k, box.top());
    path.cubicTo(box.right() - k * 0.45, box.top(), box.right() - k * 0.55, cy, box.right(), cy);
    path.cubicTo(box.right() - k * 0.55, cy, box.right() - k * 0.45, box.bottom(), box.right() - k, box.bottom());
    path.lineTo(box.left() + k, box.bottom());
    path.cubicTo(box.left() + k * 0.45, box.bottom(), box.left() + k * 0.55, cy, box.left(), cy);
    path.closeSubpath();
    return path;
}

// Points along an elliptic arc whose radius dips between lobes: the scalloped edge of Persian
// medallions, with its cusps pointing inwards.
QPolygonF scallopedArc(const QPointF &centre, qreal radiusX, qreal radiusY, qreal from, qreal sweep, int lobes,
                       qreal depth)
{
    QPolygonF arc;
    // Twenty samples for each lobe, both ends included.
    const int steps = 20 * lobes;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const qreal angle = from + sweep * t;
        // The radius factor runs from 1 - depth at each cusp, where the sine is 0, up to 1 in the
        // middle of each lobe: a depth of 0.07 gives 0.93 to 1.
        const qreal scallop = 1 - depth + depth * qAbs(qSin(M_PI * lobes * t));
        arc << centre + QPointF(radiusX * scallop * qCos(angle), radiusY * scallop * qSin(angle));
    }
    return arc;
}

// A pointed leaf along a ray of the medallion, from radius `from` to radius `to`.
QPainterPath lensPath(const QPointF &centre, qreal angle, qreal from, qreal to, qreal halfWidth)
{
    const QPointF unit(qCos(angle), qSin(angle));
    const QPointF across(-unit.y(), unit.x());
    const QPointF start = centre + unit * from;
    const QPointF end = centre + unit * to;
    const QPointF middle = (start + end) / 2;
    QPainterPath path(start);
    // Each side bulges through a control point twice halfWidth off the axis; a quadratic curve
    // reaches half its control offset at its middle, so the leaf is 2·halfWidth wide.
    path.quadTo(middle + across * halfWidth * 2, end);
    path.quadTo(middle - across * halfWidth * 2, start);
    return path;
}

void drawRays(QPainter &painter, const QPointF &centre, qreal radius)
{
    // 32 triangles rise from 0.76 of the radius; even rays are gold and reach the full radius, odd
    // ones teal and reach 0.9, and each spans 80 percent of its share of the circle.
    const int rays = 32;
    const qreal half = M_PI / rays * 0.8;
    const qreal base = radius * 0.76;
    // The outline grows with the medallion, but never thinner than 0.6.
    painter.setPen(QPen(Color::goldDark, qMax(0.6, radius * 0.006)));
    for (int i = 0; i < rays; ++i) {
        const qreal angle = 2 * M_PI * i / rays;
        const qreal length = (i % 2 == 0) ? radius : radius * 0.9;
        painter.setBrush(i % 2 == 0 ? Color::gold : Color::tealLight);
        painter.drawPolygon(QPolygonF{centre + QPointF(base * qCos(angle - half), base * qSin(angle - half)),
                                      centre + QPointF(length * qCos(angle), length * qSin(angle)),
                                      centre + QPointF(base * qCos(angle + half), base * qSin(angle + half))});
    }
}

void drawDottedDisc(QPainter &painter, const QPointF &centre, qreal radius)
{
    // The disc, 0.78 of the radius, covers the rays' bases at 0.76 and leaves only their outer
    // parts; the 48 gold dots sit just inside its rim at 0.72.
    QRadialGradient disc(centre, radius * 0.8);
    disc.setColorAt(0, Color::tealLight);
    disc.setColorAt(1, Color::tealDark);
    painter.setBrush(disc);
    painter.setPen(QPen(Color::gold, radius * 0.025));
    painter.drawEllipse(centre, radius * 0.78, radius * 0.78);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::goldLight);
    for (int i = 0; i < 48; ++i) {
        const qreal angle = 2 * M_PI * i / 48;
        painter.drawEllipse(centre + QPointF(radius * 0.72 * qCos(angle), radius * 0.72 * qSin(angle)), radius * 0.012,
                            radius * 0.012);
    }
}

// A parchment eight-pointed star with leaves pointing into its tips and a gilded heart.
void drawStarHeart(QPainter &painter, const QPointF &centre, qreal radius)
{
    const qreal starOuter = radius * 0.64;
    const qreal starInner = starOuter * qCos(M_PI / 4) / qCos(M_PI / 8);
    painter.setPen(QPen(Color::gold, radius * 0.02));
    painter.setBrush(Color::parchment);
    // Turned by π/8, so its eight tips lie between the grid axes; a second outline at 86 percent
    // forms the gold inner rule.
    painter.drawPolygon(starPolygon(centre, starOuter, starInner, 8, M_PI / 8));
    painter.setPen(QPen(Color::gold, radius * 0.012));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(starPolygon(centre, starOuter * 0.86, starInner * 0.86, 8, M_PI / 8));

    painter.setPen(QPen(Color::goldDark, radius * 0.01));
    // Teal leaves run into the eight tips, from 0.33 to 0.58 of the radius and inside the star's
    // 0.64; the gold dots sit halfway between neighbouring tips.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = 2 * M_PI * i / 8 + M_PI / 8;
        painter.setBrush(Color::teal);
        painter.drawPath(lensPath(centre, angle, radius * 0.33, radius * 0.58, radius * 0.075));
        painter.setBrush(Color::gold);
        const qreal dotAngle = angle + M_PI / 8;
        painter.drawEllipse(centre + QPointF(radius * 0.47 * qCos(dotAngle), radius * 0.47 * qSin(dotAngle)),
                            radius * 0.028, radius * 0.028);
    }
    // Eight short leaves point at the star's inner corners, the angles without the π/8 turn,
    // alternating light and dark teal.
    for (int i = 0; i < 8; ++i) {
        painter.setBrush(i % 2 == 0 ? Color::tealLight : Color::teal);
        painter.drawPath(lensPath(centre, 2 * M_PI * i / 8, radius * 0.1, radius * 0.3, radius * 0.07));
    }
    painter.setBrush(Color::gold);
    painter.setPen(QPen(Color::goldDark, radius * 0.012));
    painter.drawPolygon(starPolygon(centre, radius * 0.15, radius * 0.08, 8, M_PI / 8));
    painter.setBrush(Color::tealDark);
    painter.drawEllipse(centre, radius * 0.04, radius * 0.04);
}

// The sun medallion (shamseh): gilded rays around a teal disc that holds an eight-pointed star.
void drawShamseh(QPainter &painter, const QPointF &centre, qreal radius)
{
    // Order matters: the disc covers the rays' bases and the star lies on the disc; save and
    // restore hand the caller back its own pen and brush.
    painter.save();
    drawRays(painter, centre, radius);
    drawDottedDisc(painter, centre, radius);
    drawStarHeart(painter, centre, radius);
    painter.restore();
}

void drawFrame(QPainter &painter, const WindowLayout &window)
{
    const QSizeF size = window.size;
    const qreal top = headingBottom(window);
    // The gradient fills the whole window; the page and heading painted later leave only the
    // border band of it showing.
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, Color::frame.lighter(108));
    band.setColorAt(1, Color::frameDark);
    painter.fillRect(QRectF(QPointF(0, 0), size), band);

    // Chains run along the middle of the left, right and bottom bands; the side chains start at
    // the heading's lower edge and the top band has none.
    const qreal mid = FrameWidth / 2;
    const QColor chain = withAlpha(Color::gold, 170);
    drawDiamondChain(painter, QLineF(mid, top, mid, size.height() - mid), 11, 6, chain);
    drawDiamondChain(painter, QLineF(size.width() - mid, top, size.width() - mid, size.height() - mid), 11, 6, chain);
    drawDiamondChain(painter, QLineF(mid, size.height() - mid, size.width() - mid, size.height() - mid), 11, 6, chain);
}

void drawPage(QPainter &painter, const WindowLayout &window)
{
    const QRectF page = pageRect(window);
    // With a radius of three quarters of the page width the paper deepens towards the corners.
    QRadialGradient paper(page.center(), page.width() * 0.75);
    paper.setColorAt(0, Color::parchment);
    paper.setColorAt(1, Color::parchmentDeep);
    painter.fillRect(page, paper);
    // At an alpha of 34 out of 255 the lattice reads as a watermark under the page.
    drawStarLattice(painter, page, 44, QPen(withAlpha(Color::goldDark, 34), 1));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Color::goldDark, 1));
    // A dark rule on the page edge, moved half a pixel to land on whole pixels, and a gold one 3
    // inside it.
    painter.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(Color::gold, 1.5));
    painter.drawRect(page.adjusted(3, 3, -3, -3));
}

void drawColumn(QPainter &painter, const Column &column)
{
    // The body stops 4 short of the top, bottom and right, so the page's gold rule 3 inside its
    // edge stays visible around it.
    const QRectF body = column.area.adjusted(0, 4, -4, -4);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, Color::parchmentDeep.darker(104));
    shade.setColorAt(0.12, Color::parchmentDeep);
    shade.setColorAt(1, Color::parchment.darker(102));
    painter.fillRect(body, shade);

    const QRectF border(body.left(), body.top(), column.border, body.height());
    painter.fillRect(border, Color::teal);
    // A band narrower than 5 pixels is too narrow for the chain and stays plain teal.
    if (column.border >= 5) {
        drawDiamondChain(painter,
                         QLineF(border.center().x(), border.top() + 4, border.center().x(), border.bottom() - 4), 10, 5,
                         Color::goldLight);
    }
    // Gold lines run along both sides of the band, half a pixel outside it.
    painter.setPen(QPen(Color::gold, 1));
    painter.drawLine(QPointF(border.right() + 0.5, body.top()), QPointF(border.right() + 0.5, body.bottom()));
    painter.drawLine(QPointF(border.left() - 0.5, body.top()), QPointF(border.left() - 0.5, body.bottom()));
}

// The title cartouche: gold-rimmed paper with ogee points, centred on the window.
void drawCartouche(QPainter &painter, const QRectF &box, qreal ring)
{
    painter.setPen(QPen(Color::goldDark, 1));
    painter.setBrush(Color::gold);
    // Three layers: a gold rim ring pixels larger, the paper itself, then a gold rule 6 in from
    // the sides and up to 4 in vertically; the point lengths shrink 42, 38, 32 so the points stay
    // nested.
    painter.drawPath(cartouchePath(box.adjusted(-ring, -ring, ring, ring), 42));
    QLinearGradient paper(box.topLeft(), box.bottomLeft());
    paper.setColorAt(0, Color::cream);
    paper.setColorAt(1, Color::parchmentDeep);
    painter.setBrush(paper);
    painter.drawPath(cartouchePath(box, 38));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(Color::gold, 200), 1));
    const qreal rule = qMin(4.0, ring);
    painter.drawPath(cartouchePath(box.adjusted(6, rule, -6, -rule), 32));
}

void drawHeading(QPainter &painter, const WindowLayout &window)
{
    const QRectF panel = headingPanel(window);
    QLinearGradient ground(panel.topLeft(), panel.bottomLeft());
    ground.setColorAt(0, Color::tealLight);
    ground.setColorAt(1, Color::tealDark);
    painter.fillRect(panel, ground);
    // The same lattice as the page, at a period of 30 and in faint gold on the teal.
    drawStarLattice(painter, panel, 30, QPen(withAlpha(Color::gold, 70), 1));
    painter.setPen(QPen(Color::gold, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel.adjusted(2, 2, -2, -2));

    // The margin is 14 percent of the panel height, at most 11: a panel 82 high gives 11, leaving
    // a cartouche 60 high and a font of min(30, 48) = 30 pixels.
    const qreal margin = qMin(11.0, panel.height() * 0.14);
    const qreal height = panel.height() - 2 * margin;
    const QFont font = persianFont(true, qMin(30.0, height * 0.8));
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(window.caption);
    // A window narrower than the design's 800 pixels still gets a cartouche that fits it.
    const qreal widest = std::max(panel.width() - 260, std::min(320.0, panel.width() - 20));
    // The cartouche is 150 wider than the caption, between min(320, widest) and widest: a panel
    // 782 wide gives widest = 522, and a caption 200 wide makes it 350.
    const qreal width = std::clamp(textWidth + 150, std::min(320.0, widest), widest);
    // Centred on the window; this is also the panel's centre, as the panel sits evenly inside the
    // frame.
    const QRectF box(window.size.width() / 2 - width / 2, panel.top() + margin, width, height);
    // The right chain stops short of the window buttons in the top right corner.
    drawDiamondChain(painter, QLineF(panel.left() + 14, box.center().y(), box.left() - 10, box.center().y()), 12, 7,
                     Color::goldLight);
    drawDiamondChain(painter, QLineF(box.right() + 10, box.center().y(), panel.right() - 96, box.center().y()), 12, 7,
                     Color::goldLight);
    // The rim is at most 5 and no wider than the margin, so it stays inside the panel.
    drawCartouche(painter, box, qMin(5.0, margin));
    // The caption's room leaves 45 pixels at each end for the points and uses 72 percent of the
    // height.
    const QFont fitted = fittedFont(font, window.caption, QSizeF(box.width() - 90, box.height() * 0.72));
    drawCentredText(painter, box, window.caption, fitted, Color::tealDark, withAlpha(Color::gold, 160));
}

// A list, text box or view sits in a bevelled olive mount with a gilded rule, as if set into
// the page.
void drawInset(QPainter &painter, const QRectF &area)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Six rounded rectangles, from the largest and faintest (alpha 10) to the smallest (alpha 35),
    // make a soft shadow falling down and to the right of the mount.
    for (int i = 6; i >= 1; --i) {
        painter.setBrush(withAlpha(Color::ink, 10 + (6 - i) * 5));
        painter.drawRoundedRect(
            area.adjusted(-MountWidth - i + 3, -MountWidth - i + 4, MountWidth + i + 1, MountWidth + i + 3), 4, 4);
    }
    // The mount is MountWidth deep on every side, the same margin insetMountRight counts when the
    // column is placed.
    const QRectF mount = area.adjusted(-MountWidth, -MountWidth, MountWidth, MountWidth);
    QLinearGradient bevel(mount.topLeft(), mount.bottomRight());
    bevel.setColorAt(0, Color::frame.lighter(125));
    bevel.setColorAt(1, Color::frameDark);
    painter.setBrush(bevel);
    painter.drawRect(mount);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Color::gold, 1));
    painter.drawRect(area.adjusted(-2.5, -2.5, 2.5, 2.5));
    // The inside is filled last with the lists' beige over the bevel, leaving the gold rule 2.5
    // outside as its border.
    painter.fillRect(area, Color::listBeige);

    painter.setPen(QPen(Color::goldDark, 0.8));
    painter.setBrush(Color::goldLight);
    // A small gold diamond on each corner of the mount.
    for (const QPointF &corner : {mount.topLeft(), mount.topRight(), mount.bottomLeft(), mount.bottomRight()}) {
        painter.drawPolygon(QPolygonF{corner + QPointF(0, -4), corner + QPointF(4, 0), corner + QPointF(0, 4),
                                      corner + QPointF(-4, 0)});
    }
    painter.restore();
}

// A pendant medallion (toranj): an upright lobed lozenge with finials, for the free stretches
// of the column below its buttons.
void drawToranj(QPainter &painter, const QPointF &centre, qreal width, qreal height)
{
    const qreal w = width / 2;
    const qreal h = height / 2;
    // Fourteen lobes at a depth of 0.07 around a full ellipse; the same shape at 72 and 76 percent
    // is the parchment field inside.
    const auto lobed = [&centre](qreal halfWidth, qreal halfHeight) {
        QPainterPath path;
        path.addPolygon(scallopedArc(centre, halfWidth, halfHeight, 0, 2 * M_PI, 14, 0.07));
        path.closeSubpath();
        return path;
    };
    painter.save();
    painter.setPen(QPen(Color::gold, 1));
    // The stem is drawn first, so the body covers its middle and only the two ends, 12 beyond the
    // body, show with their finials.
    painter.drawLine(centre + QPointF(0, -h - 12), centre + QPointF(0, h + 12));
    QRadialGradient body(centre, qMax(w, h));
    body.setColorAt(0, Color::tealLight);
    body.setColorAt(1, Color::tealDark);
    painter.setBrush(body);
    painter.setPen(QPen(Color::gold, 1.6));
    painter.drawPath(lobed(w, h));
    painter.setBrush(Color::parchment);
    painter.setPen(QPen(Color::goldDark, 1));
    painter.drawPath(lobed(w * 0.72, h * 0.76));
    painter.setBrush(Color::teal);
    // Teal leaves reach up and down, lighter ones left and right, with a small gold star in the
    // middle.
    painter.drawPath(lensPath(centre, -M_PI / 2, h * 0.16, h * 0.64, w * 0.1));
    painter.drawPath(lensPath(centre, M_PI / 2, h * 0.16, h * 0.64, w * 0.1));
    painter.setBrush(Color::tealLight);
    painter.drawPath(lensPath(centre, 0, w * 0.16, w * 0.58, w * 0.08));
    painter.drawPath(lensPath(centre, M_PI, w * 0.16, w * 0.58, w * 0.08));
    painter.setBrush(Color::gold);
    painter.drawPolygon(starPolygon(centre, w * 0.2, w * 0.1, 8, M_PI / 8));
    painter.setBrush(Color::goldLight);
    for (const qreal end : {-h - 12, h + 12}) {
        const QPointF tip = centre + QPointF(0, end);
        painter.drawPolygon(
            QPolygonF{tip + QPointF(0, -5), tip + QPointF(3.5, 0), tip + QPointF(0, 5), tip + QPointF(-3.5, 0)});
    }
    painter.restore();
}

void drawColumnOrnaments(QPainter &painter, const WindowLayout &window)
{
    const QRectF column = columnGeometry(window).area;
    // Gaps are sought in a strip inset 20 percent from the left and 10 from the right, so controls
    // only at the column's edges do not split them.
    const QRectF inner = column.adjusted(column.width() * 0.2, 0, -column.width() * 0.1, 0);
    bool first = true;
    for (const auto &[top, bottom] : columnGaps(window, inner)) {
        const qreal room = bottom - top;
        // Only the topmost gap may hold a shamseh, and only when it is 80 or more high; a later
        // gap of 110 or more holds a toranj, and smaller ones stay empty. first turns false even
        // when the topmost gap was too small.
        if (first && room >= 80) {
            // The diameter leaves 12 above and below and 22 at each side, at most 116: a gap of
            // 200 in a column 160 wide gives min(176, 116, 116) = 116.
            const qreal size = std::min({room - 24, column.width() - 44, 116.0});
            drawShamseh(painter, QPointF(column.center().x() + 2, top + room / 2), size / 2);
        } else if (room >= 110) {
            // The height leaves 30 above and below, at most 150, and the width is 0.52 of it; the
            // finials reach 12 beyond the body each way.
            const qreal height = qMin(room - 60, 150.0);
            drawToranj(painter, QPointF(column.center().x() + 2, top + room / 2), height * 0.52, height);
        }
        first = false;
    }
}

// A corner piece (lachak) of the classic book-cover layout: a scalloped quarter medallion
// reaching into the page from one of its corners; `towards` points into the page.
void drawLachak(QPainter &painter, const QPointF &corner, const QPointF &towards, qreal radius)
{
    // start is 0 when the page lies right of the corner and π when it lies left; the sweep's sign
    // turns the arc towards the page vertically. Top-right, towards (-1, 1), gives start π and
    // sweep -π/2, from pointing left to pointing down.
    const qreal start = qAtan2(0, towards.x());
    const qreal sweep = (towards.x() * towards.y() > 0) ? M_PI / 2 : -M_PI / 2;
    const auto quarter = [&](qreal r) {
        QPainterPath path;
        // The corner is put in front of the arc, so the closed path is a filled quarter wedge
        // rather than a bare arc.
        path.addPolygon(QPolygonF{corner} + scallopedArc(corner, r, r, start, sweep, 5, 0.08));
        path.closeSubpath();
        return path;
    };
    painter.save();
    QRadialGradient body(corner, radius);
    body.setColorAt(0, Color::tealDark);
    body.setColorAt(1, Color::tealLight);
    painter.setBrush(body);
    painter.setPen(QPen(Color::gold, 1.6));
    painter.drawPath(quarter(radius));
    painter.setBrush(Color::parchment);
    painter.setPen(QPen(Color::goldDark, 1));
    painter.drawPath(quarter(radius * 0.7));
    // One leaf runs along the diagonal into the page, and two more 36 degrees to either side of
    // it.
    const qreal diagonal = qAtan2(towards.y(), towards.x());
    painter.setBrush(Color::teal);
    painter.drawPath(lensPath(corner, diagonal, radius * 0.12, radius * 0.62, radius * 0.08));
    painter.setBrush(Color::tealLight);
    for (const qreal side : {-1.0, 1.0})
        painter.drawPath(lensPath(corner, diagonal + side * M_PI / 5, radius * 0.2, radius * 0.55, radius * 0.06));
    painter.restore();
}

// The centre medallion with four corner pieces, for a page that holds nothing else.
void drawCoverLayout(QPainter &painter, const QRectF &content)
{
    // Corner pieces sit 4 inside the content (1 on the right, beside the column), with a radius of
    // 17 percent of its shorter side.
    const QRectF inner = content.adjusted(4, 4, -1, -4);
    const qreal corner = qMin(inner.width(), inner.height()) * 0.17;
    drawLachak(painter, inner.topLeft(), QPointF(1, 1), corner);
    drawLachak(painter, inner.topRight(), QPointF(-1, 1), corner);
    drawLachak(painter, inner.bottomLeft(), QPointF(1, -1), corner);
    drawLachak(painter, inner.bottomRight(), QPointF(-1, -1), corner);
    const QRectF room = content.adjusted(20, 20, -20, -20);
    // The medallion takes 86 percent of half the shorter side within a 20-pixel margin; below a
    // radius of 20 it is left out.
    const qreal radius = qMin(room.width(), room.height()) / 2 * 0.86;
    if (radius >= 20)
        drawShamseh(painter, room.center(), radius);
}

// A sheet of lighter paper under free-standing texts (search results), across the content area.
void drawSheet(QPainter &painter, const QRectF &sheet)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Four stacked rectangles, faint to darker and shifted down and right, make the shadow under
    // the sheet.
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(withAlpha(Color::ink, 8 + (4 - i) * 5));
        painter.drawRect(sheet.adjusted(-i + 2, -i + 3, i + 1, i + 2));
    }
    QLinearGradient paper(sheet.topLeft(), sheet.bottomLeft());
    paper.setColorAt(0, Color::cream);
    paper.setColorAt(1, Color::parchment);
    painter.setBrush(paper);
    painter.setPen(QPen(Color::goldDark, 1));
    painter.drawRect(sheet);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Color::gold, 1));
    painter.drawRect(sheet.adjusted(4, 4, -4, -4));
    painter.restore();
}

void drawOrnaments(QPainter &painter, const WindowLayout &window, bool hasInsets)
{
    drawColumnOrnaments(painter, window);
    // A page with any mount gets only the column's ornaments; the content ornaments are for a page
    // holding plain texts or nothing.
    if (hasInsets)
        return;
    const QRectF content = contentRect(window);
    const QRectF texts = plainControlsIn(window, content);
    if (!texts.isEmpty()) {
        // The sheet spans the content less 14 at each side and reaches 14 above and below the
        // texts, clipped to 8 inside the content's top and bottom.
        drawSheet(painter,
                  QRectF(content.left() + 14, texts.top() - 14, content.width() - 28, texts.height() + 28)
                      .intersected(content.adjusted(0, 8, 0, -8)));
        return;
    }
    // With neither mounts nor plain controls in the content, the corner pieces and the medallion
    // fill it.
    drawCoverLayout(painter, content);
}

// At a device pixel ratio above 1 the picture has that many more pixels each way and is drawn
// in the same logical coordinates, so a dense screen gets its own sharp lines and letters.
QImage blankPicture(const QSize &size, qreal scale)
{
    // A layout of 800 by 600 at scale 2 gives a 1600 by 1200 image drawn in 800 by 600 logical
    // coordinates; the image starts unset, and both callers paint or fill all of it.
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return image;
}

QImage backgroundPicture(const WindowLayout &window, qreal scale)
{
    QImage image = blankPicture(window.size, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Back to front: frame, page, column and heading, then the mounts and the ornaments on the
    // page.
    drawFrame(painter, window);
    drawPage(painter, window);
    drawColumn(painter, columnGeometry(window));
    drawHeading(painter, window);

    // Mounts stop at the frame, also where a control reaches over it.
    painter.save();
    painter.setClipRect(pageRect(window));
    bool hasInsets = false;
    for (const ControlEntry &control : window.controls) {
        // A control inside a mounted panel is skipped, so nested lists get no second mount.
        if (isInset(control) && !insideInset(window, control)) {
            drawInset(painter, absoluteBounds(window, control));
            hasInsets = true;
        }
    }
    painter.restore();
    drawOrnaments(painter, window, hasInsets);
    return image;
}

// A small picture starts as the piece of the background it covers.
QImage backgroundPiece(const WindowLayout &window, const ControlEntry &control, qreal scale)
{
    QImage piece = blankPicture(control.bounds.size(), scale);
    piece.fill(Color::frame);
    QPainter painter(&piece);
    // The whole background is drawn at window size and moved by the control's window position, so
    // only the part under the control lands in the piece; the frame-colour fill shows wherever the
    // control reaches past the window.
    painter.drawImage(-absoluteBounds(window, control).topLeft(), backgroundPicture(window, scale));
    return piece;
}

void drawLabelPlate(QPainter &painter, const QRectF &area, const QString &label)
{
    const QRectF plate = area.adjusted(2.5, 2.5, -2.5, -2.5);
    // The point length is 55 percent of the plate's height, but at most a fifth of its width.
    const qreal point = qMin(plate.height() * 0.55, plate.width() / 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Color::ink, 60));
    // A dark copy, 0.8 right and 1.5 down, is the plate's shadow.
    painter.drawPath(cartouchePath(plate.translated(0.8, 1.5), point));

    QLinearGradient body(plate.topLeft(), plate.bottomLeft());
    body.setColorAt(0, Color::tealLight);
    body.setColorAt(0.5, Color::teal);
    body.setColorAt(1, Color::tealDark);
    painter.setBrush(body);
    painter.setPen(QPen(Color::gold, 1.3));
    painter.drawPath(cartouchePath(plate, point));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(Color::cream, 70), 1));
    // A faint cream highlight along the top, between the two points.
    painter.drawLine(QPointF(plate.left() + point, plate.top() + 2), QPointF(plate.right() - point, plate.top() + 2));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::goldLight);
    const qreal dot = qMax(1.2, plate.height() * 0.09);
    // Two gold dots sit inside the points, 62 percent of the point length in from each end.
    for (const qreal x : {plate.left() + point * 0.62, plate.right() - point * 0.62})
        painter.drawEllipse(QPointF(x, plate.center().y()), dot, dot);

    // Without a label the plate stays empty.
    if (label.isEmpty())
        return;
    // The text's room leaves out both points and 3 more pixels each side; the font starts at 75
    // percent of the height, at most 15.
    const QSizeF room(plate.width() - 2 * point - 6, plate.height() - 4);
    const QFont font = fittedFont(persianFont(false, qMin(15.0, plate.height() * 0.75)), label, room);
    drawCentredText(painter, plate, label, font, Color::cream, withAlpha(Color::tealDark, 220));
}

enum class Glyph { Up, Down, Left, Right, SlideShow, Stop, Search, Dot, Minimize, Maximize, Home, Exit };

void drawGlyph(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &color)
{
    const QPointF c = box.center();
    const qreal r = qMin(box.width(), box.height()) / 2;
    painter.save();
    // A round pen at least 1.2 wide and a brush of the same colour serve the filled arrows; the
    // outlined glyphs clear the brush themselves.
    painter.setPen(QPen(color, qMax(1.2, r * 0.26), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    switch (glyph) {
    case Glyph::Up:
        painter.drawPolygon(
            QPolygonF{c + QPointF(0, -r * 0.75), c + QPointF(r * 0.8, r * 0.5), c + QPointF(-r * 0.8, r * 0.5)});
        break;
    case Glyph::Down:
        painter.drawPolygon(
            QPolygonF{c + QPointF(0, r * 0.75), c + QPointF(r * 0.8, -r * 0.5), c + QPointF(-r * 0.8, -r * 0.5)});
        break;
    case Glyph::Left:
        painter.drawPolygon(
            QPolygonF{c + QPointF(-r * 0.75, 0), c + QPointF(r * 0.5, -r * 0.8), c + QPointF(r * 0.5, r * 0.8)});
        break;
    case Glyph::Right:
        painter.drawPolygon(
            QPolygonF{c + QPointF(r * 0.75, 0), c + QPointF(-r * 0.5, -r * 0.8), c + QPointF(-r * 0.5, r * 0.8)});
        break;
    case Glyph::SlideShow:
        // A play sign in a ring: it runs the photos by itself, where the arrows beside it step once.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, qMax(1.0, r * 0.16)));
        painter.drawEllipse(c, r * 0.95, r * 0.95);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(
            QPolygonF{c + QPointF(r * 0.55, 0), c + QPointF(-r * 0.32, -r * 0.5), c + QPointF(-r * 0.32, r * 0.5)});
        break;
    case Glyph::Stop:
        painter.drawRect(QRectF(c - QPointF(r * 0.55, r * 0.55), QSizeF(r * 1.1, r * 1.1)));
        break;
    case Glyph::Search:
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c + QPointF(-r * 0.18, -r * 0.18), r * 0.5, r * 0.5);
        painter.drawLine(c + QPointF(r * 0.2, r * 0.2), c + QPointF(r * 0.75, r * 0.75));
        break;
    case Glyph::Dot:
        painter.drawEllipse(c, r * 0.3, r * 0.3);
        break;
    case Glyph::Minimize:
        painter.drawLine(c + QPointF(-r * 0.6, r * 0.5), c + QPointF(r * 0.6, r * 0.5));
        break;
    case Glyph::Maximize:
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c - QPointF(r * 0.55, r * 0.5), QSizeF(r * 1.1, r * 1.0)));
        painter.drawLine(c + QPointF(-r * 0.55, -r * 0.3), c + QPointF(r * 0.55, -r * 0.3));
        break;
    case Glyph::Home:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, qMax(1.1, r * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A roof line, then the walls and floor, then a filled door.
        painter.drawPolyline(
            QPolygonF{c + QPointF(-r * 0.85, r * 0.02), c + QPointF(0, -r * 0.8), c + QPointF(r * 0.85, r * 0.02)});
        painter.drawPolyline(QPolygonF{c + QPointF(-r * 0.55, -r * 0.1), c + QPointF(-r * 0.55, r * 0.8),
                                       c + QPointF(r * 0.55, r * 0.8), c + QPointF(r * 0.55, -r * 0.1)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRect(QRectF(c + QPointF(-r * 0.16, r * 0.3), QSizeF(r * 0.32, r * 0.5)));
        break;
    case Glyph::Exit:
        painter.drawLine(c + QPointF(-r * 0.5, -r * 0.5), c + QPointF(r * 0.5, r * 0.5));
        painter.drawLine(c + QPointF(r * 0.5, -r * 0.5), c + QPointF(-r * 0.5, r * 0.5));
        break;
    }
    painter.restore();
}

// Round gilded teal studs: the arrows and the small buttons without a label.
void drawStud(QPainter &painter, const QRectF &area, Glyph glyph)
{
    // Half a pixel inside the area, so the gold rim is not cut off; the highlight lies up and left
    // of the centre.
    const qreal r = qMin(area.width(), area.height()) / 2 - 0.5;
    const QPointF c = area.center();
    QRadialGradient body(c - QPointF(r * 0.35, r * 0.45), r * 1.4);
    body.setColorAt(0, Color::tealLight.lighter(115));
    body.setColorAt(1, Color::tealDark);
    painter.setBrush(body);
    painter.setPen(QPen(Color::gold, qMax(1.0, r * 0.14)));
    painter.drawEllipse(c, r - 0.4, r - 0.4);
    // The glyph gets a square reaching 62 percent of the radius from the centre each way.
    const QRectF glyphBox(c - QPointF(r * 0.62, r * 0.62), QSizeF(r * 1.24, r * 1.24));
    drawGlyph(painter, glyphBox, glyph, Color::cream);
}

// Window buttons sit on the teal heading as small olive tiles with gilded symbols.
void drawWindowButton(QPainter &painter, const QRectF &area, Glyph glyph)
{
    const QRectF tile = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0, Color::frame.lighter(135));
    body.setColorAt(1, Color::frameDark);
    painter.setBrush(body);
    painter.setPen(QPen(Color::gold, 1));
    painter.drawRoundedRect(tile, 3.5, 3.5);
    // The symbol is inset 22 percent of the tile's width on every side.
    const qreal inset = tile.width() * 0.22;
    drawGlyph(painter, tile.adjusted(inset, inset, -inset, -inset), glyph, Color::goldLight);
}

struct StudGlyph
{
    const char16_t *window;
    const char16_t *control;
    Glyph glyph;
};

// The symbols of the small round buttons, by window and control; any other shows a dot.
constexpr StudGlyph studGlyphs[] = {
    {u"photoPreviewForm", u"Image2", Glyph::SlideShow},
    {u"photoPreviewForm", u"Image9", Glyph::Stop},
    // The photo viewer's design puts "previous" to the left of "next".
    {u"photoPreviewForm", u"Image8", Glyph::Left},
    {u"photoPreviewForm", u"Image7", Glyph::Right},
    {u"searchForm", u"Image2", Glyph::Search},
    // The search window's result pages read right to left: the next page lies to the left.
    {u"searchForm", u"Image9", Glyph::Left},
    {u"searchForm", u"Image10", Glyph::Right},
};

Glyph studGlyph(const WindowLayout &window, const ControlEntry &control)
{
    for (const StudGlyph &stud : studGlyphs) {
        // The first matching pair wins; a control not in the table gets a dot.
        if (window.name == QStringView(stud.window) && control.name == QStringView(stud.control))
            return stud.glyph;
    }
    return Glyph::Dot;
}

// The frame of a missing picture (a book without a cover): a bound cover with a medallion.
void drawCoverFrame(QPainter &painter, const QRectF &area)
{
    QLinearGradient leather(area.topLeft(), area.bottomRight());
    leather.setColorAt(0, Color::tealLight);
    leather.setColorAt(1, Color::tealDark);
    painter.fillRect(area, leather);
    // The margin is 7 percent of the shorter side, at least 3.
    const qreal margin = qMax(3.0, qMin(area.width(), area.height()) * 0.07);
    const QRectF panel = area.adjusted(margin, margin, -margin, -margin);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Color::gold, 1.2));
    painter.drawRect(panel);
    painter.setPen(QPen(Color::goldLight, 0.8));
    painter.drawRect(panel.adjusted(2.5, 2.5, -2.5, -2.5));

    const qreal corner = qMin(panel.width(), panel.height()) * 0.16;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::gold);
    const QPointF corners[] = {panel.topLeft(), panel.topRight(), panel.bottomRight(), panel.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = corners[i];
        // Corners go clockwise from top-left, so x points inwards for 0 and 3 and y for 0 and 1;
        // each gold piece runs along both edges and closes with a curve bowing towards the corner.
        const QPointF towardsX((i == 0 || i == 3) ? corner : -corner, 0);
        const QPointF towardsY(0, i < 2 ? corner : -corner);
        QPainterPath piece(p);
        piece.lineTo(p + towardsX);
        piece.quadTo(p + (towardsX + towardsY) * 0.35, p + towardsY);
        piece.closeSubpath();
        painter.drawPath(piece);
    }
    const qreal radius = qMin(panel.width(), panel.height()) * 0.34;
    // Below a radius of 6 the medallion is left out.
    if (radius > 6)
        drawShamseh(painter, panel.center(), radius);
}

Glyph windowGlyph(ControlRole role)
{
    switch (role) {
    case ControlRole::Minimize:
        return Glyph::Minimize;
    case ControlRole::Maximize:
        return Glyph::Maximize;
    case ControlRole::Home:
        return Glyph::Home;
    default:
        // Every role but the first three maps to the cross; drawOnPiece calls this only for the
        // four window-button roles.
        return Glyph::Exit;
    }
}

void drawOnPiece(QPainter &painter, const WindowLayout &window, const ControlEntry &control)
{
    // The piece's own coordinates: its origin is the control's top-left.
    const QRectF area(QPointF(0, 0), QSizeF(control.bounds.size()));
    switch (control.role) {
    case ControlRole::Button:
        // A stud needs a small button that is also narrower than 60; a wide button without a label
        // gets a plate with no text.
        if (isSmallButton(control) && control.bounds.width() < 60)
            drawStud(painter, area, studGlyph(window, control));
        else
            drawLabelPlate(painter, plateArea(window, control), control.label);
        break;
    case ControlRole::ArrowPrevious:
        drawStud(painter, area, Glyph::Up);
        break;
    case ControlRole::ArrowNext:
        drawStud(painter, area, Glyph::Down);
        break;
    case ControlRole::Minimize:
    case ControlRole::Maximize:
    case ControlRole::Home:
    case ControlRole::Exit:
        drawWindowButton(painter, area, windowGlyph(control.role));
        break;
    case ControlRole::Picture:
        drawCoverFrame(painter, area);
        break;
    case ControlRole::Background:
    // Nothing is drawn for these here: hasPicture already turns Other away, and draw handles
    // Background before reaching this.
    case ControlRole::Other:
        break;
    }
}

} // namespace

bool DefaultSkinPictures::hasPicture(const ControlEntry &control)
{
    // Only controls with no role go without a picture.
    return control.role != ControlRole::Other;
}

QImage DefaultSkinPictures::draw(const WindowLayout &window, const ControlEntry &control, qreal scale)
{
    // Scales below 1 are raised to 1, so the image is never coarser than the layout.
    scale = std::max<qreal>(scale, 1);
    // An empty image means no picture: for controls with no role and for empty bounds.
    if (!hasPicture(control) || control.bounds.isEmpty())
        return {};
    if (control.role == ControlRole::Background) {
        WindowLayout sized = window;
        // The background is drawn at the background control's own size, and every geometry
        // function takes that size as the window's.
        sized.size = control.bounds.size();
        return backgroundPicture(sized, scale);
    }
    QImage piece = backgroundPiece(window, control, scale);
    QPainter painter(&piece);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawOnPiece(painter, window, control);
    // Locals are destroyed only after the return value is built, so the painter is ended here to
    // finish the image before it leaves.
    painter.end();
    return piece;
}
