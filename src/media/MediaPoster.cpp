/*
 * Draws what stands in for an item's picture, in one of two placements chosen with setPlacement.
 * InsteadOfPicture paints a full poster, a gradient with a faint star rosette and sound waves,
 * then the title and, when set, the message and the file detail under it. OverPicture paints only
 * a band along the bottom with the message and detail, leaving the widget transparent elsewhere.
 * The setters store text and schedule a repaint. cover() makes the poster an overlay that follows
 * a given area of a sibling view through an event filter.
 */
#include "media/MediaPoster.h"

#include <cmath>
#include <numbers>

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextOption>

const QString MediaPoster::noItemMessage = QStringLiteral("این مورد در کتابخانه پیدا نشد.");
const QString MediaPoster::noExtensionMessage = QStringLiteral("نوع فایل این مورد در کتابخانه ثبت نشده است و فایل آن "
                                                               "پیدا نمی‌شود.");
const QString MediaPoster::missingFileMessage = QStringLiteral("فایل این مورد پیدا نشد.");

namespace {

const QColor deep(0x14, 0x2a, 0x36);
const QColor dusk(0x2f, 0x3f, 0x52);
const QColor glow(0x5f, 0x7f, 0x86);
const QColor cream(0xf4, 0xea, 0xd5);
const QColor gold(0xd9, 0xb3, 0x6c);
const QColor amber(0xf0, 0xb8, 0x6a);

// The band's own padding above and below its texts.
constexpr qreal bandPadding = 10;

// An eight-pointed star of two squares, the commonest figure of the tiles.
QPainterPath star(QPointF centre, qreal radius)
{
    QPainterPath path;
    // Square 0 has corners at 0, 90, 180 and 270 degrees and square 1 at 45, 135, 225 and 315, so
    // together the eight points form the star.
    for (int square = 0; square < 2; ++square) {
        QPolygonF corners;
        for (int i = 0; i < 4; ++i) {
            const qreal angle = (square * 45 + i * 90) * std::numbers::pi / 180;
            corners << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        // Repeating the first corner closes each square's outline.
        corners << corners.first();
        path.addPolygon(corners);
    }
    return path;
}

// Keeps the colour and replaces only its alpha; faded(gold, 34) is gold at 34 of 255 opacity.
QColor faded(const QColor &color, int alpha)
{
    return QColor(color.red(), color.green(), color.blue(), alpha);
}

// The sizes follow the whole area, so a band over a photo uses the faces a poster of that
// size would.
QFont messageFont(QFont font, const QRectF &area)
{
    // The size tracks the area's height: 360 px tall gives 20, and 180 px gives 10, raised to the
    // floor of 12.
    font.setPixelSize(std::clamp(int(area.height() / 18), 12, 20));
    return font;
}

// A file name is Latin letters and digits: a plain sans face reads better than the program's.
QFont detailFont(const QRectF &area)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // 280 px tall gives 10, and 560 px gives 20, capped at 13.
    font.setPixelSize(std::clamp(int(area.height() / 28), 10, 13));
    return font;
}

QTextOption messageOption()
{
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::RightToLeft);
    return option;
}

QTextOption detailOption()
{
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setTextDirection(Qt::LeftToRight);
    // Wrapping at any character lets a long name with no spaces still break within the width.
    option.setWrapMode(QTextOption::WrapAnywhere);
    return option;
}

} // namespace

MediaPoster::MediaPoster(QWidget *parent)
    : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    // In the default placement, paintBackground fills every pixel, so nothing beneath needs
    // painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MediaPoster::cover(QWidget *view, std::function<QRect()> area)
{
    // Without this, a view covered earlier would keep moving the poster after a second cover().
    if (m_covered)
        m_covered->removeEventFilter(this);
    m_covered = view;
    m_coveredArea = std::move(area);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    view->installEventFilter(this);
    // Fits at once, so the geometry is right before the view sends any Move or Resize.
    fitCovered();
}

void MediaPoster::fitCovered()
{
    // m_covered is a QPointer and becomes null once the view is destroyed; without a parent there
    // are no coordinates to map into.
    if (!m_covered || !parentWidget())
        return;
    const QRect area = m_coveredArea();
    // Maps the area's corner from the view into the shared parent: with the view at (50,30) and an
    // area at (0,0), the poster lands at (50,30).
    setGeometry(QRect(m_covered->mapTo(parentWidget(), area.topLeft()), area.size()));
}

bool MediaPoster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        // Posted when a child of the view, a scroll bar, is shown or hidden.
        case QEvent::LayoutRequest:
            fitCovered();
            break;
        default:
            break;
        }
    }
    // Only watches; the event always goes on to the view.
    return QWidget::eventFilter(watched, event);
}

void MediaPoster::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void MediaPoster::setMessage(const QString &message, const QString &detail)
{
    m_message = message;
    m_detail = detail;
    update();
}

void MediaPoster::setPlacement(Placement placement)
{
    m_placement = placement;
    // The band leaves the picture around it to show.
    setAttribute(Qt::WA_OpaquePaintEvent, placement == Placement::InsteadOfPicture);
    update();
}

void MediaPoster::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band path paints no background, so the picture beneath stays visible above the band.
    if (m_placement == Placement::OverPicture) {
        paintBand(painter);
        return;
    }
    paintBackground(painter);
    paintTexts(painter);
}

QRectF MediaPoster::textArea() const
{
    // A 400x300 poster gives a text area of 352x268 at (24,16).
    return QRectF(rect()).adjusted(24, 16, -24, -16);
}

