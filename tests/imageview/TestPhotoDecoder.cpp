#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "imageview/PhotoDecoder.h"
#include "imageview/TestPictures.h"

// Photo files as they come from a library: good, missing, of an unknown kind, damaged, larger
// than Qt decodes by default, or with a header that claims an enormous size.
class TestPhotoDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failuresAreResults_data();
    void failuresAreResults();
    void viewDecodeSize_data();
    void viewDecodeSize();
    void decodesAtViewSizeThenFull();
    void decodesAPictureAboveQtsLimit();
    void hugeHeaders_data();
    void hugeHeaders();
    void cutShortJpegShowsWhatWasRead_data();
    void cutShortJpegShowsWhatWasRead();
    void fileGoneBeforeTheFullDecodeIsMissing();
    void messagesArePersian();

private:
    QString writeJpeg(const QString &name, const QSize &size, bool progressive = false);
    QString writeFile(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
};

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * (width - 1 - i))) & 0xFF);
}

// The frame header of a JPEG made to claim another size: the data behind it stays that of
// the small picture, as in a damaged file.
QByteArray claimJpegSize(QByteArray jpeg, const QSize &size)
{
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const quint8 marker = quint8(jpeg.at(i + 1));
        if (quint8(jpeg.at(i)) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            putBigEndian(jpeg, i + 5, quint32(size.height()), 2);
            putBigEndian(jpeg, i + 7, quint32(size.width()), 2);
            return jpeg;
        }
    }
    return QByteArray();
}

void putLittleEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

quint32 littleEndianAt(const QByteArray &bytes, qsizetype at, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The length a BMP of that size has; its header made to say so. The file is then extended
// to that length as a sparse file, so a genuinely huge bitmap costs no disk.
qint64 claimBmpSize(QByteArray &bmp, const QSize &size)
{
    const quint32 dataOffset = littleEndianAt(bmp, 10, 4);
    const quint32 bitsPerPixel = littleEndianAt(bmp, 28, 2);
    const qint64 rowBytes = ((qint64(size.width()) * bitsPerPixel + 31) / 32) * 4;
    const qint64 length = dataOffset + rowBytes * size.height();
    putLittleEndian(bmp, 2, quint32(length));
    putLittleEndian(bmp, 18, quint32(size.width()));
    putLittleEndian(bmp, 22, quint32(size.height()));
    putLittleEndian(bmp, 34, quint32(rowBytes * size.height()));
    return length;
}

QByteArray claimPngSize(QByteArray png, const QSize &size)
{
    // Signature (8), chunk length (4), "IHDR", then width and height; the chunk's checksum
    // is made right so that only the size is wrong.
    putBigEndian(png, 16, quint32(size.width()), 4);
    putBigEndian(png, 20, quint32(size.height()), 4);
    putBigEndian(png, 29, crc32(png.mid(12, 17)), 4);
    return png;
}

} // namespace

void TestPhotoDecoder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QImageReader::supportedImageFormats().contains("jpeg"));
}

QString TestPhotoDecoder::writeJpeg(const QString &name, const QSize &size, bool progressive)
{
    const QString path = m_dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(testPicture(size)))
        return QString();
    return path;
}

QString TestPhotoDecoder::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestPhotoDecoder::failuresAreResults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty name: a path that does not exist
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QString() << QByteArray() << int(PhotoStatus::Missing);
    QTest::newRow("unknown kind") << QStringLiteral("photo.xyz") << QByteArray("plain words")
                                  << int(PhotoStatus::NoDecoder);
    QTest::newRow("garbage as jpg") << QStringLiteral("garbage.jpg") << QByteArray(5000, 'x')
                                    << int(PhotoStatus::Undecodable);
    QTest::newRow("jpeg cut after its start")
        << QStringLiteral("cut.jpg") << QByteArray::fromHex("ffd8ffe000104a46494600") << int(PhotoStatus::Undecodable);
    QTest::newRow("empty jpg") << QStringLiteral("empty.jpg") << QByteArray() << int(PhotoStatus::Undecodable);
}

