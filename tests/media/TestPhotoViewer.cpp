/*
 * Drives the whole program's photo viewer on a small throwaway library, the way a person would: it
 * clicks picture buttons, presses keys and moves the pointer, then checks what the viewer holds
 * and shows. start() writes the library and opens the main menu. viewFromBrowser() and
 * viewFromSearch() then open the viewer through the media browser or the search window. Both use
 * whileModal(), which runs a test body while a window's modal loop is active and closes that
 * window afterwards. The body only reads state into locals, and the checks run once the windows
 * have closed. Helper functions build the photo files, including corrupt JPEGs whose frame header
 * claims a different size.
 */
#include <functional>
#include <memory>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "imageview/PhotoDecoder.h"
#include "imageview/TFCImage.h"
#include "logic/SlideShow.h"
#include "media/MediaPoster.h"
#include "media/MediaPlayerView.h"
#include "media/TfilmViewForm.h"
#include "media/TphotoPreviewForm.h"
#include "store/Library.h"
#include "store/MediaKind.h"
#include "search/TsearchForm.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/ShownAsText.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "widgets/IdListBox.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// The four quarter colours differ by far more than near()'s tolerance in at least one channel, so
// a sampled pixel can only match one of them.
const QColor red(220, 30, 30);
const QColor green(30, 200, 60);
const QColor blue(30, 60, 220);
const QColor yellow(240, 220, 40);

// Each quarter its own colour, so the corners of the view tell how the photo is placed.
QImage quarters(const QSize &size)
{
    // For 800 x 600 the split is at w = 400 and h = 300. Pixel (500, 100) is green and (100, 400)
    // is blue. With an odd size, the extra column or row goes to the right or bottom quarter.
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    image.fill(Qt::black);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor &c = y < h ? (x < w ? red : green) : (x < w ? blue : yellow);
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

// A small JPEG whose frame header claims another size: the data behind it is far too short.
QByteArray jpegClaiming(const QSize &claimed)
{
    // Starts from a real 64 x 64 JPEG, so the markers before and after the frame header are valid.
    QByteArray bytes = TinyLibrary::encodedPicture(quarters(QSize(64, 64)), "jpeg");
    // Finds the baseline start-of-frame marker. If the encoder wrote none, the function returns an
    // empty array, and a test expecting a decoded header would then see a different status.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return {};
    // Writes a 16-bit value big-endian, as JPEG headers store numbers.
    const auto put = [&bytes](qsizetype at, int value) {
        bytes[at] = char((value >> 8) & 0xFF);
        bytes[at + 1] = char(value & 0xFF);
    };
    // After the two marker bytes come a 2-byte segment length and a 1-byte precision. So the
    // height sits at marker + 5 and the width at marker + 7, each two bytes wide.
    put(frame + 5, claimed.height());
    put(frame + 7, claimed.width());
    return bytes;
}

// Two photo subjects. طبیعت (30) holds, in list order: two good photos, a missing file, a
// damaged file, a row without extension and a good last photo. کاشی‌کاری (31) holds the odd
// files: an unknown kind and headers of huge pictures.
void fillPhotos(TinyLibrary &library)
{
    // Rows are added in the order the browser lists them, which natureIds and natureTitles mirror.
    // Photo 302 gets a row but no file, and 304 gets a row with no extension, so neither has a
    // file the viewer can name.
    library.subject(MediaKind::Photo, 30, 0, u"طبیعت"_s)
        .subject(MediaKind::Photo, 31, 0, u"کاشی‌کاری"_s)
        .item(MediaKind::Photo, 300, u"دماوند"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 301, u"لاله"_s, 30, u".png"_s)
        .item(MediaKind::Photo, 302, u"سوسن"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 303, u"کاشی شکسته"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 304, u"بی‌پسوند"_s, 30)
        .item(MediaKind::Photo, 305, u"نرگس"_s, 30, u".jpg"_s)
        .item(MediaKind::Photo, 310, u"ناشناخته"_s, 31, u".xyz"_s)
        .item(MediaKind::Photo, 311, u"سربرگ آسیب‌دیده"_s, 31, u".jpg"_s)
        .item(MediaKind::Photo, 312, u"بسیار بزرگ"_s, 31, u".jpg"_s)
        .writeFile(u"Photo/30/300.jpg"_s, TinyLibrary::encodedPicture(quarters(QSize(800, 600)), "jpeg"))
        .writeFile(u"Photo/30/301.png"_s, TinyLibrary::encodedPicture(quarters(QSize(120, 90)), "png"))
        .writeFile(u"Photo/30/303.jpg"_s, QByteArray("\xFF\xD8\xFF\xE0 this is not a picture", 27))
        .writeFile(u"Photo/30/305.jpg"_s, TinyLibrary::encodedPicture(quarters(QSize(200, 300)), "jpeg"))
        .writeFile(u"Photo/31/310.xyz"_s, QByteArray("nothing any decoder knows"))
        .writeFile(u"Photo/31/311.jpg"_s, jpegClaiming(QSize(20000, 20000)))
        .writeFile(u"Photo/31/312.jpg"_s, jpegClaiming(QSize(30000, 30000)));
}

// Indexed by the browser row of subject 30: natureIds.at(row) is the item id the navigator should
// report for that row.
const QStringList natureIds = {u"300"_s, u"301"_s, u"302"_s, u"303"_s, u"304"_s, u"305"_s};
const QStringList natureTitles = {u"دماوند"_s, u"لاله"_s, u"سوسن"_s, u"کاشی شکسته"_s, u"بی‌پسوند"_s,
                                  u"نرگس"_s};

bool near(const QColor &a, const QColor &b)
{
    // Tolerant per channel, so JPEG compression and scaling do not fail a colour check. For
    // example, red (220, 30, 30) against green (30, 200, 60) differs by 190 in red and is not
    // near.
    return qAbs(a.red() - b.red()) < 48 && qAbs(a.green() - b.green()) < 48 && qAbs(a.blue() - b.blue()) < 48;
}

// What the viewer showed when a photo was loaded.
struct Shown
{
    // Selected row in the browser's item list, or -1 if nothing is selected.
    int row;
    QString itemId;
    QString title;
    PhotoStatus status;
    // True when the viewer had a message to show, that is, when photoMessage() was not empty.
    bool message;
    // The view's ScaleMode stored as an int, so it can be compared with smStretch and smScale.
    int mode;
    // True only in smScale mode at the fit scale; a stretched view always counts as not fitted.
    bool fitted;
};

} // namespace

// The photo viewer of the whole program on a tiny library, used as a person uses it: opened
// from the media browser or from a search hit, its picture buttons clicked and keys pressed.
class TestPhotoViewer : public ProgramTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void openedFromTheBrowserShowsThePhotoStretched();
    void zoom_data();
    void zoom();
    void stepping_data();
    void stepping();
    void slideShowButtons_data();
    void slideShowButtons();
    void slideShowGoesRoundAndPastPhotosThatCannotBeShown();
    void enlargeDuringASlideShowFitsTheFollowingPhotos();
    void escapeDuringASlideShow();
    void leaving_data();
    void leaving();
    void openedFromASearchHit_data();
    void openedFromASearchHit();
    void smallButtonsHiddenBeforeTheSkin();
    void photoThatCannotBeShown_data();
    void photoThatCannotBeShown();
    void longTitleIsCutAndShownWholeWhenPointedAt();
    void damagedHeaderClaimingAHugePicture();
    void photoWithATextIdIsFiledByItsNumber_data();
    void photoWithATextIdIsFiledByItsNumber();
    void titlesWithMarkupAreShownAsWritten();
    void saysWhatIsWrongAsThePlayerDoes();
    void damagedPhotoShowsWhatWasReadAndSaysSo();
    void zoomWhoseFullPictureFailsKeepsTheReducedOne();
    void leavingLetsThePictureGo();

