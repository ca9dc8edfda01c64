/*
 * Builds real media files in memory for the player tests. toneWave renders a sine tone into 16-bit
 * samples and hands them to WavWriter. colorFilm draws solid-colour frames, encodes each one as
 * JPEG and feeds it to AviWriter, whose finish returns the whole file.
 */
#include "media/MediaFixtures.h"

#include <cmath>
#include <numbers>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include "demo/AviWriter.h"
#include "demo/WavWriter.h"

namespace MediaFixtures {

QByteArray toneWave(int seconds)
{
    constexpr int rate = 8000;
    // One sample per tick, so 70 seconds is 560 000 samples.
    std::vector<qint16> samples(size_t(rate) * size_t(seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16(8000 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / rate));
    return WavWriter::wave(samples, rate);
}

QByteArray colorFilm(int seconds)
{
    constexpr int perSecond = 5;
    const QSize size(160, 120);
    AviWriter avi(size, perSecond, 0);
    for (int frame = 0; frame < seconds * perSecond; ++frame) {
        QImage image(size, QImage::Format_RGB32);
        // frame / perSecond is whole seconds, so all five frames of a second share a hue; frame 12
        // is second 2, giving hue 74.
        image.fill(QColor::fromHsv((frame / perSecond) * 37 % 360, 160, 220));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 70);
        avi.addFrame(jpeg, {});
    }
    return avi.finish();
}

} // namespace MediaFixtures
