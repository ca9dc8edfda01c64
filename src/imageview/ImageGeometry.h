#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include "imageview/ImageViewTypes.h"

// The image view's arithmetic, free of widgets: how large the picture is shown, how far the
// view can scroll, where a picture that fits is placed and which part of the picture a
// rectangle of the client area shows. Sizes are the picture's natural size in pixels.
namespace ImageGeometry {

// Trunc(picture x scale) per axis; the client size in smStretch.
QSize displayedSize(TScaleMode mode, const QSize &picture, const QSize &client, double scale);

// The scale at which the whole picture fits the client area; 0 for an empty picture.
double fitScale(const QSize &picture, const QSize &client);

// Displayed size minus client size per axis: positive along an axis that can scroll,
// (-1, -1) in smStretch, never positive in smResize.
QPoint maxOffset(TScaleMode mode, const QSize &picture, const QSize &client, double scale);

// The offset an alignment asks for, mirrored for right-to-left reading.
QPoint alignedOffset(TImageAlignment alignment, const QPoint &maxOffset, bool rightToLeft);

// A requested offset kept within 0 and the maximum, or replaced by the aligned offset along
// an axis on which the picture fits.
QPoint clampedOffset(const QPoint &requested, const QPoint &maxOffset, const QPoint &aligned);

// A move of more than half the client size along either axis repaints everything; a smaller
// one moves the pixels already shown and paints only the strips it uncovers.
bool scrollRepaintsAll(const QPoint &from, const QPoint &to, const QSize &client);

QPoint viewCenter(const QSize &client, const QPoint &offset);
// The offset that puts the displayed-picture point p at the centre of the client area.
QPoint offsetCentring(const QPoint &p, const QSize &client);

// The new coordinate a scroll request asks for on one axis.
int scrollTarget(ScrollRequest request, int current, int pageStep, int maxOffset, int trackPosition);

// The part of the picture that the client rectangle r shows: r moved by the offset and, in
// smScale, divided by the scale and rounded to whole pixels.
QRect sourceRect(const QRect &r, const QPoint &offset, TScaleMode mode, double scale);
// The same without rounding, in the pixels of a picture held at heldSize: rectangles drawn
// side by side from it join without seams.
QRectF exactSourceRect(const QRect &r, const QPoint &offset, const QSize &displayed, const QSize &heldSize);

// Where the whole displayed picture lies in client coordinates.
QRect destRect(TScaleMode mode, const QSize &picture, const QSize &client, double scale, const QPoint &offset);

// The fraction of the natural size, per axis at most 1, that the display needs in pixels:
// a picture held at a smaller size than this is shown less sharp than it could be.
double requiredDetail(TScaleMode mode, const QSize &picture, const QSize &client, double scale);

} // namespace ImageGeometry
