#pragma once

#include <QByteArray>
#include <QString>

// Compressed sounds and films for the demo library, encoded by GStreamer (gst-launch-1.0 of
// Debian's gstreamer1.0-tools) from the WAVE and Motion-JPEG AVI files the generator writes
// itself. Those formats are what libraries carry, and the player must show it plays them.
namespace MediaEncoder {

// Whether the extension (with its dot) names a format encoded here rather than written directly.
bool encodes(const QString &extension);

// A WAVE file's sound as ".ogg" (Vorbis), ".opus" (Opus in Ogg) or ".flac".
QByteArray sound(const QByteArray &wave, const QString &extension);
// A Motion-JPEG AVI film, with or without sound, as ".webm" (VP8 picture, Vorbis sound),
// keyed every two seconds so that it seeks quickly.
QByteArray film(const QByteArray &avi, bool withSound, const QString &extension);

} // namespace MediaEncoder
