#pragma once

#include <vector>

#include <QByteArray>
#include <QList>
#include <QSize>

// AVI files of Motion-JPEG frames with an optional 16-bit mono PCM sound track, laid out
// as players expect: a header list, one interleaved 'movi' list and an 'idx1' index.
class AviWriter
{
public:
    // sampleRate 0 writes a film without sound.
    AviWriter(QSize frameSize, int framesPerSecond, int sampleRate);

    // A JPEG frame and the sound that plays while it shows (empty without sound).
    void addFrame(const QByteArray &jpeg, const std::vector<qint16> &sound);
    QByteArray finish() const;

private:
    struct Chunk
    {
        QByteArray id;
        QByteArray data;
    };

    QByteArray headerList() const;
    QByteArray videoStreamList() const;
    QByteArray soundStreamList() const;

    QSize m_frameSize;
    int m_framesPerSecond;
    int m_sampleRate;
    QList<Chunk> m_chunks;
    int m_frames = 0;
    qsizetype m_samples = 0;
    qsizetype m_largestChunk = 0;
};
