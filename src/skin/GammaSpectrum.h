#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// The colours of the colour window's panel. Hue runs from top to bottom; across, each row goes
// from white on the left through the full colour to black on the right, so every hue comes in
// light and dark shades. A narrow column at the right edge holds the greys, white at the top.
namespace GammaSpectrum {

// Width of the grey column at the right edge.
constexpr int greyColumnWidth = 12;

// The colour at point in a spectrum of the given size; points outside are taken at the
// nearest edge.
QColor colorAt(const QPoint &point, const QSize &size);
// The whole spectrum, one colour per pixel.
QImage image(const QSize &size);

} // namespace GammaSpectrum
