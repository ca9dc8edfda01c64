/*
 * Checks DisplayCopy, which decides which image the view paints from: None, Scaled (a copy at the
 * displayed size) or NaturalSize (the picture's own pixels). plannedKind is checked against a
 * table of picture sizes, scales and modes. The scroll range passed to it comes from
 * ImageGeometry::maxOffset for one fixed client size. rebuild is then checked for the size of the
 * copy it makes, for sharing the picture's pixels, for falling back when the injected maker
 * returns a null image, and for calling the maker again only when the inputs change.
 */
#include <QTest>

#include "imageview/DisplayCopy.h"
#include "imageview/ImageGeometry.h"

// Which copy the view paints from for a picture, scale and mode, and what it falls back to
// when a copy cannot be made.
class TestDisplayCopy : public QObject
{
    Q_OBJECT

private slots:
    void plannedKind_data();
    void plannedKind();
    void scaledCopyIsAtTheDisplayedSize();
    void naturalCopySharesThePicture();
    void fallsBack_data();
    void fallsBack();
    void rebuildsOnlyOnChange();
};

namespace {

// The same 603 x 409 size the widget tests use for the photo viewer's view, so both files plan
// copies for the same room.
const QSize client(603, 409);

// Gives plannedKind and rebuild the same scroll range the view would compute, so the tests feed
// DisplayCopy real inputs rather than made-up ones.
QPoint maxOffsetFor(TScaleMode mode, const QSize &picture, double scale)
{
    return ImageGeometry::maxOffset(mode, picture, client, scale);
}

} // namespace

void TestDisplayCopy::plannedKind_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("expected");
    using Kind = DisplayCopy::Kind;
    // 15,000,000 picture pixels: too large for either copy at 1.0.
    QTest::newRow("5000x3000 at 1.0") << int(smScale) << QSize(5000, 3000) << 1.0 << int(Kind::None);
    // At 0.5 the displayed picture is 2500 x 1500 = 3,750,000 pixels, so the same picture that got
    // no copy at 1.0 gets a scaled one.
    QTest::newRow("5000x3000 at 0.5") << int(smScale) << QSize(5000, 3000) << 0.5 << int(Kind::Scaled);
    // 48,000,000 displayed pixels, 12,000,000 picture pixels.
    QTest::newRow("4000x3000 at 2.0") << int(smScale) << QSize(4000, 3000) << 2.0 << int(Kind::NaturalSize);
    // 4096 x 3072 is 12,582,912 picture pixels and 50,331,648 displayed pixels at 2.0, just above
    // the 4000 x 3000 row that still gets a natural-size copy.
    QTest::newRow("4096x3072 at 2.0: limit reached") << int(smScale) << QSize(4096, 3072) << 2.0 << int(Kind::None);
    // A 300 x 200 picture at 1.0 is smaller than the 603 x 409 client both ways, so there is
    // nothing to scroll and no copy is planned.
    QTest::newRow("small picture fits: nothing scrolls") << int(smScale) << QSize(300, 200) << 1.0 << int(Kind::None);
    // In smNormal the picture is shown at its own size, so the 4000 x 3000 picture gets a
    // natural-size copy while the 5000 x 3000 one below gets none.
    QTest::newRow("normal") << int(smNormal) << QSize(4000, 3000) << 1.0 << int(Kind::NaturalSize);
    QTest::newRow("normal, too large") << int(smNormal) << QSize(5000, 3000) << 1.0 << int(Kind::None);
    // Stretch and resize expect None even for the 4000 x 3000 picture that smNormal accepts.
    QTest::newRow("stretch") << int(smStretch) << QSize(4000, 3000) << 1.0 << int(Kind::None);
    QTest::newRow("resize") << int(smResize) << QSize(4000, 3000) << 1.0 << int(Kind::None);
}

void TestDisplayCopy::plannedKind()
{
    QFETCH(int, mode);
    QFETCH(QSize, picture);
    QFETCH(double, scale);
    QFETCH(int, expected);
    // The mode travels through the data table as an int, so it is cast back before both calls use
    // it.
    const TScaleMode scaleMode = TScaleMode(mode);
    QCOMPARE(int(DisplayCopy::plannedKind(scaleMode, picture, scale, maxOffsetFor(scaleMode, picture, scale))),
             expected);
}

