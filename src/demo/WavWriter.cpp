/*
 * Builds a whole WAVE file in memory: a 44-byte little-endian RIFF header with one 16-byte PCM
 * format chunk, then the samples as given. With more than one channel the samples must already be
 * interleaved.
 */
#include "demo/WavWriter.h"

#include <QDataStream>
#include <QIODevice>

namespace WavWriter {

QByteArray wave(const std::vector<qint16> &samples, int sampleRate, int channels)
{
    const quint32 dataBytes = quint32(samples.size() * sizeof(qint16));
    const quint16 blockAlign = quint16(channels * 2);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes. For 22050 Hz mono, blockAlign is 2 and the byte
    // rate is 44100.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(sampleRate) << quint32(sampleRate * blockAlign)
        << blockAlign << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 sample : samples)
        out << sample;
    return bytes;
}

} // namespace WavWriter
