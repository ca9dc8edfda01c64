/*
 * Finds where each of the eight resize handles sits on a control's bounds, which cursor it shows,
 * and what rectangle a drag of it gives. The three functions share only the handle numbering.
 * resized learns which sides a handle moves from edgesOf, so a number outside 0 to 7 moves no side
 * and gives the bounds back unchanged.
 */
#include "skin/DesignerHandles.h"

#include <algorithm>

namespace DesignerHandles {

namespace {

struct Edges
{
    bool left;
    bool top;
    bool right;
    bool bottom;
};

// A corner handle moves its two sides and a side handle moves one. Any other number moves none.
Edges edgesOf(int handle)
{
    switch (handle) {
    case 0:
        return {true, true, false, false};
    case 1:
        return {false, true, false, false};
    case 2:
        return {false, true, true, false};
    case 3:
        return {false, false, true, false};
    case 4:
        return {false, false, true, true};
    case 5:
        return {false, false, false, true};
    case 6:
        return {true, false, false, true};
    case 7:
        return {true, false, false, false};
    default:
        return {false, false, false, false};
    }
}

} // namespace

QPoint place(int handle, const QRect &bounds)
{
    const int left = bounds.x();
    const int top = bounds.y();
    // Two pixels left of and above the middle, so the 5-pixel handle is centred there. For bounds
    // (0, 0, 100, 40), centreX is 48 and centreY is 18, and the handle covers 48 to 52 across.
    const int centreX = left + bounds.width() / 2 - 2;
    const int centreY = top + bounds.height() / 2 - 2;
    // Pulled in by side so the handle stays inside the bounds. A width of 100 at left 0 puts it at
    // 95.
    const int right = left + bounds.width() - side;
    const int bottom = top + bounds.height() - side;
    switch (handle) {
    case 0:
        return {left, top};
    case 1:
        return {centreX, top};
    case 2:
        return {right, top};
    case 3:
        return {right, centreY};
    case 4:
        return {right, bottom};
    case 5:
        return {centreX, bottom};
    case 6:
        return {left, bottom};
    // Handle 7 and any unknown number land on the left middle.
    default:
        return {left, centreY};
    }
}

Qt::CursorShape cursor(int handle)
{
    switch (handle) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    // Handles 3 and 7, and any unknown number.
    default:
        return Qt::SizeHorCursor;
    }
}

QRect resized(const QRect &bounds, int handle, const QPoint &point)
{
    const Edges edges = edgesOf(handle);
    // Right and bottom as exclusive edges, so width = right - left.
    int left = bounds.x();
    int top = bounds.y();
    int right = bounds.x() + bounds.width();
    int bottom = bounds.y() + bounds.height();
    // Each moved edge is clamped against the opposite one. For bounds (10, 10, 50, 50), with
    // handle 0 dragged to (100, 5), left becomes min(100, 59) = 59 and top becomes 5, which gives
    // QRect(59, 5, 1, 55).
    if (edges.left)
        left = std::min(point.x(), right - 1);
    if (edges.right)
        right = std::max(point.x(), left + 1);
    if (edges.top)
        top = std::min(point.y(), bottom - 1);
    if (edges.bottom)
        bottom = std::max(point.y(), top + 1);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace DesignerHandles
