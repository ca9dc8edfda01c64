#pragma once

#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>

// Draws the frames of the demo library's short animated films: stars turning about the
// pole star, a garden fountain, a girih pattern being laid out, a word being written, a
// sunrise behind the mountains, and a longer day of a caravan in the desert with a clock.
namespace FilmPainter {

inline constexpr QSize kFrameSize{320, 240};
inline constexpr int kFramesPerSecond = 10;

// Frame index of count (index 0 the first) of recipe's "animation" with caption shown
// along the bottom. Throws DemoError for an unknown animation.
QImage frame(const QJsonObject &recipe, const QString &caption, int index, int count);

} // namespace FilmPainter
