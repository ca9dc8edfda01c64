/*
 * Tests AviWriter by writing small films and reading them back through readRiff. Frames are real
 * JPEGs made by jpegFrame, or raw bytes where only the chunk layout matters, and sound is passed
 * as 16-bit samples for each frame. The tests check the avih main header, the strh and strf stream
 * headers, and the count of 00dc video and 01wb sound chunks in movi. They also check that the
 * idx1 offsets and sizes point at each chunk, and that odd-sized chunks keep the next chunk on an
 * even offset.
 */
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTest>

#include "demo/AviWriter.h"
#include "demo/RiffReader.h"

namespace {

// Encodes a single-colour image of the given size as JPEG bytes in memory, for use as one
// motion-JPEG frame.
QByteArray jpegFrame(QSize size, QRgb color, int quality = 80)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

} // namespace

class TestAviWriter : public QObject
{
    Q_OBJECT

private slots:
    void headersDescribeFramesAndSound_data();
    void headersDescribeFramesAndSound();
    void indexPointsAtEveryChunk();
    void oddSizedFramesKeepChunksAligned();
};

void TestAviWriter::headersDescribeFramesAndSound_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("samplesPerFrame");
    // A sample rate of 0 gives a file with only the video stream, as the stream count check below
    // expects.
    QTest::newRow("silent film") << 4 << 0 << 0;
    // At 10 frames a second, 2205 samples a frame is a tenth of 22050, so each sound chunk lasts
    // as long as its frame.
    QTest::newRow("film with sound") << 5 << 22050 << 2205;
    QTest::newRow("one frame") << 1 << 8000 << 800;
}

void TestAviWriter::headersDescribeFramesAndSound()
{
    QFETCH(int, frames);
    QFETCH(int, sampleRate);
    QFETCH(int, samplesPerFrame);
    const QSize size(64, 48);
    AviWriter avi(size, 10, sampleRate);
    for (int i = 0; i < frames; ++i)
        avi.addFrame(jpegFrame(size, qRgb(20 * i, 90, 200)), std::vector<qint16>(size_t(samplesPerFrame), qint16(i)));
    const std::optional<RiffChunk> riff = readRiff(avi.finish());
    QVERIFY(riff);
    QCOMPARE(riff->listType, QByteArray("AVI "));
    const RiffChunk *header = riff->child("hdrl");
    QVERIFY(header);
    const RiffChunk *main = header->child("avih");
    QVERIFY(main);
    QCOMPARE(le32(main->data, 0), 100000u); // microseconds a frame at 10 frames a second
    // avih offsets 16, 24, 32 and 36 hold the total frames, stream count, width and height.
    QCOMPARE(le32(main->data, 16), quint32(frames));
    const int streams = sampleRate > 0 ? 2 : 1;
    QCOMPARE(le32(main->data, 24), quint32(streams));
    QCOMPARE(le32(main->data, 32), 64u);
    QCOMPARE(le32(main->data, 36), 48u);
    const QList<const RiffChunk *> streamLists = header->all("strl");
    QCOMPARE(streamLists.size(), streams);

    const RiffChunk *video = streamLists[0]->child("strh");
    // strh starts with the stream type and then the handler, so its first 8 bytes read vidsMJPG;
    // offset 32 holds the length in frames.
    QCOMPARE(video->data.left(8), QByteArray("vidsMJPG"));
    QCOMPARE(le32(video->data, 32), quint32(frames));
    // The compression tag sits 16 bytes into the video strf, after the size, width, height, planes
    // and bit-count fields.
    QCOMPARE(streamLists[0]->child("strf")->data.mid(16, 4), QByteArray("MJPG"));

    const RiffChunk *movi = riff->child("movi");
    QVERIFY(movi);
    QCOMPARE(movi->all("00dc").size(), frames);
    QCOMPARE(movi->all("01wb").size(), sampleRate > 0 ? frames : 0);
    // Decoding the last stored frame shows its JPEG bytes come back out of the container in
    // decodable form.
    QVERIFY(!QImage::fromData(movi->all("00dc").constLast()->data, "JPG").isNull());
    if (sampleRate > 0) {
        const RiffChunk *sound = streamLists[1]->child("strh");
        QCOMPARE(sound->data.left(4), QByteArray("auds"));
        // Rate divided by scale is samples a second, and offset 32 is the length in samples; for
        // example, 5 frames × 2205 = 11025.
        QCOMPARE(le32(sound->data, 24) / le32(sound->data, 20), quint32(sampleRate));
        QCOMPARE(le32(sound->data, 32), quint32(frames * samplesPerFrame));
        const QByteArray format = streamLists[1]->child("strf")->data;
        QCOMPARE(le16(format, 0), quint16(1)); // PCM
        QCOMPARE(le32(format, 4), quint32(sampleRate));
        QCOMPARE(le16(format, 14), quint16(16));
        // Offset 14 of the wave format gives 16 bits, so each sample takes two bytes and 2205
        // samples fill 4410.
        QCOMPARE(movi->all("01wb").constFirst()->data.size(), samplesPerFrame * 2);
    }
}

