#pragma once

#include <QByteArray>

class QImage;

// GIF files (GIF89a, one LZW-compressed frame), which Qt reads but does not write.
namespace GifWriter {

// Pictures of more than 256 colours are reduced to a palette first (see indexed).
QByteArray gif(const QImage &image);

// The picture with a palette of at most 256 colours: its own colours when it has no more,
// otherwise colours chosen by median cut, so that gradients keep their shades.
QImage indexed(const QImage &image);

} // namespace GifWriter