private:
    // Writes the library, lets extra add to it before the TinyLibrary is destroyed, then starts
    // the program on that folder.
    void start(const std::function<void(TinyLibrary &)> &extra = {});
    // Returns whether window became modal and visible while action ran; body runs inside that
    // modal state.
    bool whileModal(ProgramWindow *window, const std::function<void()> &action, const std::function<void()> &body = {});
    // From the main menu's photo button: the subject and the photo clicked in the media
    // browser, then its open button; body runs while the viewer shows, then whatever is
    // still open is closed.
    bool viewFromBrowser(int subjectRow, int itemRow, const std::function<void()> &body);
    // As the search window opens a photo hit, with the search window showing behind.
    // Searches the photos' titles for phrase in the search window, as a person does, and opens
    // the first hit; beforeOpening runs between the search and the click.
    bool viewFromSearch(const QString &phrase, const std::function<void()> &body,
                        const std::function<void()> &beforeOpening = {});
    // Takes a photo's row out of the library behind the program's back.
    void removePhotoRow(qint64 id) const;
    // A picture button's name, or a key: "+", "-", "*", "Space", "Right", "PageDown", ...
    void act(const QString &action);
    // Snapshot of the browser row, navigator item, title, status and scale state at the moment of
    // the call.
    Shown shown() const;

    ProgramWindow *mainMenu() const { return m_program->windows().mainForm; }
    ProgramWindow *gallery() const { return m_program->windows().galleryForm; }
    ProgramWindow *searchWindow() const { return m_program->windows().searchForm; }
    // The viewer comes from the program's window set; it exists before it is first shown, as
    // start() checks.
    TphotoPreviewForm *viewer() const
    {
        return m_program->window<TphotoPreviewForm>(&ProgramWindows::photoPreviewForm);
    }
    TFCImage *view() const { return viewer()->imageView(); }
    TitleListBox *items() const { return gallery()->control<TitleListBox>(u"JvListBox1"_s); }
    QString title() const { return viewer()->control<QLabel>(u"title_label"_s)->text(); }
    // Reflects the button's own hidden flag, so it holds even for buttons that are off screen.
    bool buttonShown(const QString &name) const { return !viewer()->picture(name)->isHidden(); }
    NavigationState &nav() const { return m_program->context.nav; }
    // Clicks the centre of the row's visual rectangle in the list's viewport, as a mouse user
    // would.
    static void clickRow(TitleListBox *list, int row);
};

void TestPhotoViewer::initTestCase()
{
    // activationRan carries a ProgramWindow pointer, and QSignalSpy can only store it as a
    // QVariant once the type is registered.
    qRegisterMetaType<ProgramWindow *>();
}

void TestPhotoViewer::start(const std::function<void(TinyLibrary &)> &extra)
{
    {
        TinyLibrary library(m_dir->path());
        fillPhotos(library);
        if (extra)
            extra(library);
    }
    startProgramOnFolder();
    QVERIFY(m_program->context.connection.isOpen());
    QVERIFY(viewer());
    // Every test starts from the main menu, the same as a person starting the program.
    m_program->navigator.show(mainMenu());
}

bool TestPhotoViewer::whileModal(ProgramWindow *window, const std::function<void()> &action,
                                 const std::function<void()> &body)
{
    bool opened = false;
    // The timer can only fire while action is running an event loop, such as the modal loop of the
    // window it opens. If action returns without window becoming modal, opened stays false and
    // body never runs.
    QTimer guard;
    guard.setInterval(20);
    connect(&guard, &QTimer::timeout, this, [&] {
        // Ticks before the window turns modal are ignored, so body sees the window fully opened.
        if (!m_program->navigator.isModal(window))
            return;
        // Stops first, so a nested modal loop inside body cannot run this handler a second time.
        guard.stop();
        opened = window->isVisible();
        if (body)
            body();
        // body may already have closed the window itself, for example by Escape or back; it is
        // closed only if it is still modal, so the action's loop can return.
        if (m_program->navigator.isModal(window))
            m_program->navigator.close(window);
    });
    guard.start();
    action();
    guard.stop();
    return opened;
}

