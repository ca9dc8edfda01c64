/*
 * Shows one picture, either one set directly or one drawn lazily by a source function at the
 * screen's device pixel ratio. picture() caches the drawn image and draws it again when the ratio
 * changes, and it drops the cached hover copy each time. paintEvent paints shownPicture, plus a
 * dotted frame for keyboard focus. The mouse and key handlers turn presses and releases into the
 * pressed, released and clicked signals; keys count only when the control is a button.
 */
#include "widgets/PictureControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool isActivationKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// White laid over the picture's own pixels only, so a transparent corner stays transparent.
QImage lightened(const QImage &picture)
{
    // SourceAtop keeps each pixel's alpha, so the white, about 35% opaque at 90 of 255, blends
    // only where the picture has coverage; it needs an ARGB format to keep that alpha.
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(copy.rect(), QColor(255, 255, 255, 90));
    return copy;
}

} // namespace

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent)
{
    // The control does not paint every pixel (a transparent or unstretched picture), so the parent
    // must show through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QImage PictureControl::picture() const
{
    const qreal scale = devicePixelRatioF();
    // A picture drawn at ratio 1.0 and then shown on a 2.0 screen is drawn again at 2.0. A picture
    // set directly has no m_draw and is never redrawn.
    if (m_draw && (m_picture.isNull() || !qFuzzyCompare(m_drawnScale, scale))) {
        m_picture = m_draw(scale);
        m_drawnScale = scale;
        m_lightened = QImage();
    }
    return m_picture;
}

QSize PictureControl::logicalSize(const QImage &picture)
{
    return picture.deviceIndependentSize().toSize();
}

void PictureControl::setPicture(const QImage &picture)
{
    // Clearing the source makes the set picture final, so picture() will not replace it.
    m_draw = {};
    m_picture = picture;
    m_lightened = QImage();
    // Auto-size uses the logical size: a 200x100 image with device pixel ratio 2 sizes the control
    // to 100x50.
    if (m_autoSize && !m_picture.isNull())
        resize(logicalSize(m_picture));
    update();
}

void PictureControl::setPictureSource(const QSize &size, std::function<QImage(qreal scale)> draw)
{
    m_picture = QImage();
    m_lightened = QImage();
    m_draw = std::move(draw);
    // A null picture with ratio 0 means nothing is drawn until the control first asks for its
    // picture.
    m_drawnScale = 0;
    m_drawSize = size;
    if (m_autoSize && m_draw)
        resize(m_drawSize);
    update();
}

void PictureControl::setAutoSize(bool on)
{
    m_autoSize = on;
    // A source's logical size wins over a stored picture, which may only be that source's drawing.
    // Turning auto-size off leaves the size as it is.
    if (m_autoSize && m_draw)
        resize(m_drawSize);
    else if (m_autoSize && !m_picture.isNull())
        resize(logicalSize(m_picture));
}

void PictureControl::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void PictureControl::setButton(bool on)
{
    m_button = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Tab focus only: a mouse click does not move the focus to a picture button.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void PictureControl::setHoverPicture(bool on)
{
    m_hoverPicture = on;
    update();
}

QImage PictureControl::shownPicture() const
{
    const QImage shown = picture();
    if (!m_hoverPicture || !m_hovered || shown.isNull())
        return shown;
    if (m_lightened.isNull())
        m_lightened = lightened(shown);
    return m_lightened;
}

void PictureControl::click()
{
    emit clicked();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage shown = shownPicture();
    if (!shown.isNull()) {
        // Without stretch the picture sits at its logical size in the top-left corner and the rest
        // is left unpainted; with stretch it fills the control whatever its proportions.
        const QRectF target = m_stretch ? QRectF(rect()) : QRectF(QPointF(0, 0), shown.deviceIndependentSize());
        // A picture not drawn pixel for pixel (a theme's JPEG on a dense screen, a stretched
        // cover) is scaled smoothly rather than in blocks.
        const QSizeF devicePixels = target.size() * devicePixelRatioF();
        // A 50x50 target at ratio 2 needs 100x100 device pixels: a 100x100 picture is drawn one to
        // one, while a 64x64 one is smoothed.
        if (devicePixels.toSize() != shown.size())
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, shown);
    }
    // The 1-pixel inset keeps the dotted line inside the control's edge.
    if (m_button && m_keyboardFocus) {
        painter.setPen(QPen(QColor(255, 236, 170), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button marks the press; only the release decides whether it was a click.
    m_down = true;
    emit pressed();
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasDown = m_down;
    m_down = false;
    emit released();
    // Released is always emitted, but clicked needs a press here, the left button, and the pointer
    // still inside on release.
    if (wasDown && rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton)
        emit clicked();
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click still counts as a press (an arrow steps again).
    m_down = true;
    emit pressed();
    // The release after this still sees m_down and emits clicked, so a double click gives two
    // clicks besides doubleClicked.
    emit doubleClicked();
    event->accept();
}

void PictureControl::keyPressEvent(QKeyEvent *event)
{
    if (!m_button || !isActivationKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Held keys repeat: only the first press emits pressed, and the repeated releases are passed
    // over below, so clicked comes once when the key is let go.
    if (!event->isAutoRepeat())
        emit pressed();
    event->accept();
}

void PictureControl::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_button || !isActivationKey(event) || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    emit released();
    emit clicked();
    event->accept();
}

void PictureControl::focusInEvent(QFocusEvent *event)
{
    // The focus frame is for people moving with the keyboard, not for the focus a window
    // hands its first button when it is shown.
    const Qt::FocusReason reason = event->reason();
    // Mouse, window activation and other reasons leave the frame hidden.
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void PictureControl::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
    update();
}

void PictureControl::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // Only a hover picture changes what is painted, so other controls skip the repaint.
    if (m_hoverPicture)
        update();
    QWidget::enterEvent(event);
}

void PictureControl::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (m_hoverPicture)
        update();
    QWidget::leaveEvent(event);
}
