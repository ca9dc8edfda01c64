/*
 * Tests PhotoViewLoader putting photos into a TFCImage view: load decodes the photo reduced to the
 * view's size and returns a PhotoStatus, and a later zoom in smScale makes the loader decode the
 * full picture asynchronously, reported by fullPictureShown or fullPictureFailed. Every test gets
 * a fresh 603 x 409 view from init, so scale mode, zoom and picture never carry over, while all
 * files go into one temporary directory kept for the whole case. The tests keep one order: load,
 * then change scale mode or zoom, then wait on the spy.
 */
#include <memory>

#include <QImageWriter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "imageview/PhotoViewLoader.h"
#include "imageview/TestPictures.h"
#include "imageview/TFCImage.h"

// Photos put into the view as the photo viewer does: shown quickly at the view's size, the
// full picture decoded only once a zoom needs it, failures leaving an empty view.
class TestPhotoViewLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void showsQuicklyThenFullOnZoom();
    void failureLeavesAnEmptyView_data();
    void failureLeavesAnEmptyView();
    void fullDecodeForAnEarlierPhotoIsDropped();
    void fittedPhotoNeedsNoFullDecode();
    void damagedPhotoShowsWhatWasRead();
    void failedFullDecodeKeepsTheReducedPicture();
    void releaseLetsEveryCopyGo();

private:
    QString writeJpeg(const QString &name, const QSize &size);

    QTemporaryDir m_dir;
    // Held by pointer so that init can put a new view in place before every test; assigning
    // destroys the previous one.
    std::unique_ptr<TFCImage> m_view;
};

void TestPhotoViewLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Qt Test runs this before each test function, so each starts from the viewer's designed layout.
void TestPhotoViewLoader::init()
{
    // The photo viewer's view as designed.
    m_view = std::make_unique<TFCImage>();
    m_view->SetBorderStyle(bsNone);
    m_view->SetImageAlignment(iaCenter);
    m_view->SetScaleMode(smStretch);
    m_view->resize(603, 409);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

QString TestPhotoViewLoader::writeJpeg(const QString &name, const QSize &size)
{
    const QString path = m_dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    // An empty path means the picture could not be written.
    return writer.write(testPicture(size)) ? path : QString();
}

void TestPhotoViewLoader::showsQuicklyThenFullOnZoom()
{
    const QString path = writeJpeg(QStringLiteral("a.jpg"), QSize(2400, 1600));
    QVERIFY(!path.isEmpty());
    PhotoViewLoader loader(m_view.get());
    QSignalSpy shown(&loader, &PhotoViewLoader::fullPictureShown);
    QSignalSpy progress(m_view.get(), &TCustomFCImage::OnProgress);
    QCOMPARE(loader.load(path), PhotoStatus::Ok);
    // Progress arrives during load itself: one starting stage, then one ending at 100, and nothing
    // more.
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(0).at(0).value<TProgressStage>(), psStarting);
    QCOMPARE(progress.at(1).at(0).value<TProgressStage>(), psEnding);
    QCOMPARE(progress.at(1).at(1).toInt(), 100);
    QCOMPARE(m_view->PictureSize(), QSize(2400, 1600));
    // Covering 603 x 409 keeps 3:2, so height decides: 2400 * 409 / 1600 = 613.5, rounded to 614;
    // the natural size is kept apart in PictureSize.
    QCOMPARE(m_view->Picture().size(), QSize(614, 409));
    // After the pending events run, still no full picture: a stretched view needs only the quick
    // one.
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 0);

    // Enlarge, as the viewer's button does: the view needs the full picture now.
    m_view->SetScaleMode(smScale);
    // zkIn in smScale sets the scale to 1.5; only then is the full decode wanted, and it arrives
    // later, hence the wait.
    m_view->Zoom(zkIn);
    QCOMPARE(m_view->Scale(), 1.5);
    QVERIFY(shown.wait());
    QCOMPARE(m_view->Picture().size(), QSize(2400, 1600));
    // The full picture replaces the reduced one without changing the zoom.
    QCOMPARE(m_view->Scale(), 1.5);
}

void TestPhotoViewLoader::failureLeavesAnEmptyView_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << QString() << QByteArray() << int(PhotoStatus::Missing);
    QTest::newRow("no decoder") << QStringLiteral("b.xyz") << QByteArray("text") << int(PhotoStatus::NoDecoder);
    QTest::newRow("damaged") << QStringLiteral("b.jpg") << QByteArray(300, 'z') << int(PhotoStatus::Undecodable);
}

void TestPhotoViewLoader::failureLeavesAnEmptyView()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    PhotoViewLoader loader(m_view.get());
    // A good photo first, so that a failed load is seen to clear an earlier picture, not just to
    // find the view empty.
    QCOMPARE(loader.load(writeJpeg(QStringLiteral("good.jpg"), QSize(800, 600))), PhotoStatus::Ok);
    QVERIFY(m_view->HasPicture());

    // An empty name stands for a path never written, which loads as Missing.
    QString path = m_dir.filePath(QStringLiteral("none.jpg"));
    if (!name.isEmpty()) {
        path = m_dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QCOMPARE(int(loader.load(path)), status);
    QVERIFY(!m_view->HasPicture());
    // On a white background, the middle of an emptied view shows white; a picture left behind
    // would show its own colours there.
    m_view->SetColor(Qt::white);
    QCOMPARE(m_view->grab().toImage().pixelColor(300, 200), QColor(Qt::white));
}

