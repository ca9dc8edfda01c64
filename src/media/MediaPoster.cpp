#include "media/MediaPoster.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextOption>

namespace {

const QColor deep(0x14, 0x2a, 0x36);
const QColor dusk(0x2f, 0x3f, 0x52);
const QColor glow(0x5f, 0x7f, 0x86);
const QColor cream(0xf4, 0xea, 0xd5);
const QColor gold(0xd9, 0xb3, 0x6c);
const QColor amber(0xf0, 0xb8, 0x6a);

// An eight-pointed star of two squares, the commonest figure of the tiles.
QPainterPath star(QPointF centre, qreal radius)
{
    QPainterPath path;
    for (int square = 0; square < 2; ++square) {
        QPolygonF corners;
        for (int i = 0; i < 4; ++i) {
            const qreal angle = (square * 45 + i * 90) * std::numbers::pi / 180;
            corners << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        corners << corners.first();
        path.addPolygon(corners);
    }
    return path;
}

} // namespace

MediaPoster::MediaPoster(QWidget *parent)
    : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void MediaPoster::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    paintTexts(painter);
}

void MediaPoster::paintBackground(QPainter &painter) const
{
    const QRectF area = rect();
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, deep);
    sky.setColorAt(1, dusk);
    painter.fillRect(area, sky);

    const QPointF centre = area.center() - QPointF(0, area.height() * 0.08);
    const qreal reach = std::max(area.width(), area.height()) * 0.6;
    QRadialGradient light(centre, reach);
    light.setColorAt(0, QColor(glow.red(), glow.green(), glow.blue(), 110));
    light.setColorAt(1, Qt::transparent);
    painter.fillRect(area, light);

    // A faint rosette behind the title, and slow waves of sound along the bottom.
    painter.setBrush(Qt::NoBrush);
    const qreal radius = std::min(area.width(), area.height()) * 0.34;
    for (int ring = 0; ring < 3; ++ring) {
        painter.setPen(QPen(QColor(gold.red(), gold.green(), gold.blue(), 34 - ring * 8), 1.2));
        painter.drawPath(star(centre, radius * (1 + ring * 0.32)));
        painter.drawEllipse(centre, radius * (0.72 + ring * 0.32), radius * (0.72 + ring * 0.32));
    }
    for (int wave = 0; wave < 3; ++wave) {
        QPainterPath line;
        const qreal base = area.bottom() - area.height() * (0.12 + wave * 0.045);
        const qreal height = area.height() * (0.025 - wave * 0.005);
        line.moveTo(area.left(), base);
        for (qreal x = area.left(); x <= area.right() + 4; x += 4)
            line.lineTo(x, base + height * std::sin((x / area.width()) * 6 * std::numbers::pi + wave * 1.3));
        painter.setPen(QPen(QColor(cream.red(), cream.green(), cream.blue(), 40 - wave * 10), 1.5));
        painter.drawPath(line);
    }
}

void MediaPoster::paintTexts(QPainter &painter) const
{
    const QRectF area = QRectF(rect()).adjusted(24, 16, -24, -16);
    QTextOption centred(Qt::AlignHCenter | Qt::AlignVCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    centred.setTextDirection(Qt::RightToLeft);

    QFont titleFont = font();
    titleFont.setPixelSize(std::clamp(int(area.height() / 12), 14, 30));
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(cream);
    const qreal titleBottom = m_message.isEmpty() ? area.bottom() : area.center().y();
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleBottom - area.top()), m_title, centred);
    if (m_message.isEmpty())
        return;

    QFont messageFont = font();
    messageFont.setPixelSize(std::clamp(int(area.height() / 18), 12, 20));
    painter.setFont(messageFont);
    painter.setPen(amber);
    const QRectF messageBox(area.left(), area.center().y() + 8, area.width(), area.height() * 0.22);
    QTextOption top = centred;
    top.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    painter.drawText(messageBox, m_message, top);

    if (m_detail.isEmpty())
        return;
    // A file name is Latin letters and digits: a plain sans face reads better than the program's.
    QFont detailFont(QStringLiteral("DejaVu Sans"));
    detailFont.setStyleHint(QFont::SansSerif);
    detailFont.setPixelSize(std::clamp(int(area.height() / 28), 10, 13));
    painter.setFont(detailFont);
    painter.setPen(QColor(cream.red(), cream.green(), cream.blue(), 170));
    QTextOption path(Qt::AlignHCenter | Qt::AlignTop);
    path.setTextDirection(Qt::LeftToRight);
    path.setWrapMode(QTextOption::WrapAnywhere);
    painter.drawText(QRectF(area.left(), messageBox.bottom() + 4, area.width(), area.bottom() - messageBox.bottom()),
                     m_detail, path);
}
