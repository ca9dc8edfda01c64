#pragma once

#include <QImage>

// A picture whose every region looks different, so that a wrong offset or a wrong scale shows.
inline QImage testPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 255) / size.width(), (y * 255) / size.height(), (x / 64 + y / 64) % 2 ? 200 : 40);
    }
    return image;
}

inline QImage plainPicture(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}
