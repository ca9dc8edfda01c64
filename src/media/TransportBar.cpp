/*
 * Builds the player's transport bar as one row of buttons with drawn icons, a seek bar, two time
 * labels and a volume bar, and turns their clicks and drags into the class's own signals. The
 * owner pushes state in through setPlaying, setDuration, setPosition, setSeekable and setPlayable.
 * The bar keeps the duration, the shown position and the playing flag, and redraws its icons and
 * time texts from them. Icons and the style sheet both depend on the layout direction, so
 * changeEvent rebuilds them when it changes. A drag of the position handle updates the elapsed
 * time at once and emits seekRequested, while setPosition leaves the bar alone as long as the
 * handle is held.
 */
#include "media/TransportBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "logic/PlaybackTime.h"
#include "media/SeekSlider.h"

namespace {

// Logical side of every icon, in pixels; the drawing coordinates in glyphPixmap are all in this
// 18-unit square.
constexpr int kIconSide = 18;
// Matches the labels' colour in barStyle; the disabled icons use it again at alpha 80.
const QColor lightColor(0xf4, 0xea, 0xd5);

enum class Glyph { Play, Pause, Stop, Speaker, Muted };

// The speaker body shared by Speaker and Muted: a box from x 2 to 6 joined to a cone that opens
// out to x 10, between y 3 and 15.
void drawSpeaker(QPainter &painter, const QColor &color)
{
    QPainterPath body;
    body.moveTo(2, 7);
    body.lineTo(6, 7);
    body.lineTo(10, 3);
    body.lineTo(10, 15);
    body.lineTo(6, 11);
    body.lineTo(2, 11);
    body.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(body);
}

QPixmap glyphPixmap(Glyph kind, Qt::LayoutDirection direction, const QColor &color)
{
    // Drawn at twice the size and marked with a pixel ratio of 2, so 36 by 36 real pixels show as
    // an 18 by 18 icon that stays sharp on dense screens.
    QPixmap pixmap(kIconSide * 2, kIconSide * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the play triangle is mirrored: translating by 18 and scaling x by -1 maps x to 18 - x,
    // so the tip at x 15 lands at x 3 and points left. The other glyphs are drawn as they are in
    // both directions.
    if (direction == Qt::RightToLeft && kind == Glyph::Play) {
        painter.translate(kIconSide, 0);
        painter.scale(-1, 1);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    switch (kind) {
    case Glyph::Play:
        painter.drawPolygon(QPolygonF{QPointF(5, 3), QPointF(15, 9), QPointF(5, 15)});
        break;
    case Glyph::Pause:
        painter.drawRoundedRect(QRectF(4, 3, 3.5, 12), 1, 1);
        painter.drawRoundedRect(QRectF(10.5, 3, 3.5, 12), 1, 1);
        break;
    case Glyph::Stop:
        painter.drawRoundedRect(QRectF(4, 4, 10, 10), 1.5, 1.5);
        break;
    case Glyph::Speaker:
        drawSpeaker(painter, color);
        painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree: starting at -60 degrees and spanning 120
        // draws the right-facing part of each ellipse, the two sound waves beside the cone.
        painter.drawArc(QRectF(8, 5, 6, 8), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(7, 2, 10, 14), -60 * 16, 120 * 16);
        break;
    case Glyph::Muted:
        drawSpeaker(painter, color);
        // A cross in its own warm colour stands where the waves would be.
        painter.setPen(QPen(QColor(0xe8, 0x8a, 0x6a), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 6), QPointF(17, 12));
        painter.drawLine(QPointF(17, 6), QPointF(12, 12));
        break;
    }
    return pixmap;
}

// The icons are drawn rather than taken from the platform's theme, which may have none, and
// the play triangle points the way time runs along the bar.
QIcon glyph(Glyph kind, Qt::LayoutDirection direction)
{
    // The full-colour pixmap serves the normal mode; the faded one added for Disabled is what a
    // button shows after setPlayable(false).
    QIcon icon(glyphPixmap(kind, direction, lightColor));
    icon.addPixmap(glyphPixmap(kind, direction, QColor(lightColor.red(), lightColor.green(), lightColor.blue(), 80)),
                   QIcon::Disabled);
    return icon;
}

// %1 and %2 are filled in by styleFor with the names of the coloured and the grey part of the bar.
const char *barStyle = R"(
TransportBar { background: rgba(16, 22, 30, 235); border-top: 1px solid #8a6d3b; }
QToolButton { border: none; border-radius: 4px; padding: 3px; }
QToolButton:hover { background: rgba(255, 255, 255, 38); }
QToolButton:pressed, QToolButton:checked { background: rgba(255, 255, 255, 60); }
QLabel { color: #f4ead5; }
QSlider::groove:horizontal { height: 4px; background: rgba(255, 255, 255, 55); border-radius: 2px; }
QSlider::%1:horizontal { background: #d9b36c; border-radius: 2px; }
QSlider::%2:horizontal { background: rgba(255, 255, 255, 55); border-radius: 2px; }
QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 6px; background: #f4ead5; }
QSlider::handle:horizontal:disabled { background: #8c8577; }
)";

// The part of a bar behind its handle, from where the bar starts, is coloured. The style
// sheet engine lays the sub-page out from the left edge even where the bar starts at the
// right, so in right-to-left text the coloured part is the add-page.
QString styleFor(Qt::LayoutDirection direction)
{
    const bool rightToLeft = direction == Qt::RightToLeft;
    // In right-to-left text %1 becomes add-page, drawn gold, and %2 sub-page, drawn grey; left to
    // right it is the other way round.
    return QString::fromLatin1(barStyle).arg(QLatin1String(rightToLeft ? "add-page" : "sub-page"),
                                             QLatin1String(rightToLeft ? "sub-page" : "add-page"));
}

} // namespace

TransportBar::TransportBar(QWidget *parent)
    : QWidget(parent)
{
    // The bar is right to left whatever its parent's direction.
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground);
    // The change of direction just above was skipped by changeEvent, since no button existed yet,
    // so the sheet is set here.
    setStyleSheet(styleFor(layoutDirection()));

    // Each hint serves both as tooltip and as accessible name.
    m_playPause = makeButton(QStringLiteral("playPauseButton"), QStringLiteral("پخش"));
    m_stop = makeButton(QStringLiteral("stopButton"), QStringLiteral("توقف کامل"));
    m_mute = makeButton(QStringLiteral("muteButton"), QStringLiteral("بی‌صدا"));
    // The checked state of this button is the muted state; isMuted and setMuted read and write
    // only it.
    m_mute->setCheckable(true);

    m_position = new SeekSlider(this);
    m_position->setObjectName(QStringLiteral("positionSlider"));
    m_position->setFocusPolicy(Qt::NoFocus);
    // An empty range until setDuration gives the real one.
    m_position->setRange(0, 0);
    m_position->setToolTip(QStringLiteral("جای پخش"));

    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    m_volume->setFocusPolicy(Qt::NoFocus);
    m_volume->setRange(0, 100);
    // The fixed width leaves the rest of the row to the position bar, the only widget added with a
    // stretch.
    m_volume->setFixedWidth(70);
    m_volume->setToolTip(QStringLiteral("بلندی صدا"));

    m_elapsed = new QLabel(this);
    m_elapsed->setObjectName(QStringLiteral("elapsedTime"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("totalTime"));
    // Plain text, so a time text is never read as markup.
    for (QLabel *time : {m_elapsed, m_total}) {
        time->setTextFormat(Qt::PlainText);
        time->setAlignment(Qt::AlignCenter);
    }

    // In a right-to-left row the first widget added stands at the right edge: play, then stop,
    // then the elapsed time at the start of the bar.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(4);
    row->addWidget(m_playPause);
    row->addWidget(m_stop);
    row->addSpacing(4);
    row->addWidget(m_elapsed);
    row->addWidget(m_position, 1);
    row->addWidget(m_total);
    row->addSpacing(8);
    row->addWidget(m_mute);
    row->addWidget(m_volume);

    connect(m_playPause, &QToolButton::clicked, this, &TransportBar::playPauseClicked);
    connect(m_stop, &QToolButton::clicked, this, &TransportBar::stopClicked);
    // toggled fires only when the state really changes, and also when setMuted changes it, so
    // mutedChanged follows changes made from code as well as clicks.
    connect(m_mute, &QToolButton::toggled, this, [this](bool muted) {
        updateIcons();
        emit mutedChanged(muted);
    });
    connect(m_position, &SeekSlider::seekRequested, this, [this](int value) {
        // The elapsed label follows the drag here, because setPosition ignores the player while
        // the handle is down.
        m_shownPosition = value;
        showTimes();
        emit seekRequested(value);
    });
    // setVolume also emits this when it changes the value.
    connect(m_volume, &QSlider::valueChanged, this, &TransportBar::volumeChanged);

    updateIcons();
    showTimes();
}

// Shared setup of the three buttons: no focus, so the player's keys keep working, and no frame
// until the pointer is over it.
QToolButton *TransportBar::makeButton(const QString &name, const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(kIconSide, kIconSide));
    return button;
}

// Each tooltip names what a click will do next: pause while playing, sound while muted.
void TransportBar::updateIcons()
{
    const Qt::LayoutDirection direction = layoutDirection();
    m_playPause->setIcon(glyph(m_playing ? Glyph::Pause : Glyph::Play, direction));
    m_playPause->setToolTip(m_playing ? QStringLiteral("مکث") : QStringLiteral("پخش"));
    m_stop->setIcon(glyph(Glyph::Stop, direction));
    m_mute->setIcon(glyph(m_mute->isChecked() ? Glyph::Muted : Glyph::Speaker, direction));
    m_mute->setToolTip(m_mute->isChecked() ? QStringLiteral("صدا") : QStringLiteral("بی‌صدا"));
}

void TransportBar::changeEvent(QEvent *event)
{
    // The constructor's own change of direction comes before the buttons exist.
    if (event->type() == QEvent::LayoutDirectionChange && m_playPause) {
        setStyleSheet(styleFor(layoutDirection()));
        updateIcons();
    }
    QWidget::changeEvent(event);
}

void TransportBar::setPlaying(bool playing)
{
    // An unchanged state keeps the icons as they are.
    if (m_playing == playing)
        return;
    m_playing = playing;
    updateIcons();
}

void TransportBar::setDuration(qint64 milliseconds)
{
    // QSlider holds an int, so times are clamped into its range: -5 becomes 0, and 3,000,000,000
    // ms becomes 2,147,483,647, about 24.8 days.
    m_duration = std::clamp<qint64>(milliseconds, 0, std::numeric_limits<int>::max());
    // An empty range would put the handle at the left edge whatever the direction.
    m_position->setRange(0, int(std::max<qint64>(1, m_duration)));
    showTimes();
}

void TransportBar::setPosition(qint64 milliseconds)
{
    // A report from the player while the user holds the handle would pull it back from where the
    // user is dragging it.
    if (m_position->isSliderDown())
        return;
    m_shownPosition = std::clamp<qint64>(milliseconds, 0, std::numeric_limits<int>::max());
    m_position->setValue(int(m_shownPosition));
    showTimes();
}

void TransportBar::setSeekable(bool seekable)
{
    m_position->setEnabled(seekable);
}

void TransportBar::setPlayable(bool playable)
{
    m_playPause->setEnabled(playable);
    m_stop->setEnabled(playable);
    // setPlayable(true) does not switch the position bar back on; only setSeekable does.
    if (!playable)
        m_position->setEnabled(false);
}

void TransportBar::setVolume(int volume)
{
    // QSlider keeps the value within 0 to 100.
    m_volume->setValue(volume);
}

int TransportBar::volume() const
{
    return m_volume->value();
}

void TransportBar::setMuted(bool muted)
{
    m_mute->setChecked(muted);
}

bool TransportBar::isMuted() const
{
    return m_mute->isChecked();
}

void TransportBar::showTimes()
{
    // The duration alone decides whether an hours field is shown, for both labels, so the elapsed
    // and total texts keep the same form.
    const bool hours = PlaybackTime::needsHours(m_duration);
    m_elapsed->setText(PlaybackTime::text(m_shownPosition, hours));
    m_total->setText(PlaybackTime::text(m_duration, hours));
}

QString TransportBar::elapsedText() const
{
    // Reads back the text the label shows now.
    return m_elapsed->text();
}

QString TransportBar::totalText() const
{
    return m_total->text();
}