void TestPhotoDecoder::failuresAreResults()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    const QString path = name.isEmpty() ? m_dir.filePath(QStringLiteral("none.jpg")) : writeFile(name, bytes);
    QVERIFY(!path.isEmpty());
    PhotoDecoder decoder(path);
    QCOMPARE(int(decoder.status()), expected);
    const DecodedPhoto photo = decoder.decodeForView(QSize(603, 409));
    QCOMPARE(int(photo.status), expected);
    QVERIFY(photo.image.isNull());
    QCOMPARE(int(decoder.decodeFull().status), expected);
}

void TestPhotoDecoder::viewDecodeSize_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("expected");
    // Covering 603 x 409 with the proportions kept: the axis that needs more decides.
    QTest::newRow("24 MP, 3:2") << QSize(6000, 4000) << QSize(603, 409) << QSize(614, 409);
    QTest::newRow("portrait") << QSize(4000, 6000) << QSize(603, 409) << QSize(603, 905);
    QTest::newRow("smaller than the view") << QSize(300, 200) << QSize(603, 409) << QSize(300, 200);
    QTest::newRow("view not laid out yet") << QSize(6000, 4000) << QSize(0, 0) << QSize(2, 1);
    QTest::newRow("no picture") << QSize() << QSize(603, 409) << QSize();
}

void TestPhotoDecoder::viewDecodeSize()
{
    QFETCH(QSize, natural);
    QFETCH(QSize, view);
    QFETCH(QSize, expected);
    QCOMPARE(PhotoDecoder::viewDecodeSize(natural, view), expected);
}

void TestPhotoDecoder::decodesAtViewSizeThenFull()
{
    const QString path = writeJpeg(QStringLiteral("photo.jpg"), QSize(2400, 1600));
    QVERIFY(!path.isEmpty());
    PhotoDecoder decoder(path);
    QCOMPARE(decoder.status(), PhotoStatus::Ok);
    QCOMPARE(decoder.naturalSize(), QSize(2400, 1600));

    const DecodedPhoto quick = decoder.decodeForView(QSize(603, 409));
    QCOMPARE(quick.status, PhotoStatus::Ok);
    QCOMPARE(quick.naturalSize, QSize(2400, 1600));
    QCOMPARE(quick.image.size(), QSize(614, 409));
    QVERIFY(!quick.isFullSize());
    QCOMPARE(quick.image.format(), QImage::Format_RGB32);

    const DecodedPhoto full = decoder.decodeFull();
    QCOMPARE(full.status, PhotoStatus::Ok);
    QVERIFY(full.isFullSize());
    // The same picture: the quick decode is the full one reduced.
    const QColor quickCorner = quick.image.pixelColor(quick.image.width() - 5, 5);
    const QColor fullCorner = full.image.pixelColor(full.image.width() - 20, 20);
    QVERIFY(qAbs(quickCorner.red() - fullCorner.red()) < 24);
}

void TestPhotoDecoder::decodesAPictureAboveQtsLimit()
{
    // 6000 x 6000 in 32-bit pixels is 144 MB, above the 128 MB Qt decodes by default.
    const QString path = writeJpeg(QStringLiteral("large.jpg"), QSize(6000, 6000));
    QVERIFY(!path.isEmpty());
    const int defaultLimit = QImageReader::allocationLimit();
    QImage plain;
    QVERIFY(!QImageReader(path).read(&plain));

    PhotoDecoder decoder(path);
    const DecodedPhoto full = decoder.decodeFull();
    QCOMPARE(full.status, PhotoStatus::Ok);
    QVERIFY(full.isFullSize());
    // The limit was lifted for that read only.
    QCOMPARE(QImageReader::allocationLimit(), defaultLimit);
}