void TestPhotoViewer::clickRow(TitleListBox *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

bool TestPhotoViewer::viewFromBrowser(int subjectRow, int itemRow, const std::function<void()> &body)
{
    bool viewed = false;
    const bool browsed = whileModal(
        gallery(), [&] { ProgramHarness::click(mainMenu()->picture(u"Image6"_s)); },
        [&] {
            // Chooses the subject first, because the item list holds that subject's photos only.
            clickRow(gallery()->control<TitleListBox>(u"JvListBoxTree"_s), subjectRow);
            clickRow(items(), itemRow);
            // Nested: the viewer's modal loop runs inside the browser's. When body ends, the
            // viewer closes, then the browser closes.
            viewed = whileModal(
                viewer(), [&] { ProgramHarness::click(gallery()->picture(u"Image3"_s)); }, body);
        });
    // True only if both the browser and the viewer opened; a failure in either step fails the
    // caller's QVERIFY.
    return browsed && viewed;
}

bool TestPhotoViewer::viewFromSearch(const QString &phrase, const std::function<void()> &body,
                                     const std::function<void()> &beforeOpening)
{
    m_program->navigator.reopen(searchWindow());
    auto *radio = searchWindow()->control<QRadioButton>(u"photo_radio"_s);
    // Restricts the search to photos, so only photo hits are listed.
    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    auto *what = searchWindow()->control<QLineEdit>(u"what"_s);
    what->setFocus();
    // Select-all and Delete clear any phrase left from an earlier search, so only phrase is
    // searched.
    QTest::keyClick(what, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(what, Qt::Key_Delete);
    typeText(what, phrase);
    QTest::keyClick(what, Qt::Key_Return);
    // A search that reads every row runs beside the window: the hits are there when it ends.
    if (!QTest::qWaitFor([&] { return !static_cast<TsearchForm *>(searchWindow())->isSearching(); }, 60000))
        return false;
    if (beforeOpening)
        beforeOpening();
    // The label is fetched once the search has finished, when the hits are listed.
    QLabel *firstHit = searchWindow()->control<QLabel>(u"result_title1"_s);
    return whileModal(
        viewer(),
        [&] {
            // Clicks 20 pixels in from the label's right edge, at half its height.
            QTest::mouseClick(firstHit, Qt::LeftButton, {}, QPoint(firstHit->width() - 20, firstHit->height() / 2));
        },
        body);
}

void TestPhotoViewer::removePhotoRow(qint64 id) const
{
    // A separate named connection leaves the program's own connection untouched.
    const QString connection = u"removePhotoRow"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(QDir(m_dir->path()).filePath(u"info.dat"_s));
        QVERIFY(db.open());
        QSqlQuery remove(db);
        // The table name comes from MediaKinds, so it matches whatever table the program reads
        // photos from.
        QVERIFY(remove.prepare(u"delete from "_s + MediaKinds::itemTable(MediaKind::Photo) + u" where id = ?"_s));
        remove.addBindValue(id);
        QVERIFY(remove.exec());
        // Exactly one row must go; deleting none would let a search-hit test pass for the wrong
        // reason.
        QCOMPARE(remove.numRowsAffected(), 1);
    }
    // Runs after the inner scope has destroyed the query and the database handle. Qt warns if a
    // connection is removed while still in use.
    QSqlDatabase::removeDatabase(connection);
}

void TestPhotoViewer::act(const QString &action)
{
    // Names found here are sent as keys; any other name is taken as a picture button of the
    // viewer.
    static const QHash<QString, Qt::Key> keys = {
        {u"+"_s, Qt::Key_Plus},      {u"="_s, Qt::Key_Equal},           {u"-"_s, Qt::Key_Minus},
        {u"*"_s, Qt::Key_Asterisk},  {u"Space"_s, Qt::Key_Space},       {u"Escape"_s, Qt::Key_Escape},
        {u"Right"_s, Qt::Key_Right}, {u"Left"_s, Qt::Key_Left},         {u"Down"_s, Qt::Key_Down},
        {u"Up"_s, Qt::Key_Up},       {u"PageDown"_s, Qt::Key_PageDown}, {u"PageUp"_s, Qt::Key_PageUp},
        {u"Tab"_s, Qt::Key_Tab},
    };
    if (keys.contains(action)) {
        // To the viewer's control with the focus, where the key goes while the viewer is the
        // active window; the window sees it first.
        QWidget *focused = viewer()->focusWidget();
        QTest::keyClick(focused ? focused : viewer(), keys.value(action));
        return;
    }
    PictureControl *button = viewer()->picture(action);
    // Fails with the action's name if the viewer has no such button.
    QVERIFY2(button, qPrintable(action));
    ProgramHarness::click(button);
}

Shown TestPhotoViewer::shown() const
{
    // The scales are doubles, so the fitted check uses qFuzzyCompare rather than ==.
    const bool fitted = view()->ScaleMode() == smScale && qFuzzyCompare(view()->Scale(), view()->FitScale());
    return {items()->selectedRow(),
            nav().currentItemId,
            title(),
            viewer()->photoStatus(),
            !viewer()->photoMessage().isEmpty(),
            int(view()->ScaleMode()),
            fitted};
}

void TestPhotoViewer::openedFromTheBrowserShowsThePhotoStretched()
{
    start();
    bool modal = false;
    bool galleryDisabled = false;
    QStringList visibleButtons;
    QSize natural;
    bool fullSize = true;
    QRect dest;
    QImage screen;
    QColor background;
    // Everything is read inside the body, while the viewer is modal; the checks run after both
    // windows have closed.
    QVERIFY(viewFromBrowser(0, 0, [&] {
        modal = m_program->navigator.isModal(viewer());
        galleryDisabled = !gallery()->isEnabled();
        for (const QString &name :
             {u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s, u"Image6"_s, u"Image7"_s, u"Image8"_s, u"Image9"_s}) {
            if (buttonShown(name))
                visibleButtons.append(name);
        }
        natural = view()->PictureSize();
        fullSize = view()->Picture().size() == natural;
        dest = view()->DestRect();
        // grab() renders the view widget, so the sampled pixels are what is drawn, not just the
        // decoded image.
        screen = view()->grab().toImage();
        background = view()->Color();
    }));
    QVERIFY(modal);
    QVERIFY(galleryDisabled);
    QCOMPARE(visibleButtons.size(), 8);
    QCOMPARE(nav().currentItemId, u"300"_s);
    QCOMPARE(title(), u"دماوند"_s);
    QCOMPARE(viewer()->photoStatus(), PhotoStatus::Ok);
    QCOMPARE(background, QColor(Qt::white));
    QCOMPARE(natural, QSize(800, 600));
    // Decoded at the size of the view: the full picture waits for a zoom that needs it.
    QVERIFY(!fullSize);
    // Stretched over the whole view: its four corners show the photo's four quarters.
    QCOMPARE(dest, QRect(0, 0, 603, 409));
    QCOMPARE(screen.size(), QSize(603, 409));
    // Corners are sampled 4 pixels inside the 603 x 409 image, so edge smoothing does not affect
    // the colour.
    QVERIFY(near(screen.pixelColor(4, 4), red));
    QVERIFY(near(screen.pixelColor(598, 4), green));
    QVERIFY(near(screen.pixelColor(4, 404), blue));
    QVERIFY(near(screen.pixelColor(598, 404), yellow));
    QVERIFY(m_program->messages.isEmpty());
}

void TestPhotoViewer::zoom_data()
{
    // Actions run in order inside the viewer. The other columns give the expected state
    // afterwards.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("scale"); // 0: fitted to the view
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");

    QTest::newRow("best fit right after opening does nothing")
        << QStringList{u"Image5"_s} << int(smStretch) << 1.0 << false << false;
    QTest::newRow("enlarge") << QStringList{u"Image3"_s} << int(smScale) << 1.5 << true << true;
    // 600 x 450 is taller than the view, and the vertical bar leaves too little width.
    QTest::newRow("reduce") << QStringList{u"Image4"_s} << int(smScale) << 0.75 << true << true;
    // Two enlargements are expected to give 2.0, not 1.5 x 1.5 = 2.25.
    QTest::newRow("enlarge twice") << QStringList{u"Image3"_s, u"Image3"_s} << int(smScale) << 2.0 << true << true;
    QTest::newRow("enlarge, then best fit")
        << QStringList{u"Image3"_s, u"Image5"_s} << int(smScale) << 0.0 << false << false;
    // Starting the slide show after a zoom returns the view to stretching.
    QTest::newRow("enlarge, then the slide show button stretches")
        << QStringList{u"Image3"_s, u"Image2"_s} << int(smStretch) << 0.0 << false << false;
    QTest::newRow("plus key") << QStringList{u"+"_s} << int(smScale) << 1.5 << true << true;
    // "=" is the same key as "+" without Shift, and it zooms the same way.
    QTest::newRow("plus without shift") << QStringList{u"="_s} << int(smScale) << 1.5 << true << true;
    QTest::newRow("minus key") << QStringList{u"-"_s} << int(smScale) << 0.75 << true << true;
    // "*" fits like the best-fit button, so the scale equals FitScale and no bars show.
    QTest::newRow("plus, then asterisk fits") << QStringList{u"+"_s, u"*"_s} << int(smScale) << 0.0 << false << false;
}

void TestPhotoViewer::zoom()
{
    QFETCH(QStringList, actions);
    QFETCH(int, mode);
    QFETCH(double, scale);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);

    start();
    int modeAfter = -1;
    double scaleAfter = 0;
    double fitScale = 0;
    bool hBar = false;
    bool vBar = false;
    QPointF centre;
    bool fullPicture = false;
    QVERIFY(viewFromBrowser(0, 0, [&] {
        for (const QString &action : actions)
            act(action);
        modeAfter = view()->ScaleMode();
        scaleAfter = view()->Scale();
        fitScale = view()->FitScale();
        hBar = view()->HorizontalScrollBar()->isVisible();
        vBar = view()->VerticalScrollBar()->isVisible();
        // The photo's point at the centre of the view.
        const QPoint middle =
            view()->Offset() + QPoint(view()->ClientSize().width() / 2, view()->ClientSize().height() / 2);
        // Divides the view-space centre by the scale to get the photo coordinate. At 1.5 the
        // photo's centre is at 400 * 1.5 = 600, so an offset placing 600 in the middle gives 600 /
        // 1.5 = 400.
        centre = QPointF(middle) / view()->Scale();
        // A scale above the view-size decode asks for the full picture, once.
        if (modeAfter == smScale && scaleAfter >= 1.0)
            fullPicture = QTest::qWaitFor([&] { return view()->Picture().size() == QSize(800, 600); });
    }));
    QCOMPARE(modeAfter, mode);
    // A zero scale in the data means "fitted": the value is compared with whatever FitScale the
    // view worked out.
    if (scale == 0)
        QCOMPARE(scaleAfter, fitScale);
    else
        QCOMPARE(scaleAfter, scale);
    QCOMPARE(hBar, horizontalBar);
    QCOMPARE(vBar, verticalBar);
    if (modeAfter == smScale) {
        // Zoomed from the buttons around the view's centre, where the photo's centre stays.
        QVERIFY2(qAbs(centre.x() - 400) <= 4 && qAbs(centre.y() - 300) <= 4,
                 qPrintable(u"%1, %2"_s.arg(centre.x()).arg(centre.y())));
        QCOMPARE(fullPicture, scaleAfter >= 1.0);
    }
}

