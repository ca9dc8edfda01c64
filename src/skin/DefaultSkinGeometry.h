#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QRectF>

struct ControlEntry;
struct WindowLayout;

// Where the parts of a default-skin background go, worked out from a window's layout table
// alone: the frame, the heading panel, the page, the column behind the picture buttons and
// the mounts around lists. DefaultSkinPictures paints into these areas.
namespace DefaultSkinGeometry {

// The frame band around the page, the deepest the heading panel goes (the window layouts
// keep their window buttons above it and most lists and titles below it), the least depth
// it keeps when a control is designed higher up, and the olive mount around a list, narrow
// enough for the arrows between two lists.
constexpr qreal FrameWidth = 9;
constexpr qreal HeadingBottom = 94;
constexpr qreal LeastHeadingBottom = 40;
constexpr qreal MountWidth = 5;

// A control's bounds in window coordinates, through the panels holding it.
QRect absoluteBounds(const WindowLayout &window, const ControlEntry &control);

// Lists, text boxes, panels, tree views and views of pictures, pages and films get an
// embedded frame (a mount) on the background; labels and buttons do not.
bool isInset(const ControlEntry &control);
// True when a panel holding the control already has a mount.
bool insideInset(const WindowLayout &window, const ControlEntry &control);
bool isWindowButton(const ControlEntry &control);

// The heading's lower edge: it gives way to a control designed higher up (the tree editor's
// tree), so that no caption is hidden under it.
qreal headingBottom(const WindowLayout &window);
QRectF headingPanel(const WindowLayout &window);
// The parchment page inside the frame, below the heading.
QRectF pageRect(const WindowLayout &window);

struct Column
{
    QRectF area;  // from its ornamental border to the frame
    qreal border; // width of the border band at its left
};

// The column behind the picture buttons reaches from just left of the leftmost wide button
// in the right part of the window to the frame. Where a list comes close to the buttons,
// the column gives way to the list's mount and its border band narrows.
Column columnGeometry(const WindowLayout &window);
// The page left of the column.
QRectF contentRect(const WindowLayout &window);
// The vertical stretches of the area that no visible control covers, top to bottom, as
// (top, bottom) pairs.
QList<QPair<qreal, qreal>> columnGaps(const WindowLayout &window, const QRectF &area);
// The union of the visible labels, edits and other plain controls centred in the area.
QRectF plainControlsIn(const WindowLayout &window, const QRectF &area);

// A button drawn as a round stud rather than a labelled plate.
bool isSmallButton(const ControlEntry &control);
// Where a button's plate goes inside its picture: the menu buttons reach the window's edge,
// and their plates stop at the frame, as the column does.
QRectF plateArea(const WindowLayout &window, const ControlEntry &control);

} // namespace DefaultSkinGeometry