void TestPhotoDecoder::hugeHeaders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QSize>("fullDecode"); // empty: refused
    // A baseline JPEG decodes reduced while it decodes; the full decode is the largest
    // reduction by a power of two within the limit: 20000 / 4 = 5000.
    // The data behind the header is that of the small picture: what is read, and the rest lost.
    QTest::newRow("baseline jpeg 20000 x 20000")
        << QStringLiteral("baseline") << QSize(20000, 20000) << int(PhotoStatus::Damaged) << QSize(5000, 5000);
    // A progressive one would hold the coefficients of all 400 million pixels.
    QTest::newRow("progressive jpeg 20000 x 20000")
        << QStringLiteral("progressive") << QSize(20000, 20000) << int(PhotoStatus::TooLarge) << QSize();
    QTest::newRow("progressive jpeg behind 325 KB of comments")
        << QStringLiteral("progressive, comments") << QSize(20000, 20000) << int(PhotoStatus::TooLarge) << QSize();
    QTest::newRow("baseline jpeg 30000 x 30000")
        << QStringLiteral("baseline") << QSize(30000, 30000) << int(PhotoStatus::TooLarge) << QSize();
    // PNG decodes reduced row by row, and finds the data missing.
    QTest::newRow("png 20000 x 20000") << QStringLiteral("png") << QSize(20000, 20000) << int(PhotoStatus::Undecodable)
                                       << QSize();
    // A real one of 432 MB (Qt's bitmap reader refuses headers beyond 16384 x 16384 itself):
    // BMP cannot decode reduced, and Qt's limit refuses the whole picture it would first build.
    QTest::newRow("bmp 12000 x 12000") << QStringLiteral("bmp") << QSize(12000, 12000) << int(PhotoStatus::TooLarge)
                                       << QSize();
}

void TestPhotoDecoder::hugeHeaders()
{
    QFETCH(QString, kind);
    QFETCH(QSize, claimed);
    QFETCH(int, expected);
    QFETCH(QSize, fullDecode);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool png = kind == QLatin1String("png");
    const bool bmp = kind == QLatin1String("bmp");
    QImageWriter writer(&buffer, png ? "png" : bmp ? "bmp" : "jpeg");
    writer.setProgressiveScanWrite(kind.startsWith(QLatin1String("progressive")));
    QVERIFY(writer.write(testPicture(QSize(64, 64))));
    buffer.close();
    qint64 bmpLength = 0;
    if (bmp)
        bmpLength = claimBmpSize(bytes, claimed);
    QByteArray damaged = png ? claimPngSize(bytes, claimed) : bmp ? bytes : claimJpegSize(bytes, claimed);
    QVERIFY(!damaged.isEmpty());
    if (kind.endsWith(QLatin1String("comments"))) {
        // Five comment segments of 65,000 bytes between the start and the frame header.
        QByteArray comment("\xFF\xFE", 2);
        comment += char(65000 >> 8);
        comment += char(65000 & 0xFF);
        comment += QByteArray(64998, 'c');
        damaged.insert(2, comment.repeated(5));
    }
    const QString path = writeFile(QStringLiteral("huge.") + (png ? "png" : bmp ? "bmp" : "jpg"), damaged);
    if (bmp)
        QVERIFY(QFile::resize(path, bmpLength));

    PhotoDecoder decoder(path);
    QCOMPARE(decoder.naturalSize(), claimed);
    const DecodedPhoto quick = decoder.decodeForView(QSize(603, 409));
    QCOMPARE(int(quick.status), expected);
    if (fullDecode.isEmpty()) {
        QVERIFY(quick.image.isNull());
        QCOMPARE(int(decoder.decodeFull().status), expected);
        return;
    }
    QCOMPARE(quick.image.size(), QSize(603, 603));
    const DecodedPhoto full = decoder.decodeFull();
    QCOMPARE(int(full.status), expected);
    QCOMPARE(full.image.size(), fullDecode);
    QVERIFY(!full.isFullSize());
}