void TestPhotoViewer::stepping_data()
{
    // Rows index subject 30, whose six photos are rows 0 to 5.
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");

    QTest::newRow("next") << 0 << u"Image7"_s << 1;
    QTest::newRow("previous") << 1 << u"Image8"_s << 0;
    // Next on the last photo does not wrap: it stays on row 5.
    QTest::newRow("next on the last") << 5 << u"Image7"_s << 5;
    QTest::newRow("previous on the first") << 0 << u"Image8"_s << 0;
    QTest::newRow("Page Down") << 0 << u"PageDown"_s << 1;
    QTest::newRow("Page Up") << 1 << u"PageUp"_s << 0;
    QTest::newRow("Page Down on the last") << 5 << u"PageDown"_s << 5;
    QTest::newRow("right arrow") << 4 << u"Right"_s << 5;
    QTest::newRow("left arrow") << 5 << u"Left"_s << 4;
    QTest::newRow("down arrow") << 0 << u"Down"_s << 1;
    QTest::newRow("up arrow") << 2 << u"Up"_s << 1;
}

void TestPhotoViewer::stepping()
{
    QFETCH(int, startRow);
    QFETCH(QString, action);
    QFETCH(int, row);

    start();
    int loads = -1;
    int enlargedMode = -1;
    Shown after{};
    QVERIFY(viewFromBrowser(0, startRow, [&] {
        QSignalSpy loaded(viewer(), &TphotoPreviewForm::photoLoaded);
        // Enlarges first, so the test can see that a step puts the view back to stretching.
        act(u"Image3"_s);
        enlargedMode = view()->ScaleMode();
        act(action);
        // The spy was created before the enlarge, so photoLoaded counts any load from either
        // action.
        loads = int(loaded.count());
        after = shown();
    }));
    QCOMPARE(enlargedMode, int(smScale));
    QCOMPARE(after.row, row);
    // The navigator's item and the title must follow the browser's row.
    QCOMPARE(after.itemId, natureIds.at(row));
    QCOMPARE(after.title, natureTitles.at(row));
    // A step that cannot move loads nothing, but the view is stretched again all the same.
    QCOMPARE(loads, row == startRow ? 0 : 1);
    QCOMPARE(after.mode, int(smStretch));
}

void TestPhotoViewer::slideShowButtons_data()
{
    QTest::addColumn<QStringList>("actions");
    // Whether the slide show is expected to be running after the actions.
    QTest::addColumn<bool>("running");

    QTest::newRow("slide show button") << QStringList{u"Image2"_s} << true;
    QTest::newRow("slide show button twice") << QStringList{u"Image2"_s, u"Image2"_s} << false;
    // Stop with nothing running leaves it off.
    QTest::newRow("stop while off does nothing") << QStringList{u"Image9"_s} << false;
    QTest::newRow("start, stop") << QStringList{u"Image2"_s, u"Image9"_s} << false;
    QTest::newRow("next does not stop it") << QStringList{u"Image2"_s, u"Image7"_s} << true;
    QTest::newRow("enlarge does not stop it") << QStringList{u"Image2"_s, u"Image3"_s} << true;
    QTest::newRow("space") << QStringList{u"Space"_s} << true;
    QTest::newRow("space twice") << QStringList{u"Space"_s, u"Space"_s} << false;
    QTest::newRow("space, then stop") << QStringList{u"Space"_s, u"Image9"_s} << false;
    // Space on a button reached with Tab presses that button (the first is enlarge).
    QTest::newRow("space on a button") << QStringList{u"Tab"_s, u"Space"_s} << false;
}

void TestPhotoViewer::slideShowButtons()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, running);

    start();
    bool offAtOpening = false;
    int interval = 0;
    // Starts opposite to the expected value, so a body that never ran cannot pass by chance.
    bool runningAfter = !running;
    double scaleAfter = 0;
    QVERIFY(viewFromBrowser(0, 0, [&] {
        offAtOpening = !viewer()->slideShow()->isRunning();
        interval = viewer()->slideShow()->interval();
        for (const QString &action : actions)
            act(action);
        runningAfter = viewer()->slideShow()->isRunning();
        scaleAfter = view()->ScaleMode() == smScale ? view()->Scale() : 0;
    }));
    QVERIFY(offAtOpening);
    // The slide show's interval is expected to be 3000 ms at opening.
    QCOMPARE(interval, 3000);
    QCOMPARE(runningAfter, running);
    if (actions.contains(u"Tab"_s))
        QCOMPARE(scaleAfter, 1.5);
    // Closing the viewer switched it off.
    QVERIFY(!viewer()->slideShow()->isRunning());
}

void TestPhotoViewer::slideShowGoesRoundAndPastPhotosThatCannotBeShown()
{
    start();
    QList<Shown> seen;
    bool stillOpen = false;
    // Opens on row 1, so the first six loads cover rows 2 to 5, wrap to 0, then return to 1.
    QVERIFY(viewFromBrowser(0, 1, [&] {
        connect(viewer(), &TphotoPreviewForm::photoLoaded, this, [&] { seen.append(shown()); });
        // 20 ms ticks let six loads happen inside QTRY_VERIFY's wait.
        viewer()->slideShow()->setInterval(20);
        act(u"Image2"_s);
        QTRY_VERIFY(seen.size() >= 6);
        stillOpen = m_program->navigator.isModal(viewer()) && viewer()->isVisible();
        act(u"Image9"_s);
    }));
    disconnect(viewer(), &TphotoPreviewForm::photoLoaded, this, nullptr);
    QVERIFY(stillOpen);
    QVERIFY(seen.size() >= 6);
    // The order expected after starting from row 1: the show wraps from the last row back to the
    // first.
    const int rows[] = {2, 3, 4, 5, 0, 1};
    // Rows 2, 3 and 4 are the missing file, the undecodable file and the row without extension.
    // The show passes them with a message rather than stopping.
    const PhotoStatus statuses[] = {PhotoStatus::Missing, PhotoStatus::Undecodable, PhotoStatus::NoDecoder,
                                    PhotoStatus::Ok,      PhotoStatus::Ok,          PhotoStatus::Ok};
    for (int i = 0; i < 6; ++i) {
        const Shown &tick = seen.at(i);
        QCOMPARE(tick.row, rows[i]);
        QCOMPARE(tick.itemId, natureIds.at(rows[i]));
        QCOMPARE(tick.title, natureTitles.at(rows[i]));
        QCOMPARE(tick.status, statuses[i]);
        QCOMPARE(tick.message, statuses[i] != PhotoStatus::Ok);
        // The slide show neither changes the mode nor fits by itself.
        QCOMPARE(tick.mode, int(smStretch));
    }
    // A photo that cannot be shown is reported only on the viewer's poster; nothing reaches the
    // program's message list.
    QVERIFY(m_program->messages.isEmpty());
}

