/*
 * Menu items are drawn by the base style with the painter set to the option's layout direction;
 * every other element passes through unchanged.
 */
#include "widgets/RightToLeftMenuStyle.h"

#include <QPainter>
#include <QStyleOption>

void RightToLeftMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    if (element != CE_MenuItem) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Saved so that the direction change ends with this item.
    painter->save();
    painter->setLayoutDirection(option->direction);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
}
