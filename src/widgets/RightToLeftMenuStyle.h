#pragma once

#include <QProxyStyle>

// Draws a right-to-left menu's items right to left. The styles draw an item's text with the
// painter's direction, which is the application's (left to right) rather than the menu's:
// Persian items would sit on the left with their trailing dots on the wrong side.
class RightToLeftMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};