void TestPhotoViewer::enlargeDuringASlideShowFitsTheFollowingPhotos()
{
    start();
    QList<Shown> seen;
    int beforeNext = 0;
    // Opens on the last row, so the slide show's first ticks wrap to rows 0 and 1.
    QVERIFY(viewFromBrowser(0, 5, [&] {
        connect(viewer(), &TphotoPreviewForm::photoLoaded, this, [&] { seen.append(shown()); });
        act(u"Image2"_s);
        act(u"Image3"_s);
        // Now the ticks may come quickly: from the last photo round to the first ones.
        viewer()->slideShow()->setInterval(20);
        QTRY_VERIFY(seen.size() >= 2);
        // Marks how many loads came while the view was enlarged. Everything after the Next press
        // counts as stretched.
        beforeNext = int(seen.size());
        act(u"Image7"_s);
        // Waits for Next's load plus at least one tick after it.
        QTRY_VERIFY(seen.size() >= beforeNext + 2);
        act(u"Image9"_s);
    }));
    disconnect(viewer(), &TphotoPreviewForm::photoLoaded, this, nullptr);
    QVERIFY(seen.size() >= 2);
    // The first two ticks come from the last photo, wrapping round to rows 0 and 1.
    QCOMPARE(seen.at(0).row, 0);
    QCOMPARE(seen.at(1).row, 1);
    for (int i = 0; i < beforeNext; ++i) {
        QCOMPARE(seen.at(i).mode, int(smScale));
        // A photo that cannot be shown has nothing to fit.
        QCOMPARE(seen.at(i).fitted, seen.at(i).status == PhotoStatus::Ok);
    }
    // Next goes back to stretching, and the slide show goes on stretched.
    for (int i = beforeNext; i < seen.size(); ++i)
        QCOMPARE(seen.at(i).mode, int(smStretch));
}

void TestPhotoViewer::escapeDuringASlideShow()
{
    start();
    // Counts window activations, so the test can tell whether the browser was activated again
    // after the viewer closed.
    QSignalSpy activations(&m_program->navigator, &Navigator::activationRan);
    int rowAtEscape = -1;
    bool closed = false;
    bool stopped = false;
    // Starts true, so the check fails if the outer body never reached the loop that sets it.
    bool galleryActivated = true;
    int rowAfter = -1;
    const bool browsed = whileModal(
        gallery(), [&] { ProgramHarness::click(mainMenu()->picture(u"Image6"_s)); },
        [&] {
            whileModal(
                viewer(), [&] { ProgramHarness::click(gallery()->picture(u"Image3"_s)); },
                [&] {
                    QSignalSpy loaded(viewer(), &TphotoPreviewForm::photoLoaded);
                    viewer()->slideShow()->setInterval(20);
                    act(u"Space"_s);
                    // At least two ticks past the photo opened, so the row has moved by the time
                    // Escape is pressed.
                    QTRY_VERIFY(loaded.count() >= 2);
                    // Only activations caused by Escape, and by closing afterwards, are counted.
                    activations.clear();
                    act(u"Escape"_s);
                    rowAtEscape = items()->selectedRow();
                    closed = !viewer()->isVisible();
                    stopped = !viewer()->slideShow()->isRunning();
                });
            galleryActivated = false;
            // Each recorded signal's first argument is the window that was activated.
            for (const QList<QVariant> &ran : std::as_const(activations))
                galleryActivated = galleryActivated || ran.at(0).value<ProgramWindow *>() == gallery();
            rowAfter = items()->selectedRow();
        });
    QVERIFY(browsed);
    QVERIFY(closed);
    QVERIFY(stopped);
    QVERIFY(rowAtEscape >= 2);
    // Back in the browser as the viewer left it: not rebuilt, the last photo shown selected.
    QVERIFY(!galleryActivated);
    QCOMPARE(rowAfter, rowAtEscape);
}

void TestPhotoViewer::leaving_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("galleryShown");
    QTest::addColumn<int>("subjectRow");
    QTest::addColumn<int>("itemRow");

    // Opened on the second subject's first photo, then stepped to its second.
    QTest::newRow("back reopens the browser, rebuilt") << u"Image6"_s << true << 0 << 0;
    QTest::newRow("escape returns to the browser as left") << u"Escape"_s << true << 1 << 1;
    // Home goes to the main menu, so the browser is no longer shown and its rows are not checked.
    QTest::newRow("home closes the browser too") << u"home_icon"_s << false << 1 << 1;
}

void TestPhotoViewer::leaving()
{
    QFETCH(QString, action);
    QFETCH(bool, galleryShown);
    QFETCH(int, subjectRow);
    QFETCH(int, itemRow);

    start();
    bool viewerClosed = false;
    bool stopped = false;
    bool galleryVisible = false;
    int subjectAfter = -1;
    int itemAfter = -1;
    const bool browsed = whileModal(
        gallery(), [&] { ProgramHarness::click(mainMenu()->picture(u"Image6"_s)); },
        [&] {
            // Opens subject row 1 on item 0. Next then moves to item 1, and the slide show is
            // started, so the checks see both the row kept and the show stopped on leaving.
            clickRow(gallery()->control<TitleListBox>(u"JvListBoxTree"_s), 1);
            clickRow(items(), 0);
            whileModal(
                viewer(), [&] { ProgramHarness::click(gallery()->picture(u"Image3"_s)); },
                [&] {
                    act(u"Image7"_s);
                    act(u"Image2"_s);
                    act(action);
                    viewerClosed = !viewer()->isVisible();
                    stopped = !viewer()->slideShow()->isRunning();
                });
            galleryVisible = gallery()->isVisible();
            subjectAfter = gallery()->control<TitleListBox>(u"JvListBoxTree"_s)->selectedRow();
            itemAfter = items()->selectedRow();
        });
    QVERIFY(browsed);
    QVERIFY(viewerClosed);
    QVERIFY(stopped);
    QCOMPARE(galleryVisible, galleryShown);
    if (galleryShown) {
        QCOMPARE(subjectAfter, subjectRow);
        QCOMPARE(itemAfter, itemRow);
    }
    // Whichever way the viewer is left, the main menu is still showing.
    QVERIFY(mainMenu()->isVisible());
}

void TestPhotoViewer::openedFromASearchHit_data()
{
    QTest::addColumn<QString>("action");

    QTest::newRow("back") << u"Image6"_s;
    QTest::newRow("home") << u"home_icon"_s;
    QTest::newRow("escape") << u"Escape"_s;
}

void TestPhotoViewer::openedFromASearchHit()
{
    QFETCH(QString, action);

    start();
    QStringList hidden;
    QStringList shownButtons;
    QString titleShown;
    PhotoStatus status = PhotoStatus::Missing;
    QString itemAfterKeys;
    bool slideShowAfterKeys = true;
    double enlarged = 0;
    bool closed = false;
    QSignalSpy activations(&m_program->navigator, &Navigator::activationRan);
    QVERIFY(viewFromSearch(u"نرگس"_s, [&] {
        // Every button is sorted into hidden or shown in this order, so the expected hidden list
        // keeps the same order.
        for (const QString &name : {u"Image2"_s, u"Image7"_s, u"Image8"_s, u"Image9"_s, u"Image3"_s, u"Image4"_s,
                                    u"Image5"_s, u"Image6"_s, u"home_icon"_s}) {
            (buttonShown(name) ? shownButtons : hidden).append(name);
        }
        titleShown = title();
        status = viewer()->photoStatus();
        // Nothing to step through and no slide show, from the keyboard either.
        for (const QString &key : {u"Right"_s, u"PageDown"_s, u"Left"_s, u"PageUp"_s, u"Space"_s})
            act(key);
        itemAfterKeys = nav().currentItemId;
        slideShowAfterKeys = viewer()->slideShow()->isRunning();
        act(u"Image3"_s);
        enlarged = view()->Scale();
        // Clears the spy, so only activations caused by leaving are counted.
        activations.clear();
        act(action);
        closed = !viewer()->isVisible();
    }));
    // Slide show, next, previous and stop are hidden for a single search hit. The zoom buttons,
    // back and home stay.
    QCOMPARE(hidden, (QStringList{u"Image2"_s, u"Image7"_s, u"Image8"_s, u"Image9"_s}));
    QCOMPARE(shownButtons.size(), 5);
    QCOMPARE(titleShown, u"نرگس"_s);
    QCOMPARE(status, PhotoStatus::Ok);
    QCOMPARE(itemAfterKeys, u"305"_s);
    QVERIFY(!slideShowAfterKeys);
    QCOMPARE(enlarged, 1.5);
    QVERIFY(closed);
    // The search window stays showing; back reopens it, which runs its activation.
    QVERIFY(searchWindow()->isVisible());
    QVERIFY(!gallery()->isVisible());
    bool searchActivated = false;
    for (const QList<QVariant> &ran : std::as_const(activations))
        searchActivated = searchActivated || ran.at(0).value<ProgramWindow *>() == searchWindow();
    // Back reopens the search window, which runs its activation. Home and Escape leave it as it
    // was.
    QCOMPARE(searchActivated, action == u"Image6");
}

