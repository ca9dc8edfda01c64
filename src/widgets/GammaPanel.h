#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

// A colour panel: the spectrum above, and below it two swatches, the colour under the pointer
// (or the keyboard marker) beside the colour the panel started with, and the first one's value.
// A click on the spectrum picks its colour; so do Enter and Space at the marker, which the
// arrow keys move (Shift for bigger steps).
class GammaPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GammaPanel(QWidget *parent = nullptr);

    // The colour shown as the current one, and the marker put back on the spectrum's top left.
    void setCurrentColor(const QColor &color);
    QColor currentColor() const { return m_current; }
    // The colour under the pointer or the marker, shown in the left swatch.
    QColor shownColor() const { return m_shown; }
    // Where the spectrum is drawn, in the panel's coordinates.
    QRect spectrumRect() const;
    QPoint marker() const { return m_marker; }

signals:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect swatchRect(int index) const;
    void showColorAt(const QPoint &inSpectrum);
    void moveMarker(int dx, int dy);

    QImage m_spectrum;
    QColor m_current = Qt::white;
    QColor m_shown = Qt::white;
    QPoint m_marker;
};
