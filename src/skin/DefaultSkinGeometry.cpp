/*
 * Derives every region of a default-skin background from the layout table's rectangles alone.
 * absoluteBounds turns parent-relative bounds into window coordinates and the other functions
 * build on it: headingBottom splits heading from page, pageRect and columnGeometry divide the page
 * into content and the button column, and columnGaps and plainControlsIn find the free or
 * text-filled stretches that ornaments use. Parent chains are cut after MostNesting steps, so a
 * table with a loop still returns.
 */
#include "skin/DefaultSkinGeometry.h"

#include <algorithm>

#include <QStringList>

#include "skin/WindowLayout.h"

namespace DefaultSkinGeometry {

namespace {

// Parent chains come from the skin's tables; a loop in them must not hang the drawing.
constexpr int MostNesting = 16;

// The rightmost edge of the mounts of the insets that begin left of limit.
qreal insetMountRight(const WindowLayout &window, qreal limit)
{
    // Starts at 0, so with no inset left of the limit columnGeometry places the column by the
    // buttons alone.
    qreal right = 0;
    for (const ControlEntry &control : window.controls) {
        const QRect bounds = absoluteBounds(window, control);
        // right() + 1 is the exclusive edge and the mount adds MountWidth; a list from 100 to 399
        // gives 400 + 5 = 405.
        if (isInset(control) && bounds.left() < limit)
            right = qMax(right, bounds.right() + 1 + MountWidth);
    }
    return right;
}

} // namespace

QRect absoluteBounds(const WindowLayout &window, const ControlEntry &control)
{
    QRect bounds = control.bounds;
    QString parentName = control.parent;
    // Each step adds one parent's offset; a parent name the table does not hold ends the walk
    // early.
    for (int depth = 0; !parentName.isEmpty() && depth < MostNesting; ++depth) {
        const ControlEntry *parent = window.control(parentName);
        if (!parent)
            break;
        bounds.translate(parent->bounds.topLeft());
        parentName = parent->parent;
    }
    return bounds;
}

bool isInset(const ControlEntry &control)
{
    // Hidden controls and controls with any role never get a mount; kinds are matched by
    // substring, ignoring case, so any kind name containing one of these words counts.
    if (!control.visible || control.role != ControlRole::Other)
        return false;
    static const QStringList insetKinds = {QStringLiteral("ListBox"),     QStringLiteral("Memo"),
                                           QStringLiteral("Panel"),       QStringLiteral("WebBrowser"),
                                           QStringLiteral("FCImage"),     QStringLiteral("TreeView"),
                                           QStringLiteral("MediaPlayer"), QStringLiteral("Edit")};
    for (const QString &kind : insetKinds) {
        if (control.kind.contains(kind, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool insideInset(const WindowLayout &window, const ControlEntry &control)
{
    // Only the ancestors are tested, not the control itself, and the walk also stops after
    // MostNesting steps.
    const ControlEntry *parent = window.control(control.parent);
    for (int depth = 0; parent && depth < MostNesting; ++depth) {
        if (isInset(*parent))
            return true;
        parent = window.control(parent->parent);
    }
    return false;
}

bool isWindowButton(const ControlEntry &control)
{
    return control.role == ControlRole::Minimize || control.role == ControlRole::Maximize
        || control.role == ControlRole::Home || control.role == ControlRole::Exit;
}

qreal headingBottom(const WindowLayout &window)
{
    // Starts at HeadingBottom and moves up to 7 pixels above the highest visible, non-empty
    // control that is neither background nor window button, but never above LeastHeadingBottom: a
    // tree at top 60 gives 53, one at top 30 gives 23, raised to 40.
    qreal bottom = HeadingBottom;
    for (const ControlEntry &control : window.controls) {
        const QRect bounds = absoluteBounds(window, control);
        if (control.visible && control.role != ControlRole::Background && !isWindowButton(control)
            && !bounds.isEmpty()) {
            bottom = qMin(bottom, bounds.top() - 7.0);
        }
    }
    return qMax(bottom, LeastHeadingBottom);
}

QRectF headingPanel(const WindowLayout &window)
{
    // The panel ends 3 pixels above headingBottom; an 800-wide window with bottom 94 gives the
    // rectangle 9, 9, 782 by 82.
    return QRectF(FrameWidth, FrameWidth, window.size.width() - 2 * FrameWidth, headingBottom(window) - FrameWidth - 3);
}

QRectF pageRect(const WindowLayout &window)
{
    const qreal top = headingBottom(window);
    // The page starts at headingBottom itself, so the 3 pixels under the heading panel show the
    // frame, and the page stops FrameWidth above the window's bottom.
    return QRectF(FrameWidth, top, window.size.width() - 2 * FrameWidth, window.size.height() - top - FrameWidth);
}

Column columnGeometry(const WindowLayout &window)
{
    const QSizeF size = window.size;
    // The column's default left edge is 169 pixels from the window's right; a visible button at
    // least 60 wide whose left lies in the right 35 percent pulls it further left.
    qreal buttons = size.width() - 169;
    for (const ControlEntry &control : window.controls) {
        const QRect bounds = absoluteBounds(window, control);
        if (control.visible && control.role == ControlRole::Button && bounds.width() >= 60
            && bounds.left() > size.width() * 0.65) {
            buttons = qMin(buttons, qreal(bounds.left()));
        }
    }
    // The column starts 9 pixels left of the buttons unless an inset's mount ends closer; then it
    // starts 2 past the mount, at most 1 left of the buttons. Buttons at 631 with a mount edge at
    // 625 give max(622, min(627, 630)) = 627.
    const qreal left = qMax(buttons - 9, qMin(insetMountRight(window, buttons) + 2, buttons - 1));
    const QRectF page = pageRect(window);
    // The border band is what is left between column and buttons less 2, kept within 0 to 7: the
    // example above gives 631 - 627 - 2 = 2.
    return {QRectF(left, page.top(), page.right() - left, page.height()), qBound(0.0, buttons - left - 2, 7.0)};
}

QRectF contentRect(const WindowLayout &window)
{
    const QRectF page = pageRect(window);
    // Ends where the column begins, so content and column share one edge.
    return QRectF(page.left(), page.top(), columnGeometry(window).area.left() - page.left(), page.height());
}

QList<QPair<qreal, qreal>> columnGaps(const WindowLayout &window, const QRectF &area)
{
    QList<QPair<qreal, qreal>> covered;
    for (const ControlEntry &control : window.controls) {
        const QRectF bounds = absoluteBounds(window, control);
        if (control.visible && control.role != ControlRole::Background && bounds.intersects(area))
            covered.append({bounds.top(), bounds.bottom()});
    }
    // Sorted by top, the spans are swept once, and a gap opens wherever the next span starts below
    // all covered so far: area 100 to 400 with spans 150–200 and 180–250 gives gaps 100–150 and
    // 250–400.
    std::sort(covered.begin(), covered.end());
    QList<QPair<qreal, qreal>> gaps;
    qreal top = area.top();
    for (const auto &[from, to] : covered) {
        if (from > top)
            gaps.append({top, from});
        top = qMax(top, to);
    }
    if (area.bottom() > top)
        gaps.append({top, area.bottom()});
    return gaps;
}

QRectF plainControlsIn(const WindowLayout &window, const QRectF &area)
{
    QRectF united;
    for (const ControlEntry &control : window.controls) {
        const QRectF bounds = absoluteBounds(window, control);
        // A control belongs to the area when its centre does, so one straddling the edge counts;
        // with none, the result is an empty rectangle.
        if (control.visible && control.role == ControlRole::Other && area.contains(bounds.center()))
            united |= bounds;
    }
    return united;
}

bool isSmallButton(const ControlEntry &control)
{
    // Any one of no label, under 18 high or under 40 wide makes the button small.
    return control.label.isEmpty() || control.bounds.height() < 18 || control.bounds.width() < 40;
}

QRectF plateArea(const WindowLayout &window, const ControlEntry &control)
{
    const QRectF whole(QPointF(0, 0), QSizeF(control.bounds.size()));
    const QRectF absolute = absoluteBounds(window, control);
    const QRectF page = pageRect(window).adjusted(3, 0, -5, 0);
    // The absolute span is clipped to the page, narrowed by 3 on the left and 5 on the right, then
    // moved into the control's own coordinates.
    const qreal left = qMax(absolute.left(), page.left()) - absolute.left();
    const qreal right = qMin(absolute.right(), page.right()) - absolute.left();
    // When clipping would leave under 60 percent of the width, the whole picture is used, so a
    // button that lies mostly off the page keeps a full plate.
    if (right - left < whole.width() * 0.6)
        return whole;
    return QRectF(left, 0, right - left, whole.height());
}

} // namespace DefaultSkinGeometry