void TestPhotoViewer::smallButtonsHiddenBeforeTheSkin()
{
    // A plain magenta skin picture, so a single sampled pixel tells whether the skin was loaded.
    QImage skinPicture(16, 16, QImage::Format_RGB32);
    skinPicture.fill(Qt::magenta);
    start([&](TinyLibrary &library) {
        // The theme file is named after the viewer form and the button, and only the next button
        // gets a skin.
        library.writeFile(u"theme/photoPreviewForm_Image7.jpg"_s, TinyLibrary::encodedPicture(skinPicture, "jpeg"));
    });
    const auto isMagenta = [this] {
        const QImage picture = viewer()->picture(u"Image7"_s)->picture();
        return near(picture.pixelColor(8, 8), QColor(Qt::magenta));
    };
    bool skinnedFromSearch = true;
    bool skinnedFromBrowser = false;
    // Opened from a search hit, the next button is hidden, and its skin is expected not to be
    // loaded.
    QVERIFY(viewFromSearch(u"دماوند"_s, [&] { skinnedFromSearch = isMagenta(); }));
    // Clears the origin the search opening set, so the browser opening is not treated as a search
    // hit.
    nav().viewOrigin = ViewOrigin::None;
    QVERIFY(viewFromBrowser(0, 0, [&] { skinnedFromBrowser = isMagenta(); }));
    QVERIFY(!skinnedFromSearch);
    QVERIFY(skinnedFromBrowser);
}

void TestPhotoViewer::photoThatCannotBeShown_data()
{
    QTest::addColumn<int>("subjectRow");
    QTest::addColumn<int>("itemRow");
    // When searchPhrase is set, the subject and item rows are not used.
    QTest::addColumn<QString>("searchPhrase"); // opened from a search hit when not empty
    QTest::addColumn<QString>("titleShown");
    QTest::addColumn<PhotoStatus>("status");
    QTest::addColumn<QString>("message");
    // Library paths use backslashes, as in the poster's detail line.
    QTest::addColumn<QString>("file"); // as the library names it, under the message

    QTest::newRow("missing file") << 0 << 2 << QString() << u"سوسن"_s << PhotoStatus::Missing
                                  << MediaPoster::missingFileMessage << u"Photo\\30\\302.jpg"_s;
    QTest::newRow("damaged file") << 0 << 3 << QString() << u"کاشی شکسته"_s << PhotoStatus::Undecodable
                                  << PhotoDecoder::message(PhotoStatus::Undecodable) << u"Photo\\30\\303.jpg"_s;
    QTest::newRow("no extension") << 0 << 4 << QString() << u"بی‌پسوند"_s << PhotoStatus::NoDecoder
                                  << MediaPoster::noExtensionMessage << u"Photo\\30\\304"_s;
    QTest::newRow("unknown kind") << 1 << 0 << QString() << u"ناشناخته"_s << PhotoStatus::NoDecoder
                                  << PhotoDecoder::message(PhotoStatus::NoDecoder) << u"Photo\\31\\310.xyz"_s;
    // Row 2 of subject 31 claims 30000 x 30000, which the decoder refuses outright as TooLarge.
    QTest::newRow("header beyond any photo") << 1 << 2 << QString() << u"بسیار بزرگ"_s << PhotoStatus::TooLarge
                                             << PhotoDecoder::message(PhotoStatus::TooLarge) << u"Photo\\31\\312.jpg"_s;
    // The hit's row is deleted after the search and before the click, so there is no title and no
    // file to name.
    QTest::newRow("search hit whose row went")
        << 0 << 0 << u"سوسن"_s << QString() << PhotoStatus::Missing << MediaPoster::noItemMessage << QString();
    QTest::newRow("missing file from a search hit") << 0 << 0 << u"سوسن"_s << u"سوسن"_s << PhotoStatus::Missing
                                                    << MediaPoster::missingFileMessage << u"Photo\\30\\302.jpg"_s;
}

void TestPhotoViewer::photoThatCannotBeShown()
{
    QFETCH(int, subjectRow);
    QFETCH(int, itemRow);
    QFETCH(QString, searchPhrase);
    QFETCH(QString, titleShown);
    QFETCH(PhotoStatus, status);
    QFETCH(QString, message);
    QFETCH(QString, file);

    start();
    QString titleSeen;
    PhotoStatus statusSeen = PhotoStatus::Ok;
    QString messageSeen;
    QString posterTitle;
    QString fileSeen;
    bool messageVisible = false;
    bool inPlaceOfThePhoto = false;
    bool hasPicture = true;
    bool stillOpen = false;
    QRect messageArea;
    QRect viewArea;
    QString afterEnlarge;
    // Reads the viewer's state, then checks that enlarge and best fit still run on an empty view
    // without changing the message.
    const auto look = [&] {
        titleSeen = title();
        statusSeen = viewer()->photoStatus();
        messageSeen = viewer()->photoMessage();
        MediaPoster *poster = viewer()->poster();
        messageVisible = poster->isVisible();
        // The poster is expected to stand in place of the picture, not over it, because there is
        // no picture.
        inPlaceOfThePhoto = poster->placement() == MediaPoster::Placement::InsteadOfPicture;
        posterTitle = poster->title();
        fileSeen = poster->detail();
        messageArea = poster->geometry();
        viewArea = view()->geometry();
        hasPicture = view()->HasPicture();
        // The buttons still work on an empty view.
        act(u"Image3"_s);
        act(u"Image5"_s);
        afterEnlarge = viewer()->photoMessage();
        stillOpen = m_program->navigator.isModal(viewer()) && viewer()->isVisible();
    };
    if (searchPhrase.isEmpty()) {
        QVERIFY(viewFromBrowser(subjectRow, itemRow, look));
    } else {
        // A hit found before its row was taken out of the library.
        const bool rowGone = titleShown.isEmpty();
        // removePhotoRow runs between the finished search and the click, so the hit still lists
        // row 302.
        QVERIFY(viewFromSearch(searchPhrase, look, [&] {
            if (rowGone)
                removePhotoRow(302);
        }));
    }
    QCOMPARE(titleSeen, titleShown);
    QCOMPARE(statusSeen, status);
    // In the words and the place the player uses: the poster over the whole view, with the
    // photo's title, the sentence and the file.
    QCOMPARE(messageSeen, message);
    QVERIFY(messageVisible);
    QVERIFY(inPlaceOfThePhoto);
    QCOMPARE(posterTitle, titleShown);
    QCOMPARE(fileSeen, file);
    // Both geometries are in the viewer's coordinates, so equal rectangles mean the poster exactly
    // covers the view.
    QCOMPARE(messageArea, viewArea);
    QVERIFY(!hasPicture);
    QCOMPARE(afterEnlarge, messageSeen);
    QVERIFY(stillOpen);
    // The failure is reported only on the poster; the program's message list stays empty.
    QVERIFY(m_program->messages.isEmpty());
}