void MediaPoster::paintBackground(QPainter &painter) const
{
    const QRectF area = rect();
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, deep);
    sky.setColorAt(1, dusk);
    painter.fillRect(area, sky);

    // Raised by 8% of the height, 24 px on a 300 px poster; the rosette shares this centre.
    const QPointF centre = area.center() - QPointF(0, area.height() * 0.08);
    const qreal reach = std::max(area.width(), area.height()) * 0.6;
    QRadialGradient light(centre, reach);
    light.setColorAt(0, faded(glow, 110));
    light.setColorAt(1, Qt::transparent);
    painter.fillRect(area, light);

    // A faint rosette behind the title, and slow waves of sound along the bottom.
    painter.setBrush(Qt::NoBrush);
    const qreal radius = std::min(area.width(), area.height()) * 0.34;
    // Each ring is 0.32 of the radius larger and 8 points of alpha fainter (34, 26, 18); its
    // circle has 0.72, 1.04 and 1.36 of the radius.
    for (int ring = 0; ring < 3; ++ring) {
        painter.setPen(QPen(faded(gold, 34 - ring * 8), 1.2));
        painter.drawPath(star(centre, radius * (1 + ring * 0.32)));
        painter.drawEllipse(centre, radius * (0.72 + ring * 0.32), radius * (0.72 + ring * 0.32));
    }
    for (int wave = 0; wave < 3; ++wave) {
        QPainterPath line;
        // The waves sit 12%, 16.5% and 21% of the height above the bottom, with amplitudes of
        // 2.5%, 2% and 1.5%.
        const qreal base = area.bottom() - area.height() * (0.12 + wave * 0.045);
        const qreal height = area.height() * (0.025 - wave * 0.005);
        line.moveTo(area.left(), base);
        for (qreal x = area.left(); x <= area.right() + 4; x += 4)
            line.lineTo(x, base + height * std::sin((x / area.width()) * 6 * std::numbers::pi + wave * 1.3));
        painter.setPen(QPen(faded(cream, 40 - wave * 10), 1.5));
        painter.drawPath(line);
    }
}

void MediaPoster::paintTexts(QPainter &painter) const
{
    const QRectF area = textArea();
    QTextOption centred(Qt::AlignHCenter | Qt::AlignVCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    centred.setTextDirection(Qt::RightToLeft);

    QFont titleFont = font();
    titleFont.setPixelSize(std::clamp(int(area.height() / 12), 14, 30));
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(cream);
    // With no message, the title is centred in the whole text area; with one, it keeps to the
    // upper half.
    const qreal titleBottom = m_message.isEmpty() ? area.bottom() : area.center().y();
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleBottom - area.top()), m_title, centred);
    if (m_message.isEmpty())
        return;

    painter.setFont(messageFont(font(), area));
    painter.setPen(amber);
    // The message box starts 8 px below the middle and is 22% of the height; the detail takes what
    // is left below it, after a 4 px gap.
    const QRectF messageBox(area.left(), area.center().y() + 8, area.width(), area.height() * 0.22);
    painter.drawText(messageBox, m_message, messageOption());

    if (m_detail.isEmpty())
        return;
    painter.setFont(detailFont(area));
    painter.setPen(faded(cream, 170));
    painter.drawText(QRectF(area.left(), messageBox.bottom() + 4, area.width(), area.bottom() - messageBox.bottom()),
                     m_detail, detailOption());
}

void MediaPoster::paintBand(QPainter &painter) const
{
    // With no message, the band draws nothing and the whole picture shows.
    if (m_message.isEmpty())
        return;
    const QRectF area = textArea();
    const QFont message = messageFont(font(), area);
    const QFont detail = detailFont(area);
    // As tall as its texts need, in the words and faces of the poster.
    const QRectF unbounded(area.left(), 0, area.width(), 1e6);
    const qreal messageHeight =
        QFontMetricsF(message).boundingRect(unbounded, Qt::AlignHCenter | Qt::TextWordWrap, m_message).height();
    const qreal detailHeight = m_detail.isEmpty()
        ? 0
        : QFontMetricsF(detail).boundingRect(unbounded, Qt::AlignHCenter | Qt::TextWrapAnywhere, m_detail).height();
    // For example, 10 + a 40 px message + 4 + a 16 px detail + 10 gives an 80 px band, never
    // taller than the widget.
    const qreal bandHeight = std::min<qreal>(
        bandPadding + messageHeight + (m_detail.isEmpty() ? 0 : 4 + detailHeight) + bandPadding, height());
    const QRectF band(0, height() - bandHeight, width(), bandHeight);
    painter.fillRect(band, faded(deep, 225));
    painter.setPen(QPen(faded(gold, 150), 1));
    // The half-pixel offset puts the 1 px line on a single pixel row instead of blurring it across
    // two.
    painter.drawLine(band.topLeft() + QPointF(0, 0.5), band.topRight() + QPointF(0, 0.5));

    const qreal top = band.top() + bandPadding;
    painter.setFont(message);
    painter.setPen(amber);
    painter.drawText(QRectF(area.left(), top, area.width(), messageHeight), m_message, messageOption());
    if (m_detail.isEmpty())
        return;
    painter.setFont(detail);
    painter.setPen(faded(cream, 170));
    painter.drawText(QRectF(area.left(), top + messageHeight + 4, area.width(), detailHeight), m_detail,
                     detailOption());
}