void TestDisplayCopy::scaledCopyIsAtTheDisplayedSize()
{
    // An odd size makes both 1.5 products end in .5, so the test shows how the displayed size is
    // rounded.
    QImage picture(1001, 601, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    DisplayCopy copy;
    copy.rebuild(picture, picture.size(), smScale, 1.5, maxOffsetFor(smScale, picture.size(), 1.5));
    QCOMPARE(copy.kind(), DisplayCopy::Kind::Scaled);
    // Rounded to nearest: 1501.5 -> 1502, 901.5 -> 902.
    QCOMPARE(copy.image().size(), QSize(1502, 902));
    // The point (700, 400) lies inside the 1502 x 902 copy, and its colour shows the copy holds
    // scaled pixels and not an empty buffer.
    QCOMPARE(copy.image().pixel(700, 400), QColor(Qt::darkGreen).rgb());
}

void TestDisplayCopy::naturalCopySharesThePicture()
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    DisplayCopy copy;
    copy.rebuild(picture, picture.size(), smScale, 2.0, maxOffsetFor(smScale, picture.size(), 2.0));
    QCOMPARE(copy.kind(), DisplayCopy::Kind::NaturalSize);
    // The picture is already decoded: the copy holds its pixels without a second full-size buffer.
    QCOMPARE(copy.image().constBits(), picture.constBits());
}

void TestDisplayCopy::fallsBack_data()
{
    QTest::addColumn<bool>("scaledFails");
    QTest::addColumn<bool>("naturalFails");
    QTest::addColumn<int>("expected");
    using Kind = DisplayCopy::Kind;
    // The maker is tried for the scaled copy first. When only that fails, the natural-size copy is
    // used instead.
    QTest::newRow("scaled copy fails") << true << false << int(Kind::NaturalSize);
    // With both attempts failing, the kind is None and the image is null, which the last QCOMPARE
    // checks.
    QTest::newRow("both fail") << true << true << int(Kind::None);
    QTest::newRow("nothing fails") << false << false << int(Kind::Scaled);
}

void TestDisplayCopy::fallsBack()
{
    QFETCH(bool, scaledFails);
    QFETCH(bool, naturalFails);
    QFETCH(int, expected);
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    DisplayCopy copy;
    // The maker stands in for the real copy builder. A request for the source's own size counts as
    // the natural copy, and any other size as the scaled one.
    copy.setMaker([&](const QImage &source, const QSize &size) {
        const bool natural = size == source.size();
        if ((natural && naturalFails) || (!natural && scaledFails))
            return QImage();
        // QImage::scaled keeps the default IgnoreAspectRatio, so the copy has exactly the
        // requested size.
        return natural ? source : source.scaled(size);
    });
    // At 2.0 the 1200 x 900 picture is shown as 2400 x 1800, so the first request is for a scaled
    // copy of that size.
    copy.rebuild(picture, picture.size(), smScale, 2.0, maxOffsetFor(smScale, picture.size(), 2.0));
    QCOMPARE(int(copy.kind()), expected);
    // A null image goes with kind None and only with it, so the view never holds a copy without a
    // kind or the reverse.
    QCOMPARE(copy.image().isNull(), expected == int(DisplayCopy::Kind::None));
}

void TestDisplayCopy::rebuildsOnlyOnChange()
{
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Counts calls to the maker, each of which stands for building a copy.
    int made = 0;
    DisplayCopy copy;
    copy.setMaker([&made](const QImage &source, const QSize &size) {
        ++made;
        return source.scaled(size);
    });
    const QPoint scrolls = maxOffsetFor(smScale, picture.size(), 2.0);
    copy.rebuild(picture, picture.size(), smScale, 2.0, scrolls);
    // Only the scroll range differs from the first rebuild. The maker is not called again, so a
    // changed maximum offset alone does not rebuild the copy.
    copy.rebuild(picture, picture.size(), smScale, 2.0, scrolls + QPoint(10, 10));
    QCOMPARE(made, 1);
    // A new scale with its own scroll range changes the displayed size, so a second copy is made:
    // made goes from 1 to 2.
    copy.rebuild(picture, picture.size(), smScale, 1.5, maxOffsetFor(smScale, picture.size(), 1.5));
    QCOMPARE(made, 2);
    // Switching to stretch with the (-1, -1) range drops the copy: the kind becomes None and the
    // held image is released to null.
    copy.rebuild(picture, picture.size(), smStretch, 1.5, QPoint(-1, -1));
    QCOMPARE(copy.kind(), DisplayCopy::Kind::None);
    QVERIFY(copy.image().isNull());
}

// The tests only work on QImage and open no windows, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestDisplayCopy)
#include "TestDisplayCopy.moc"
