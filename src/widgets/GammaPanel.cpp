/*
 * Draws a colour spectrum image from GammaSpectrum, cached in m_spectrum at the size of
 * spectrumRect and rebuilt when that size changes. Pointer moves, leaving and marker moves all go
 * through showColorAt, which sets m_shown from a point in spectrum coordinates; a left click or
 * Enter, Return or Space then emits colorChanged with m_shown. m_marker is kept in spectrum
 * coordinates and clamped into it by the arrow keys; m_current changes only through
 * setCurrentColor.
 */
#include "widgets/GammaPanel.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include "skin/GammaSpectrum.h"

namespace {

// Pixel sizes of the layout: the margin around and between parts, the swatch row and the value
// row.
constexpr int margin = 4;
constexpr int swatchHeight = 28;
constexpr int valueHeight = 18;
// Arrow-key steps in spectrum pixels; Shift takes the bigger one.
constexpr int smallStep = 1;
constexpr int bigStep = 8;

QString valueText(const QColor &color)
{
    // Six upper-case hex digits after '#', e.g. "#1A2B3C", with no alpha.
    return color.name(QColor::HexRgb).toUpper();
}

} // namespace

GammaPanel::GammaPanel(QWidget *parent)
    : QWidget(parent)
{
    // Focus by click and by Tab, which the arrow keys and the focus marker need.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, mouseMoveEvent would come only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("رنگ‌ها"));
    setAccessibleDescription(QStringLiteral("رنگي را با کليک يا با کليدهاي جهت و Enter برگزينيد."));
}

void GammaPanel::setCurrentColor(const QColor &color)
{
    m_current = color;
    m_shown = color;
    // A null QPoint is (0, 0), the spectrum's top left.
    m_marker = QPoint();
    update();
}

QRect GammaPanel::spectrumRect() const
{
    // The height left after the top and bottom margins, the swatch and value rows and the margin
    // between: a 200-pixel panel leaves 200 - 8 - 28 - 18 - 4 = 142; never below 1, so the image
    // always has a size.
    const int height = std::max(1, this->height() - 2 * margin - swatchHeight - valueHeight - margin);
    return QRect(margin, margin, std::max(1, width() - 2 * margin), height);
}

QRect GammaPanel::swatchRect(int index) const
{
    const QRect spectrum = spectrumRect();
    // For a spectrum 292 wide, half is 146: swatch 0 starts at left + 146, swatch 1 at left, both
    // 146 wide, one margin below the spectrum.
    const int half = spectrum.width() / 2;
    // Right to left: the shown colour on the right, where reading starts.
    const int left = index == 0 ? spectrum.left() + half : spectrum.left();
    return QRect(left, spectrum.bottom() + 1 + margin, half, swatchHeight);
}

void GammaPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_spectrum = GammaSpectrum::image(spectrumRect().size());
}

void GammaPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect spectrum = spectrumRect();
    // A paint can come before the first resize, or after a size change the cache has not followed.
    if (m_spectrum.size() != spectrum.size())
        m_spectrum = GammaSpectrum::image(spectrum.size());
    painter.drawImage(spectrum.topLeft(), m_spectrum);
    painter.setPen(Qt::black);
    // drawRect covers one pixel more to the right and below, so with the top left moved out by one
    // the frame lies just outside the image.
    painter.drawRect(spectrum.adjusted(-1, -1, 0, 0));
    painter.fillRect(swatchRect(0), m_shown);
    painter.fillRect(swatchRect(1), m_current);
    // Shrunk by one so the outline stays inside its swatch.
    painter.drawRect(swatchRect(0).adjusted(0, 0, -1, -1));
    painter.drawRect(swatchRect(1).adjusted(0, 0, -1, -1));
    // The value row sits directly under the swatches, as wide as the spectrum.
    const QRect value(spectrum.left(), swatchRect(0).bottom() + 1, spectrum.width(), valueHeight);
    painter.setPen(palette().windowText().color());
    // A colour value reads left to right in a right-to-left window too.
    QTextOption centred(Qt::AlignCenter);
    centred.setTextDirection(Qt::LeftToRight);
    painter.drawText(value, valueText(m_shown), centred);
    if (hasFocus()) {
        // The keyboard marker: a ring that shows on light and dark colours alike.
        const QPoint at = spectrum.topLeft() + m_marker;
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(at, 4, 4);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(at, 5, 5);
    }
}

void GammaPanel::showColorAt(const QPoint &inSpectrum)
{
    m_shown = GammaSpectrum::colorAt(inSpectrum, spectrumRect().size());
    update();
}

void GammaPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QRect spectrum = spectrumRect();
    const QPoint at = event->position().toPoint();
    // Off the spectrum, the swatch falls back to the marker's colour.
    showColorAt(spectrum.contains(at) ? at - spectrum.topLeft() : m_marker);
}

void GammaPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    showColorAt(m_marker);
}

void GammaPanel::mousePressEvent(QMouseEvent *event)
{
    const QRect spectrum = spectrumRect();
    const QPoint at = event->position().toPoint();
    // Other buttons and clicks outside the spectrum pick nothing.
    if (event->button() != Qt::LeftButton || !spectrum.contains(at))
        return;
    // The click moves the marker there, so the arrow keys go on from the picked point.
    m_marker = at - spectrum.topLeft();
    showColorAt(m_marker);
    emit colorChanged(m_shown);
}

void GammaPanel::moveMarker(int dx, int dy)
{
    const QSize size = spectrumRect().size();
    // Kept inside the spectrum: for a width of 292, x stays within 0 to 291.
    m_marker =
        QPoint(std::clamp(m_marker.x() + dx, 0, size.width() - 1), std::clamp(m_marker.y() + dy, 0, size.height() - 1));
    showColorAt(m_marker);
}

void GammaPanel::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? bigStep : smallStep;
    switch (event->key()) {
    case Qt::Key_Left:
        moveMarker(-step, 0);
        break;
    case Qt::Key_Right:
        moveMarker(step, 0);
        break;
    case Qt::Key_Up:
        moveMarker(0, -step);
        break;
    case Qt::Key_Down:
        moveMarker(0, step);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The pointer may have changed m_shown since the marker last moved, so the marker's colour
        // is read again before it is picked.
        showColorAt(m_marker);
        emit colorChanged(m_shown);
        break;
    default:
        // Keys the panel does not use go to the base class, so they can still reach the parent.
        QWidget::keyPressEvent(event);
    }
}
