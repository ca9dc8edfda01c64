/*
 * Halves the spare room on each axis, clamped at zero: a 1024×768 screen and an 800×600 window
 * give (112, 84).
 */
#include "widgets/WindowPlacement.h"

#include <algorithm>

QPoint centredPosition(const QSize &screen, const QSize &window)
{
    return {std::max(0, (screen.width() - window.width()) / 2), std::max(0, (screen.height() - window.height()) / 2)};
}
