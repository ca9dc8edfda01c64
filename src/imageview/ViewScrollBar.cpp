/*
 * Records where the thumb was last painted and drops a value change that leaves the thumb on that
 * same rectangle, so that change asks for no repaint.
 */
#include "imageview/ViewScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

ViewScrollBar::ViewScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

QRect ViewScrollBar::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ViewScrollBar::sliderChange(SliderChange change)
{
    // A null rectangle means nothing has been painted yet, so every change before the first paint
    // goes through.
    if (change == SliderValueChange && !m_paintedThumb.isNull() && thumbRect() == m_paintedThumb)
        return;
    QScrollBar::sliderChange(change);
}

void ViewScrollBar::paintEvent(QPaintEvent *event)
{
    m_paintedThumb = thumbRect();
    QScrollBar::paintEvent(event);
}