void TestPhotoViewLoader::fullDecodeForAnEarlierPhotoIsDropped()
{
    const QString first = writeJpeg(QStringLiteral("first.jpg"), QSize(2400, 1600));
    const QString second = writeJpeg(QStringLiteral("second.jpg"), QSize(1200, 1800));
    PhotoViewLoader loader(m_view.get());
    QSignalSpy shown(&loader, &PhotoViewLoader::fullPictureShown);
    m_view->SetScaleMode(smScale);
    QCOMPARE(loader.load(first), PhotoStatus::Ok);
    // The slide show moves on before the first photo's full decode came due.
    QCOMPARE(loader.load(second), PhotoStatus::Ok);
    // Only one fullPictureShown comes, and the sizes show it belongs to the second photo: the
    // first photo's full decode must not replace it.
    QVERIFY(shown.wait());
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(m_view->PictureSize(), QSize(1200, 1800));
    QCOMPARE(m_view->Picture().size(), QSize(1200, 1800));
}

void TestPhotoViewLoader::fittedPhotoNeedsNoFullDecode()
{
    const QString first = writeJpeg(QStringLiteral("c.jpg"), QSize(2400, 1600));
    const QString second = writeJpeg(QStringLiteral("d.jpg"), QSize(3000, 2000));
    PhotoViewLoader loader(m_view.get());
    QSignalSpy shown(&loader, &PhotoViewLoader::fullPictureShown);
    m_view->SetScaleMode(smScale);
    QCOMPARE(loader.load(first), PhotoStatus::Ok);
    m_view->Zoom(zkIn);
    QVERIFY(shown.wait());
    // The zoom left the full picture and scroll bars, the state the fit must undo.
    QVERIFY(m_view->HorizontalScrollBar()->isVisible());

    // The slide show's next photo in smScale: fit, load, fit again. The quick picture is
    // enough for a fitted photo, bars or no bars before.
    m_view->Zoom(zkFit);
    QCOMPARE(loader.load(second), PhotoStatus::Ok);
    m_view->Zoom(zkFit);
    // Events are run twice, giving any queued full decode the chance to show; the count stays at
    // the 1 from the earlier zoom.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(m_view->PictureSize(), QSize(3000, 2000));
    // Still the quick picture: 3000 x 2000 covering 603 x 409 gives 614 x 409, while the fit draws
    // it 603 wide.
    QVERIFY(m_view->Picture().width() < 700);
    QCOMPARE(m_view->DestRect().width(), 603);
}

void TestPhotoViewLoader::damagedPhotoShowsWhatWasRead()
{
    const QString whole = writeJpeg(QStringLiteral("whole.jpg"), QSize(2400, 1600));
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString half = m_dir.filePath(QStringLiteral("half.jpg"));
    QFile cut(half);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();

    PhotoViewLoader loader(m_view.get());
    // A file cut in half loads as Damaged yet shows the part read, with the natural size taken
    // from its header.
    QCOMPARE(loader.load(half), PhotoStatus::Damaged);
    QVERIFY(m_view->HasPicture());
    QCOMPARE(m_view->PictureSize(), QSize(2400, 1600));
}

void TestPhotoViewLoader::failedFullDecodeKeepsTheReducedPicture()
{
    const QString path = writeJpeg(QStringLiteral("e.jpg"), QSize(2400, 1600));
    PhotoViewLoader loader(m_view.get());
    QSignalSpy failed(&loader, &PhotoViewLoader::fullPictureFailed);
    QSignalSpy shown(&loader, &PhotoViewLoader::fullPictureShown);
    QCOMPARE(loader.load(path), PhotoStatus::Ok);
    const QSize reduced = m_view->Picture().size();
    // The file goes (a disk taken out) before a zoom needs the full picture.
    QVERIFY(QFile::remove(path));
    m_view->SetScaleMode(smScale);
    m_view->Zoom(zkIn);
    QVERIFY(failed.wait());
    // The failure carries the status as its first argument; Missing, since the file was removed
    // after load.
    QCOMPARE(failed.first().first().value<PhotoStatus>(), PhotoStatus::Missing);
    QCOMPARE(shown.count(), 0);
    // The reduced picture stays, at the scale the zoom set.
    QCOMPARE(m_view->Picture().size(), reduced);
    QCOMPARE(m_view->Scale(), 1.5);
}

void TestPhotoViewLoader::releaseLetsEveryCopyGo()
{
    const QString path = writeJpeg(QStringLiteral("f.jpg"), QSize(2400, 1600));
    PhotoViewLoader loader(m_view.get());
    QSignalSpy shown(&loader, &PhotoViewLoader::fullPictureShown);
    m_view->SetScaleMode(smScale);
    QCOMPARE(loader.load(path), PhotoStatus::Ok);
    m_view->Zoom(zkIn);
    QVERIFY(shown.wait());
    QCOMPARE(m_view->Picture().size(), QSize(2400, 1600));
    QVERIFY(m_view->DisplayCopyKind() != DisplayCopy::Kind::None);

    // release drops the picture, its natural size and the display copy the view built for the
    // zoom.
    loader.release();
    QVERIFY(m_view->Picture().isNull());
    QVERIFY(!m_view->HasPicture());
    QCOMPARE(m_view->DisplayCopyKind(), DisplayCopy::Kind::None);
    // Loaded again, the photo shows as before.
    QCOMPARE(loader.load(path), PhotoStatus::Ok);
    QCOMPARE(m_view->PictureSize(), QSize(2400, 1600));
}

// QTEST_MAIN rather than the GUI-less form, since the view is a widget shown on screen.
QTEST_MAIN(TestPhotoViewLoader)
#include "TestPhotoViewLoader.moc"