void TestPhotoViewer::longTitleIsCutAndShownWholeWhenPointedAt()
{
    // Six repeats make the title far wider than the room the label has.
    const QString longTitle =
        QString(u"نمای بسیار دور از رشته‌کوه‌های البرز "_s).repeated(6);
    // The long title is appended as row 6 of subject 30. The test opens row 5 and steps to it with
    // Next.
    start([&](TinyLibrary &library) { library.item(MediaKind::Photo, 306, longTitle, 30, u".jpg"_s); });
    QRect shortBounds;
    QRect longBounds;
    QString longShown;
    QString tip;
    QVERIFY(viewFromBrowser(0, 5, [&] {
        // The label's size is read for the short title first, then again after the step.
        shortBounds = viewer()->control<QLabel>(u"title_label"_s)->geometry();
        act(u"Image7"_s);
        QLabel *label = viewer()->control<QLabel>(u"title_label"_s);
        longBounds = label->geometry();
        longShown = label->text();
        tip = label->toolTip();
    }));
    // Right-to-left and sized to its text: the right edge stays over the photo's right edge.
    QCOMPARE(shortBounds.right(), 615);
    QCOMPARE(longBounds.right(), 615);
    QVERIFY(shortBounds.width() < 200);
    // The long title is expected to fill the label's room out to the left edge, with its text cut.
    QCOMPARE(longBounds.left(), 0);
    QVERIFY(longShown != longTitle);
    QCOMPARE(tip, longTitle);
}

void TestPhotoViewer::damagedHeaderClaimingAHugePicture()
{
    start();
    PhotoStatus status = PhotoStatus::Missing;
    QSize natural;
    QSize held;
    QSize heldWhenEnlarged;
    bool stillOpen = false;
    // Subject 31, row 1 is the JPEG whose header claims 20000 x 20000.
    QVERIFY(viewFromBrowser(1, 1, [&] {
        status = viewer()->photoStatus();
        natural = view()->PictureSize();
        held = view()->Picture().size();
        // Enlarging asks for the "full" picture, which for 20,000 x 20,000 is a reduction too.
        act(u"Image3"_s);
        // Waits up to 60 seconds, because the reduced "full" decode of a 20000 x 20000 header may
        // be slow.
        QTRY_VERIFY_WITH_TIMEOUT(view()->Picture().size() != held, 60000);
        heldWhenEnlarged = view()->Picture().size();
        stillOpen = viewer()->isVisible() && m_program->navigator.isModal(viewer());
    }));
    // The data behind the header is that of a small picture: what is read shows, and the
    // rest is lost.
    QCOMPARE(status, PhotoStatus::Damaged);
    QCOMPARE(natural, QSize(20000, 20000));
    // The first decode is at the view's width, 603, keeping the square shape the header claims.
    QCOMPARE(held, QSize(603, 603));
    // Compared as a 64-bit product, so a large width times height cannot overflow int.
    QVERIFY(qint64(heldWhenEnlarged.width()) * heldWhenEnlarged.height() <= PhotoDecoder::fullPixelLimit);
    QVERIFY(heldWhenEnlarged.width() < 20000);
    QVERIFY(stillOpen);
}

// A library made by another tool keeps the photo's id as the text "007": it is the photo 7,
// listed as 7 and filed as Photo/32/7.jpg, the file the check looks for too.
void TestPhotoViewer::photoWithATextIdIsFiledByItsNumber_data()
{
    QTest::addColumn<QString>("fileWritten");
    QTest::addColumn<PhotoStatus>("status");
    QTest::addColumn<QString>("fileNamed");

    QTest::newRow("file named by the number") << u"Photo/32/7.jpg"_s << PhotoStatus::Ok << QString();
    QTest::newRow("file named as the id is stored")
        << u"Photo/32/007.jpg"_s << PhotoStatus::Missing << u"Photo\\32\\7.jpg"_s;
}

void TestPhotoViewer::photoWithATextIdIsFiledByItsNumber()
{
    QFETCH(QString, fileWritten);
    QFETCH(PhotoStatus, status);
    QFETCH(QString, fileNamed);

    start([&](TinyLibrary &library) {
        Library &db = library.db();
        // SQLite keeps values as given in columns with no declared type, so '007' stays text
        // instead of being turned into a number.
        db.exec(u"create table redeclared (id, title, extension, subject_id, description)"_s);
        // Copies the existing rows. select * only fits if Photo_info has these same five columns
        // in this order.
        db.exec(u"insert into redeclared select * from Photo_info"_s);
        db.exec(u"drop table Photo_info"_s);
        db.exec(u"alter table redeclared rename to Photo_info"_s);
        db.exec(u"insert into Photo_info (id, title, extension, subject_id) values ('007', 'یادگار', '.jpg', 32)"_s);
        // Subject 32 is the third photo subject, which is why the browser opens it at row 2.
        library.subject(MediaKind::Photo, 32, 0, u"یادها"_s)
            .writeFile(fileWritten, TinyLibrary::encodedPicture(quarters(QSize(80, 60)), "jpeg"));
    });
    QString itemId;
    QString titleSeen;
    PhotoStatus statusSeen = PhotoStatus::Undecodable;
    QString messageSeen;
    QString fileSeen;
    QVERIFY(viewFromBrowser(2, 0, [&] {
        itemId = nav().currentItemId;
        titleSeen = title();
        statusSeen = viewer()->photoStatus();
        messageSeen = viewer()->photoMessage();
        // The poster's detail is read only when there is a message, so a shown photo gives an
        // empty file name.
        fileSeen = messageSeen.isEmpty() ? QString() : viewer()->poster()->detail();
    }));
    QCOMPARE(itemId, u"7"_s);
    QCOMPARE(titleSeen, u"یادگار"_s);
    QCOMPARE(statusSeen, status);
    // A message is expected exactly when a file name is expected, that is, only when the file is
    // missing.
    QCOMPARE(messageSeen.isEmpty(), fileNamed.isEmpty());
    QCOMPARE(fileSeen, fileNamed);
}

void TestPhotoViewer::titlesWithMarkupAreShownAsWritten()
{
    // Photo/30/301.png is a real picture: read as markup, these titles would show it.
    const QString shortTitle = u"<b>لاله</b> &amp; <img src=\"Photo/30/301.png\">"_s;
    const QString longTitle = QString(u"<i>نمای البرز</i> <img src=\"Photo/30/301.png\"> "_s).repeated(8);
    start([&](TinyLibrary &library) {
        library.item(MediaKind::Photo, 306, shortTitle, 30, u".jpg"_s)
            .item(MediaKind::Photo, 307, longTitle, 30, u".jpg"_s);
    });
    auto *label = viewer()->control<QLabel>(u"title_label"_s);
    // The short title is added as row 6 and checked while the viewer is modal.
    QVERIFY(viewFromBrowser(0, 6, [&] { QVERIFY(ShownAsText::labelShows(label, shortTitle)); }));

    // Opened as a search hit opens it, without the modal wait, so the pointer can rest on
    // the title: cut to the room it has, still plain, and whole in the tooltip. The offscreen
    // platform hands the pointer to the main menu under the viewer, so the menu is hidden.
    m_program->navigator.hide(mainMenu());
    nav().viewOrigin = ViewOrigin::Search;
    nav().currentItemId = u"307"_s;
    // Shown without a modal loop, so the test continues at once and can move the pointer.
    m_program->navigator.show(viewer());
    QVERIFY(label->text() != longTitle);
    QVERIFY(ShownAsText::labelShows(label, label->text()));
    QCOMPARE(label->toolTip(), longTitle);
    // Moving to the viewer first makes the next move a fresh entry onto the label, which brings up
    // its tooltip.
    QTest::mouseMove(viewer(), QPoint(700, 500));
    QTest::mouseMove(label, QPoint(label->width() - 20, label->height() / 2));
    QTRY_VERIFY(QToolTip::isVisible());
    const QString tipShown = ShownAsText::toolTipShown(QToolTip::text());
    QToolTip::hideText();
    // The viewer is closed before the comparison, so a failing QCOMPARE does not leave it open for
    // the next test.
    m_program->navigator.close(viewer());
    QCOMPARE(tipShown, longTitle);
}

