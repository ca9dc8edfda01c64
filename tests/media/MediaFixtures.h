#pragma once

#include <QByteArray>

// Small real media files made inside a test, for the media engine to play.
namespace MediaFixtures {

// A steady tone, mono 16-bit WAVE at 8000 samples a second.
QByteArray toneWave(int seconds);
// A silent Motion-JPEG AVI of 160 x 120 frames at 5 a second, each second another colour.
QByteArray colorFilm(int seconds);

} // namespace MediaFixtures
