#pragma once

#include <QImage>

struct ControlEntry;
struct WindowLayout;

// Draws the default skin: the default picture of every picture control, made from the window's
// layout table alone, so a library without a theme folder still looks finished. Small pictures
// (buttons, arrows, window buttons) are JPEGs in a skin and cannot be transparent, so each one
// is painted over its own piece of the window's background to sit seamlessly on it.
// Painting text needs a QGuiApplication.
class DefaultSkinPictures
{
public:
    // The picture of one picture control at exactly control.bounds.size() in logical pixels,
    // drawn at the given device pixel ratio (a scale of 2 has twice the pixels each way); a
    // null image for controls that take no picture (lists, labels, panels).
    static QImage draw(const WindowLayout &window, const ControlEntry &control, qreal scale = 1);

    // True for the roles that carry a default picture.
    static bool hasPicture(const ControlEntry &control);
};