void TestPhotoDecoder::cutShortJpegShowsWhatWasRead_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline") << false;
    QTest::newRow("progressive") << true;
}

void TestPhotoDecoder::cutShortJpegShowsWhatWasRead()
{
    QFETCH(bool, progressive);
    // A photo file that breaks off half way, as a copy interrupted leaves it.
    const QString whole = writeJpeg(QStringLiteral("whole.jpg"), QSize(1200, 800), progressive);
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString path = writeFile(QStringLiteral("half.jpg"), bytes.left(bytes.size() / 2));

    PhotoDecoder decoder(path);
    QCOMPARE(decoder.status(), PhotoStatus::Ok);
    const QImage reference = testPicture(QSize(1200, 800));
    for (const DecodedPhoto &photo : {decoder.decodeForView(QSize(603, 409)), decoder.decodeFull()}) {
        QCOMPARE(photo.status, PhotoStatus::Damaged);
        QVERIFY(!photo.image.isNull());
        QCOMPARE(photo.naturalSize, QSize(1200, 800));
        // The top of the picture was read; no decoder reads a half file whole.
        const QColor top = photo.image.pixelColor(photo.image.width() / 2, 2);
        const QColor original = reference.pixelColor(600, 3);
        QVERIFY(qAbs(top.red() - original.red()) < 24 && qAbs(top.blue() - original.blue()) < 40);
    }
    // The whole file is whole.
    QCOMPARE(PhotoDecoder(whole).decodeForView(QSize(603, 409)).status, PhotoStatus::Ok);
}

void TestPhotoDecoder::fileGoneBeforeTheFullDecodeIsMissing()
{
    const QString path = writeJpeg(QStringLiteral("gone.jpg"), QSize(1200, 800));
    PhotoDecoder decoder(path);
    QCOMPARE(decoder.decodeForView(QSize(603, 409)).status, PhotoStatus::Ok);
    QVERIFY(QFile::remove(path));
    const DecodedPhoto full = decoder.decodeFull();
    QCOMPARE(full.status, PhotoStatus::Missing);
    QVERIFY(full.image.isNull());
}

void TestPhotoDecoder::messagesArePersian()
{
    QVERIFY(PhotoDecoder::message(PhotoStatus::Ok).isEmpty());
    const QList<PhotoStatus> failures{PhotoStatus::Missing, PhotoStatus::NoDecoder, PhotoStatus::Undecodable,
                                      PhotoStatus::TooLarge, PhotoStatus::Damaged};
    QStringList seen;
    for (const PhotoStatus status : failures) {
        const QString text = PhotoDecoder::message(status);
        QVERIFY(text.contains(QStringLiteral("تصویر")));
        QVERIFY(!seen.contains(text));
        seen << text;
    }
    // The damaged file is named in the same words whether nothing or only part of it shows.
    const QString damaged = QStringLiteral("فایل این تصویر آسیب دیده است");
    QVERIFY(PhotoDecoder::message(PhotoStatus::Undecodable).startsWith(damaged));
    QVERIFY(PhotoDecoder::message(PhotoStatus::Damaged).startsWith(damaged));

    // A zoom that could not get the whole picture says why, and that the reduced one shows.
    QVERIFY(PhotoDecoder::fullPictureMessage(PhotoStatus::Ok).isEmpty());
    QStringList reasons;
    for (const PhotoStatus status : {PhotoStatus::Missing, PhotoStatus::Undecodable, PhotoStatus::TooLarge}) {
        const QString text = PhotoDecoder::fullPictureMessage(status);
        QVERIFY(text.contains(QStringLiteral("کوچک‌شده")));
        QVERIFY(!reasons.contains(text));
        reasons << text;
    }
}

QTEST_GUILESS_MAIN(TestPhotoDecoder)
#include "TestPhotoDecoder.moc"
