/*
 * Builds an AVI file in memory. addFrame queues each JPEG frame as a '00dc' chunk and its sound as
 * a '01wb' chunk, counting frames and samples and tracking the largest chunk. finish() then writes
 * the headers from those totals, which are only known at the end. After them come the 'movi' list
 * in the order the chunks were added and one 'idx1' entry for each chunk. finish() is const, so it
 * can be called again after more frames.
 */
#include "demo/AviWriter.h"

#include <algorithm>

namespace {

// AVI flags and index flags from the format's definition.
constexpr quint32 kHasIndex = 0x10;
constexpr quint32 kIsInterleaved = 0x100;
constexpr quint32 kKeyFrame = 0x10;

// RIFF stores numbers little-endian. Only the low 16 bits of value are written.
void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The size field counts the data without the pad byte: 5 bytes of data give 4 + 4 + 5 + 1 = 14
// bytes, with 5 in the size field.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    put32(out, quint32(data.size()));
    out += data;
    if (data.size() % 2)
        out.append('\0'); // chunks start on even offsets
    return out;
}

QByteArray list(const char *type, const QByteArray &content)
{
    return chunk("LIST", QByteArray(type, 4) + content);
}

} // namespace

AviWriter::AviWriter(QSize frameSize, int framesPerSecond, int sampleRate)
    : m_frameSize(frameSize),
      m_framesPerSecond(framesPerSecond),
      m_sampleRate(sampleRate)
{
}

void AviWriter::addFrame(const QByteArray &jpeg, const std::vector<qint16> &sound)
{
    m_chunks.append({QByteArrayLiteral("00dc"), jpeg});
    m_largestChunk = std::max(m_largestChunk, jpeg.size());
    ++m_frames;
    // Sound is kept only with a rate above 0. Each sample goes out as 16-bit two's complement
    // through the quint16 cast.
    if (m_sampleRate > 0 && !sound.empty()) {
        QByteArray pcm;
        for (qint16 sample : sound)
            put16(pcm, quint16(sample));
        m_chunks.append({QByteArrayLiteral("01wb"), pcm});
        m_largestChunk = std::max(m_largestChunk, pcm.size());
        m_samples += qsizetype(sound.size());
    }
}

QByteArray AviWriter::videoStreamList() const
{
    QByteArray header("vidsMJPG", 8);
    put32(header, 0);                          // flags
    put32(header, 0);                          // priority and language
    put32(header, 0);                          // initial frames
    put32(header, 1);                          // scale
    // With a scale of 1, the rate divided by the scale is the frames a second.
    put32(header, quint32(m_framesPerSecond)); // rate: frames a second
    put32(header, 0);                          // start
    put32(header, quint32(m_frames));
    // Suggested buffer size: the largest chunk of either stream, so a player's buffer holds any
    // one chunk.
    put32(header, quint32(m_largestChunk));
    put32(header, 0xffffffff); // quality: the default
    put32(header, 0);          // sample size: frames vary
    // The frame rectangle, as left, top, right and bottom: 0, 0, then the width and height.
    put16(header, 0);
    put16(header, 0);
    put16(header, quint32(m_frameSize.width()));
    put16(header, quint32(m_frameSize.height()));

    QByteArray format;
    put32(format, 40); // size of the bitmap header
    put32(format, quint32(m_frameSize.width()));
    put32(format, quint32(m_frameSize.height()));
    put16(format, 1);  // planes
    put16(format, 24); // bits a pixel
    format += QByteArrayLiteral("MJPG");
    // Image size for 24 bits a pixel: 320 x 240 gives 230400.
    put32(format, quint32(m_frameSize.width() * m_frameSize.height() * 3));
    put32(format, 0);
    put32(format, 0);
    put32(format, 0);
    put32(format, 0);
    return list("strl", chunk("strh", header) + chunk("strf", format));
}

QByteArray AviWriter::soundStreamList() const
{
    const quint32 blockAlign = 2; // 16-bit mono
    QByteArray header("auds", 4);
    put32(header, 0);          // handler
    put32(header, 0);          // flags
    put32(header, 0);          // priority and language
    put32(header, 0);          // initial frames
    // Rate / scale gives samples a second: at 22050 Hz the rate is 44100 and the scale 2.
    put32(header, blockAlign); // scale and rate give samples a second
    put32(header, quint32(m_sampleRate) * blockAlign);
    put32(header, 0);
    put32(header, quint32(m_samples));
    put32(header, quint32(m_largestChunk));
    put32(header, 0xffffffff);
    put32(header, blockAlign);
    put32(header, 0);
    put32(header, 0);

    QByteArray format;
    put16(format, 1); // PCM
    put16(format, 1); // mono
    put32(format, quint32(m_sampleRate));
    put32(format, quint32(m_sampleRate) * blockAlign);
    put16(format, blockAlign);
    put16(format, 16);
    put16(format, 0); // no extra format bytes
    return list("strl", chunk("strh", header) + chunk("strf", format));
}

QByteArray AviWriter::headerList() const
{
    // A writer with a rate whose frames all came with empty sound still lists only the video
    // stream.
    const bool withSound = m_sampleRate > 0 && m_samples > 0;
    QByteArray main;
    // Microseconds a frame: 25 frames a second give 40000.
    put32(main, quint32(1000000 / m_framesPerSecond));
    // Bytes a second at most: the largest chunk once a frame, plus two bytes a sample.
    put32(main, quint32(m_largestChunk * m_framesPerSecond + m_sampleRate * 2));
    put32(main, 0); // padding granularity
    put32(main, kHasIndex | kIsInterleaved);
    put32(main, quint32(m_frames));
    put32(main, 0); // initial frames
    put32(main, withSound ? 2 : 1);
    put32(main, quint32(m_largestChunk));
    put32(main, quint32(m_frameSize.width()));
    put32(main, quint32(m_frameSize.height()));
    main += QByteArray(16, '\0'); // reserved
    QByteArray content = chunk("avih", main) + videoStreamList();
    if (withSound)
        content += soundStreamList();
    return list("hdrl", content);
}

QByteArray AviWriter::finish() const
{
    QByteArray movi;
    QByteArray index;
    for (const Chunk &c : m_chunks) {
        // Index offsets count from the 'movi' type word, which the 4 bytes before the
        // first chunk hold.
        index += c.id;
        put32(index, kKeyFrame);
        // movi.size() before the append is where this chunk's header starts in the list data. The
        // 4 counts the type word. The first chunk is at 4, and a second one after a 1000-byte
        // frame is at 4 + 8 + 1000 = 1012.
        put32(index, quint32(movi.size() + 4));
        // The index length counts the data only, without header or pad byte.
        put32(index, quint32(c.data.size()));
        movi += chunk(c.id.constData(), c.data);
    }
    const QByteArray body = QByteArrayLiteral("AVI ") + headerList() + list("movi", movi) + chunk("idx1", index);
    return chunk("RIFF", body);
}
