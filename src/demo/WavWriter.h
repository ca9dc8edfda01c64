#pragma once

#include <vector>

#include <QByteArray>
#include <QtGlobal>

// RIFF WAVE files of 16-bit PCM, the form every player reads.
namespace WavWriter {

QByteArray wave(const std::vector<qint16> &samples, int sampleRate, int channels = 1);

} // namespace WavWriter
