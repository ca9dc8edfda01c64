#include "skin/GammaSpectrum.h"

#include <algorithm>

namespace {

// Position along a run of length cells as 0 to 1, both ends reached.
double fraction(int index, int length)
{
    return length > 1 ? double(index) / (length - 1) : 0.0;
}

QColor greyAt(int y, int height)
{
    const int level = qRound(255 * (1.0 - fraction(y, height)));
    return QColor(level, level, level);
}

QColor shadeAt(int x, int y, int width, int height)
{
    // The hue's last row stops short of 360 so that top and bottom are not the same red.
    const double hue = fraction(y, height) * 359.0 / 360.0;
    const double across = fraction(x, width);
    if (across <= 0.5)
        return QColor::fromHsvF(hue, across * 2.0, 1.0).toRgb();
    return QColor::fromHsvF(hue, 1.0, (1.0 - across) * 2.0).toRgb();
}

} // namespace

namespace GammaSpectrum {

QColor colorAt(const QPoint &point, const QSize &size)
{
    if (size.isEmpty())
        return QColor(Qt::black);
    const int x = std::clamp(point.x(), 0, size.width() - 1);
    const int y = std::clamp(point.y(), 0, size.height() - 1);
    const int shadesWidth = std::max(1, size.width() - greyColumnWidth);
    if (x >= shadesWidth)
        return greyAt(y, size.height());
    return shadeAt(x, y, shadesWidth, size.height());
}

QImage image(const QSize &size)
{
    QImage spectrum(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(spectrum.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = colorAt(QPoint(x, y), size).rgb();
    }
    return spectrum;
}

} // namespace GammaSpectrum