void TestPhotoViewer::saysWhatIsWrongAsThePlayerDoes()
{
    start([](TinyLibrary &library) {
        // A sound item with no extension, the same fault as photo row 4, so the two messages can
        // be compared.
        library.subject(MediaKind::Sound, 7, 0, u"آواها"_s).item(MediaKind::Sound, 15, u"بی‌پسوند"_s, 7);
    });
    QString photoSays;
    QFont photoFont;
    QVERIFY(viewFromBrowser(0, 4, [&] {
        photoSays = viewer()->photoMessage();
        photoFont = viewer()->poster()->font();
    }));
    // A sound whose row names no file either, in the player.
    auto *player = m_program->window<TfilmViewForm>(&ProgramWindows::filmViewForm);
    // Sets the navigator state as a search hit would, so the player opens sound 15 directly.
    nav().mediaKind = MediaKind::Sound;
    nav().currentItemId = u"15"_s;
    nav().viewOrigin = ViewOrigin::Search;
    m_program->navigator.show(player);
    // The player's poster is found as a child, because the player widget exposes no getter for it.
    auto *soundPoster = player->player()->findChild<MediaPoster *>();
    QVERIFY(soundPoster && soundPoster->isVisible());
    const QString soundSays = player->player()->message();
    const QFont soundFont = soundPoster->font();
    m_program->navigator.close(player);

    QCOMPARE(photoSays, MediaPoster::noExtensionMessage);
    QCOMPARE(soundSays, photoSays);
    // The photo's poster and the player's poster must use the same font as well as the same
    // sentence.
    QCOMPARE(photoFont, soundFont);
}

void TestPhotoViewer::damagedPhotoShowsWhatWasReadAndSaysSo()
{
    // The first half of a photo's file: the top of the picture is in it, the rest is lost.
    const QByteArray whole = TinyLibrary::encodedPicture(quarters(QSize(800, 600)), "jpeg");
    start([&](TinyLibrary &library) {
        library.item(MediaKind::Photo, 306, u"نیمه"_s, 30, u".jpg"_s)
            .writeFile(u"Photo/30/306.jpg"_s, whole.left(whole.size() / 2));
    });
    PhotoStatus status = PhotoStatus::Ok;
    bool hasPicture = false;
    QString message;
    QString file;
    bool overThePhoto = false;
    bool shown = false;
    QImage screen;
    // The half file is added as row 6 of subject 30.
    QVERIFY(viewFromBrowser(0, 6, [&] {
        status = viewer()->photoStatus();
        hasPicture = view()->HasPicture();
        message = viewer()->photoMessage();
        file = viewer()->poster()->detail();
        overThePhoto = viewer()->poster()->placement() == MediaPoster::Placement::OverPicture;
        shown = viewer()->poster()->isVisible();
        // Grabs the viewer's area under the view, rather than the view alone, so the poster laid
        // over it appears in the image.
        screen = viewer()->grab(view()->geometry()).toImage();
    }));
    QCOMPARE(status, PhotoStatus::Damaged);
    QVERIFY(hasPicture);
    QCOMPARE(message, PhotoDecoder::message(PhotoStatus::Damaged));
    QCOMPARE(file, u"Photo\\30\\306.jpg"_s);
    QVERIFY(shown);
    QVERIFY(overThePhoto);
    // What was read shows: the top quarters, stretched over the view as ever.
    QVERIFY(near(screen.pixelColor(4, 4), red));
    QVERIFY(near(screen.pixelColor(598, 4), green));
    // The sentence stands in a dark band along the bottom, over what was lost.
    QVERIFY(screen.pixelColor(300, screen.height() - 4).lightness() < 80);
}

void TestPhotoViewer::zoomWhoseFullPictureFailsKeepsTheReducedOne()
{
    start();
    QSize held;
    QString before;
    QString message;
    bool overThePhoto = false;
    QSize heldAfter;
    double scale = 0;
    QImage screen;
    bool barsShown = false;
    bool posterOnClient = false;
    QVERIFY(viewFromBrowser(0, 0, [&] {
        held = view()->Picture().size();
        before = viewer()->photoMessage();
        // The library's disk is taken out while the photo shows, then the photo is enlarged.
        QVERIFY(QFile::remove(QDir(m_dir->path()).filePath(u"Photo/30/300.jpg"_s)));
        act(u"Image3"_s);
        // The full decode is asynchronous, so the test waits for its failure message to appear.
        QTRY_VERIFY(!viewer()->photoMessage().isEmpty());
        message = viewer()->photoMessage();
        overThePhoto = viewer()->poster()->placement() == MediaPoster::Placement::OverPicture;
        heldAfter = view()->Picture().size();
        scale = view()->Scale();
        screen = viewer()->grab(view()->geometry()).toImage();
        // The band keeps off the scroll bars the enlarged photo has now.
        barsShown = view()->HorizontalScrollBar()->isVisible();
        // The client rectangle, which excludes the scroll bars, mapped into the viewer's
        // coordinates to match the poster's geometry.
        const QRect client(view()->mapTo(viewer(), view()->ClientRect().topLeft()), view()->ClientSize());
        QTRY_COMPARE(viewer()->poster()->geometry(), client);
        posterOnClient = true;
    }));
    QVERIFY(barsShown);
    QVERIFY(posterOnClient);
    QVERIFY(before.isEmpty());
    QVERIFY(held != QSize(800, 600));
    // The full-picture sentence for a missing file, not the message used when the first opening
    // fails.
    QCOMPARE(message, PhotoDecoder::fullPictureMessage(PhotoStatus::Missing));
    QVERIFY(overThePhoto);
    // The reduced picture stays on show, enlarged.
    QCOMPARE(heldAfter, held);
    QCOMPARE(scale, 1.5);
    // The photo's centre stays at the view's centre after the enlarge. A point 20 left and 40 up
    // from the middle therefore falls in the red top-left quarter.
    QVERIFY(near(screen.pixelColor(screen.width() / 2 - 20, screen.height() / 2 - 40), red));
}

void TestPhotoViewer::leavingLetsThePictureGo()
{
    start();
    DisplayCopy::Kind copyWhileZoomed = DisplayCopy::Kind::None;
    QSize heldWhileZoomed;
    QVERIFY(viewFromBrowser(0, 0, [&] {
        act(u"Image3"_s);
        // At 1.5 the full 800 x 600 picture is decoded, which gives the view a display copy to
        // release later.
        QTRY_COMPARE(view()->Picture().size(), QSize(800, 600));
        heldWhileZoomed = view()->Picture().size();
        copyWhileZoomed = view()->DisplayCopyKind();
        // Escape closes the viewer inside the body; whileModal then finds it no longer modal and
        // does not close it again.
        act(u"Escape"_s);
    }));
    QVERIFY(!viewer()->isVisible());
    QCOMPARE(heldWhileZoomed, QSize(800, 600));
    QVERIFY(copyWhileZoomed != DisplayCopy::Kind::None);
    // Hidden, the viewer holds no copy of the photo: neither the picture nor the display copy.
    QVERIFY(view()->Picture().isNull());
    QVERIFY(!view()->HasPicture());
    QCOMPARE(view()->DisplayCopyKind(), DisplayCopy::Kind::None);

    // Shown again, the photo is back.
    QImage screen;
    // Opening the same photo again has to decode it afresh, because nothing was kept while the
    // viewer was hidden.
    QVERIFY(viewFromBrowser(0, 0, [&] { screen = view()->grab().toImage(); }));
    QVERIFY(near(screen.pixelColor(4, 4), red));
    QVERIFY(near(screen.pixelColor(598, 404), yellow));
}

// Supplies the program's test entry point for this class; the moc file below provides the slot
// metadata QTest needs.
GANJINE_TEST_MAIN(TestPhotoViewer)
#include "TestPhotoViewer.moc"
