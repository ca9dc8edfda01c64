#pragma once

#include <QPoint>
#include <QSize>

// Where a window first appears: centred on the screen, the halves rounded down, never
// left of or above the screen's corner.
QPoint centredPosition(const QSize &screen, const QSize &window);