void TestAviWriter::indexPointsAtEveryChunk()
{
    const QSize size(32, 32);
    // Three frames with sound put video and sound chunks in movi, and each chunk needs its own
    // idx1 entry.
    AviWriter avi(size, 5, 11025);
    for (int i = 0; i < 3; ++i)
        avi.addFrame(jpegFrame(size, qRgb(255, 40 * i, 0)), std::vector<qint16>(2205, 100));
    const QByteArray bytes = avi.finish();
    const std::optional<RiffChunk> riff = readRiff(bytes);
    QVERIFY(riff);
    const RiffChunk *movi = riff->child("movi");
    const RiffChunk *index = riff->child("idx1");
    QVERIFY(movi && index);
    // Each idx1 entry is 16 bytes (id, flags, offset, size), one for each movi child.
    QCOMPARE(index->data.size(), qsizetype(16 * movi->children.size()));
    // Offsets count from the 'movi' list type, 8 bytes after the list's own id.
    const qsizetype moviType = movi->offset + 8;
    for (qsizetype i = 0; i < movi->children.size(); ++i) {
        const RiffChunk &chunk = movi->children[i];
        const QByteArray entry = index->data.mid(16 * i, 16);
        QCOMPARE(entry.left(4), chunk.id);
        QCOMPARE(moviType + le32(entry, 8), chunk.offset);
        // The recorded size excludes the 8-byte chunk header and any pad byte.
        QCOMPARE(qsizetype(le32(entry, 12)), chunk.data.size());
        // Checking the raw bytes at the parsed offset shows that the reader and the index both
        // agree with the file itself.
        QCOMPARE(bytes.mid(chunk.offset, 4), chunk.id);
    }
}

void TestAviWriter::oddSizedFramesKeepChunksAligned()
{
    // There is no sound, and raw bytes are used in place of JPEGs, because only the chunk layout
    // is checked.
    AviWriter avi(QSize(8, 8), 10, 0);
    avi.addFrame(QByteArray(3, 'x'), {});
    avi.addFrame(QByteArray(5, 'y'), {});
    const std::optional<RiffChunk> riff = readRiff(avi.finish());
    QVERIFY(riff);
    const RiffChunk *movi = riff->child("movi");
    QCOMPARE(movi->children.size(), 2);
    QCOMPARE(movi->children[0].data, QByteArray(3, 'x'));
    QCOMPARE(movi->children[1].data, QByteArray(5, 'y'));
    // The 3-byte first chunk needs a pad byte; without it the second chunk would start at an odd
    // offset and readRiff would misread it.
    QCOMPARE(movi->children[1].offset % 2, 0);
}

QTEST_GUILESS_MAIN(TestAviWriter)
#include "TestAviWriter.moc"
