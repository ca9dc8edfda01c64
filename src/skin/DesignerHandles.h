#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

// Where the skin designer's eight resize handles sit on a control and what dragging one does,
// without widgets. Handles are numbered clockwise from the top-left corner: 0 top-left,
// 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
namespace DesignerHandles {

inline constexpr int count = 8;
inline constexpr int side = 5;

// The handle's top-left corner, in the coordinates the bounds are given in; the handle lies
// inside the bounds.
QPoint place(int handle, const QRect &bounds);
Qt::CursorShape cursor(int handle);

// The bounds after the handle's edges were dragged to point (same coordinates). An edge carried
// across the opposite one stops one pixel from it, so the size never drops below 1 x 1.
QRect resized(const QRect &bounds, int handle, const QPoint &point);

} // namespace DesignerHandles
