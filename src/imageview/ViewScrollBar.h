#pragma once

#include <QRect>
#include <QScrollBar>

// The image view's scroll bar. Panning moves the view a few pixels at a time, which along a
// large picture moves the thumb by less than a pixel; a plain bar repaints itself at every
// change of value, and that repaint costs more than the pan step itself. This one repaints
// only when its thumb really moved.
class ViewScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    ViewScrollBar(Qt::Orientation orientation, QWidget *parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect thumbRect() const;

    QRect m_paintedThumb;
};
