#pragma once

#include <vector>

#include <QJsonObject>
#include <QString>

// Synthesises the demo library's sounds: short phrases in Persian modes played by a tar,
// a santur or a ney, and sounds of nature (birds, rain, a stream).
namespace SoundSynth {

inline constexpr int kSampleRate = 22050;

// The pitch of a degree of a mode: degree 1 is the tonic, 8 the octave, 0 the degree
// below the tonic. Modes: "shur", "mahur", "homayun", "segah", "chahargah". Their
// intervals carry the quarter tones (koron) of Persian music.
double degreeFrequency(const QString &mode, double tonic, int degree);

// A recipe with "notes" ("degree:beats" or "r:beats", separated by blanks), "voice",
// "mode", "tonic" (Hz) and "tempo" (beats a minute) gives a phrase; one with "nature"
// ("birds", "rain", "stream"), "seconds" and "seed" gives a sound of nature. Samples are
// mono at kSampleRate, in [-1, 1]. Throws DemoError for what it cannot read.
std::vector<float> render(const QJsonObject &recipe);

// 16-bit samples with the loudest at 80% of full scale.
std::vector<qint16> toPcm16(const std::vector<float> &signal);

} // namespace SoundSynth
