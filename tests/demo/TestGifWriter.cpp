/*
 * Checks that GifWriter's output decodes back through Qt's own GIF reader. Each image is built
 * from a seeded palette, encoded with GifWriter::gif, checked for the GIF89a header and the ';'
 * trailer, then decoded and compared channel by channel with largestDifference. A second test
 * feeds a gradient with far more than 256 colours through GifWriter::indexed and allows only a
 * bounded shift per pixel.
 */
#include <random>

#include <QImage>
#include <QTest>

#include "demo/GifWriter.h"

namespace {

// A picture whose pixels come from a palette of the given size, in a seeded random order
// (noise defeats LZW, so the code table fills and restarts many times).
QImage paletteNoise(QSize size, int colors, bool runs)
{
    // The fixed seed makes every call with the same arguments build the same picture, so a failing
    // row can be reproduced.
    std::mt19937 engine(42);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // With runs, the index steps once every 7 columns and shifts by one per row: x = 14, y
            // = 3 gives (2 + 3) % colors. Noise takes the engine modulo colors, so one colour
            // always gives index 0.
            const int index = runs ? (x / 7 + y) % colors : int(engine() % quint32(colors));
            // Red equals the index, so distinct indices up to 255 always give distinct colours and
            // the palette has exactly as many entries as colors.
            image.setPixel(x, y, qRgb(index, (index * 7) % 256, 255 - index));
        }
    }
    return image;
}

// Walks a's size, so b must be at least as large; returns the worst absolute red, green or blue
// difference and ignores alpha.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT

private slots:
    void decodesToTheSamePixels_data();
    void decodesToTheSamePixels();
    void manyColorsKeepTheirShades();
};

void TestGifWriter::decodesToTheSamePixels_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("one pixel") << paletteNoise(QSize(1, 1), 1, false);
    QTest::newRow("two colours") << paletteNoise(QSize(10, 7), 2, false);
    // A single colour over 4500 pixels makes one long run of the same code.
    QTest::newRow("one long run") << paletteNoise(QSize(1500, 3), 1, false);
    QTest::newRow("repeating runs") << paletteNoise(QSize(333, 211), 40, true);
    QTest::newRow("noise of 256 colours") << paletteNoise(QSize(301, 203), 256, false);
}

void TestGifWriter::decodesToTheSamePixels()
{
    QFETCH(QImage, image);
    const QByteArray bytes = GifWriter::gif(image);
    QVERIFY(bytes.startsWith("GIF89a"));
    QVERIFY(bytes.endsWith(';'));
    const QImage decoded = QImage::fromData(bytes, "GIF");
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.size(), image.size());
    // At most 256 colours fit the palette exactly, so any difference at all is an encoding error.
    QCOMPARE(largestDifference(decoded.convertToFormat(QImage::Format_RGB32), image), 0);
}

void TestGifWriter::manyColorsKeepTheirShades()
{
    QImage gradient(256, 200, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x, y, (x + y) / 2));
    // 256 × 200 pixels with distinct red and green far exceed 256 colours, so the writer must
    // choose a reduced palette.
    const QImage indexed = GifWriter::indexed(gradient);
    QCOMPARE(indexed.format(), QImage::Format_Indexed8);
    QVERIFY(indexed.colorCount() <= 256);
    const QImage decoded = QImage::fromData(GifWriter::gif(gradient), "GIF");
    QCOMPARE(decoded.size(), gradient.size());
    // 51,200 colours in 256: each pixel may move to a neighbouring shade, never far.
    QVERIFY2(largestDifference(decoded.convertToFormat(QImage::Format_RGB32), gradient) <= 24, "a shade moved too far");
}

QTEST_GUILESS_MAIN(TestGifWriter)
#include "TestGifWriter.moc"
