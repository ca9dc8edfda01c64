#pragma once

#include <QImage>
#include <QJsonObject>

// Draws the demo library's photos from their recipes: landscapes (mountains, desert, sea,
// a night sky over a mosque), geometric tile work, rosettes and calligraphy.
namespace PhotoPainter {

// recipe: "drawing", "width", "height", "seed" and the drawing's own keys ("palette",
// "snow", "palms", "text", "dark", "dome"). Throws DemoError for an unknown drawing.
QImage paint(const QJsonObject &recipe);

} // namespace PhotoPainter
