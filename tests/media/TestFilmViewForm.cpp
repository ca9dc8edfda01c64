/*
 * Drives the program's film and sound player against a tiny library written into a temporary
 * folder, with real media files generated once in initTestCase. start writes the rows, the files
 * and an optional skin, then starts the program. open sets the navigation state and reshows the
 * player so that it loads the chosen item. Most tests then wait with playingAt until the engine is
 * really playing past a position before they act. The tests cover layout, the poster shown for
 * items that cannot play, jumps, keys, the position bar, volume, the title label, and where Back
 * and Home lead.
 */
#include <sys/stat.h>

#include <functional>
#include <memory>

#include <QAudioOutput>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include "media/MediaFixtures.h"
#include "media/MediaPlayerView.h"
#include "media/MediaPoster.h"
#include "media/TfilmViewForm.h"
#include "media/TransportBar.h"
#include "store/Library.h"
#include "store/MediaQueries.h"
#include "search/TsearchForm.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/ShownAsText.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// A generous wait, since the media engine opens, decodes and reports state asynchronously.
constexpr int kMediaTimeoutMs = 30000;
// Long enough for the jump rows: from 60 s, a 30 s jump passes the 70 s end, and the total reads
// 01:10.
constexpr int kToneSeconds = 70;

// Made once for all the tests: the engine plays them, nothing changes them.
QByteArray tone;
// A 40 second film, so a jump from 2 s to 32 s stays inside it and its total reads 00:40.
QByteArray colorFilm;

// A picture on this machine that a title read as markup would show.
QByteArray redPicture()
{
    // Written as Sound/7/picture.png, the picture that item 18's img tag names, so a label that
    // rendered that title as markup would show red instead of the text.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    return TinyLibrary::encodedPicture(image, "PNG");
}

// Sounds of subject 7 and films of subject 3. The tone and the colour film are real files;
// the other rows point at files that are missing, unreadable or not named at all.
void fillLibrary(TinyLibrary &library)
{
    // Item 12 has the real tone. Item 13 has no file written. Item 14 is 4096 bytes of 'x'. Items
    // 16 and 18 have markup in their titles, and items 17 and 18 have titles too long for the
    // window.
    library.subject(MediaKind::Sound, 7, 0, u"آواها"_s)
        .subject(MediaKind::Sound, 8, 0, u"دیگر"_s)
        .item(MediaKind::Sound, 12, u"نوای آزمون"_s, 7, u".wav"_s)
        .item(MediaKind::Sound, 13, u"صدای گم‌شده"_s, 7, u".mp3"_s)
        .item(MediaKind::Sound, 14, u"صدای خراب"_s, 7, u".ogg"_s)
        .item(MediaKind::Sound, 15, u"بی‌پسوند"_s, 7, u".wav"_s)
        .item(MediaKind::Sound, 16, u"<b>درشت</b> نیست"_s, 7, u".wav"_s)
        .item(MediaKind::Sound, 18, QString(u"<img src=\"Sound/7/picture.png\"> &amp; "_s).repeated(12), 7, u".wav"_s)
        .item(
            MediaKind::Sound, 17,
            u"عنوانی بسیار بلند که در پهنای پنجره نمی‌گنجد و باید "
            u"بریده "
            u"شود، "
            u"با دنباله‌ای که باز هم ادامه دارد و ادامه دارد و ادامه "
            u"دارد، "
            u"و باز هم واژه‌هایی می‌آیند که تنها برای بلندتر کردن این عنوان نوشته شده‌اند"_s,
            7, u".wav"_s)
        .subject(MediaKind::Film, 3, 0, u"فیلم‌ها"_s)
        .item(MediaKind::Film, 30, u"فیلم رنگ‌ها"_s, 3, u".avi"_s)
        .writeFile(u"Sound/7/12.wav"_s, tone)
        .writeFile(u"Sound/7/14.ogg"_s, QByteArray(4096, 'x'))
        .writeFile(u"Sound/7/picture.png"_s, redPicture())
        .writeFile(u"Film/3/30.avi"_s, colorFilm);
    // Row 15 is given a NULL extension directly in the table; itemThatCannotPlay expects
    // noExtensionMessage for it.
    library.db().exec(u"update Sound_info set extension=NULL where id=15"_s);
}

} // namespace

// The film and sound player of the whole program on a tiny library, playing real generated
// files through the media engine. Windows are driven as a person drives them: picture
// buttons clicked, keys pressed, the position bar pressed and dragged.
class TestFilmViewForm : public ProgramTest
{
    Q_OBJECT

private slots:
    // Registering ProgramWindow* lets QSignalSpy record activationRan and lets backAndHome read
    // the window back with value<ProgramWindow *>().
    void initTestCase();

    void openedFromTheMediaBrowser();
    void filePathAsTheLibraryNamesIt_data();
    void filePathAsTheLibraryNamesIt();
    void playerKeepsTenPixelsInsideThePanel_data();
    void playerKeepsTenPixelsInsideThePanel();
    void itemThatCannotPlay_data();
    void itemThatCannotPlay();
    void theSameMissingFileIsLookedForAgain();
    void fileThatIsAFifoIsMissing();
    void aBrokenItemLeftAtOnceDoesNotSpoilTheNext();
    void playsAtOnceAndTheTimeRuns_data();
    void playsAtOnceAndTheTimeRuns();
    void aFilmAfterAnotherItemStillShowsItsPictures();
    void jumps_data();
    void jumps();
    void pauseThenPlayOrJump_data();
    void pauseThenPlayOrJump();
    void keys();
    void spaceOnAFocusedPictureButtonPressesIt();
    void positionBarSeeksWhenPressedAndDragged();
    void volumeAndMute();
    void playedPartOfTheBarRunsFromTheRight();
    void titleIsShownAsWrittenAndSizedToIt_data();
    void titleIsShownAsWrittenAndSizedToIt();
    void backAndHome_data();
    void backAndHome();

private:
    void start(const QString &iniText = {});
    // Opens the player as the search window does, without the modal wait.
    void open(MediaKind kind, const QString &itemId);
    // Returns false when the timeout passes before the engine is both playing and at or past
    // atLeastMs.
    bool playingAt(qint64 atLeastMs) const;

    // Looked up through the running program on each call rather than stored, so every accessor
    // follows the program that start created.
    TfilmViewForm *player() const { return m_program->window<TfilmViewForm>(&ProgramWindows::filmViewForm); }
    MediaPlayerView *view() const { return player()->player(); }
    QMediaPlayer *engine() const { return view()->mediaPlayer(); }
    PictureControl *button(const QString &name) const { return player()->picture(name); }
    NavigationState &nav() const { return m_program->context.nav; }
};

// The fixtures are built once here and shared by every test; each test writes them into its own
// library through fillLibrary.
void TestFilmViewForm::initTestCase()
{
    qRegisterMetaType<ProgramWindow *>();
    tone = MediaFixtures::toneWave(kToneSeconds);
    colorFilm = MediaFixtures::colorFilm(40);
}

void TestFilmViewForm::start(const QString &iniText)
{
    {
        // The block ends the TinyLibrary before the program opens the same folder.
        TinyLibrary library(m_dir->path());
        fillLibrary(library);
        // The skin file is written only when a test gives one; otherwise the window keeps its
        // built-in layout.
        if (!iniText.isEmpty())
            library.writeFile(u"theme/filmViewForm.ini"_s, iniText.toUtf8());
    }
    startProgramOnFolder();
    QVERIFY(m_program->context.connection.isOpen());
    QVERIFY(view());
}

void TestFilmViewForm::open(MediaKind kind, const QString &itemId)
{
    nav().mediaKind = kind;
    nav().currentItemId = itemId;
    nav().viewOrigin = ViewOrigin::Search;
    // Hiding first means show runs again even when the player is already open, which is how the
    // tests that call open twice get the new item loaded.
    m_program->navigator.hide(player());
    m_program->navigator.show(player());
}

bool TestFilmViewForm::playingAt(qint64 atLeastMs) const
{
    return QTest::qWaitFor(
        [&] { return engine()->playbackState() == QMediaPlayer::PlayingState && engine()->position() >= atLeastMs; },
        kMediaTimeoutMs);
}

// The program is entered through its own windows: main form, media browser, then player, with each
// opened as a modal loop inside the last.
void TestFilmViewForm::openedFromTheMediaBrowser()
{
    start();
    ProgramWindow *gallery = m_program->windows().galleryForm;
    m_program->navigator.show(m_program->windows().mainForm);
    // Results are saved into locals and checked after the loops end, because a failing QVERIFY
    // inside a lambda only returns from that lambda.
    bool modal = false;
    bool played = false;
    QString title;
    QString elapsed;
    // The media browser, opened for sounds, shows subject 7 with its first sound selected.
    m_program->whileModal(
        gallery, [&] { ProgramHarness::click(m_program->windows().mainForm->picture(u"Image5"_s)); },
        [&] {
            m_program->whileModal(
                player(), [&] { ProgramHarness::click(gallery->picture(u"Image3"_s)); },
                [&] {
                    modal = m_program->navigator.isModal(player());
                    played = playingAt(1000);
                    title = player()->control<QLabel>(u"title_label"_s)->text();
                    elapsed = view()->transportBar()->elapsedText();
                    // Image6 is Back; it closes the player's modal loop, and control returns to
                    // the browser's loop.
                    ProgramHarness::click(button(u"Image6"_s));
                });
            // Back reopened the browser, rebuilt on its first subject.
            QVERIFY(gallery->isVisible());
            // Closing the browser ends the outer loop so that the checks below can run.
            ProgramHarness::click(gallery->picture(u"Image5"_s));
        });

    QVERIFY(modal);
    QVERIFY(played);
    QCOMPARE(title, u"نوای آزمون"_s);
    // The elapsed time is two Persian digits, a colon and two more, for example ۰۰:۰۱.
    QVERIFY2(elapsed.contains(QRegularExpression(u"^[۰-۹]{2}:[۰-۹]{2}$"_s)), qPrintable(elapsed));
    QVERIFY(!player()->isVisible());
    // Back stopped the playing.
    QCOMPARE(engine()->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(m_program->messages.isEmpty());
}

void TestFilmViewForm::filePathAsTheLibraryNamesIt_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("tail");

    // The library names a file as subject folder, then id plus extension, with backslashes:
    // subject 7, id 12 and .mp3 give \Sound\7\12.mp3 after the library folder.
    QTest::newRow("subject 7, id 12, .mp3") << MediaKind::Sound << 7LL << 12LL << u".mp3"_s << u"\\Sound\\7\\12.mp3"_s;
    QTest::newRow("a film") << MediaKind::Film << 3LL << 31LL << u".webm"_s << u"\\Film\\3\\31.webm"_s;
    // With no extension there is no dot either, just \Sound\7\21.
    QTest::newRow("an empty extension") << MediaKind::Sound << 7LL << 21LL << QString() << u"\\Sound\\7\\21"_s;
}

void TestFilmViewForm::filePathAsTheLibraryNamesIt()
{
    QFETCH(MediaKind, kind);
    QFETCH(qint64, subject);
    QFETCH(qint64, id);
    QFETCH(QString, extension);
    QFETCH(QString, tail);

    {
        TinyLibrary library(m_dir->path());
        library.subject(kind, subject, 0, u"موضوع"_s).item(kind, id, u"مورد"_s, subject, extension);
        // An empty extension is empty text in the row, not NULL.
        if (extension.isEmpty())
            library.db().exec(u"update %1 set extension='' where id=?"_s.arg(MediaKinds::itemTable(kind)), {id});
    }
    startProgramOnFolder();
    open(kind, QString::number(id));

    QString base = m_dir->path();
    // mediaFilePath uses backslashes throughout, so the expected folder part is converted to
    // match.
    base.replace(u'/', u'\\');
    QCOMPARE(player()->mediaFilePath(), base + tail);
    // The engine is handed the same file as a path of this machine.
    QString real = tail;
    real.replace(u'\\', u'/');
    QCOMPARE(view()->file(), m_dir->path() + real);
}

void TestFilmViewForm::playerKeepsTenPixelsInsideThePanel_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("playerBounds");

    // The player sits 10 pixels inside the panel on every side: a 593 x 425 panel gives 573 x 405
    // at (10, 10).
    QTest::newRow("the design") << QString() << QRect(24, 140, 593, 425) << QRect(10, 10, 573, 405);
    // A 400 x 300 panel from the skin leaves 380 x 280.
    QTest::newRow("a skin's 400 x 300 panel") << u"[JvPanel2]\nLeft=30\nTop=150\nWidth=400\nHeight=300\n"_s
                                              << QRect(30, 150, 400, 300) << QRect(10, 10, 380, 280);
    // The skin places the player too; its place inside the panel wins at every showing.
    QTest::newRow("a skin that places the player")
        << u"[JvPanel2]\nWidth=400\nHeight=300\n[WindowsMediaPlayer1]\nLeft=0\nTop=0\nWidth=591\nHeight=423\n"_s
        << QRect(24, 140, 400, 300) << QRect(10, 10, 380, 280);
    // Removing 20 from 15 x 12 would go negative, so the player's size is held at 0 x 0 while it
    // keeps the 10 pixel offset.
    QTest::newRow("a panel too small for the margin")
        << u"[JvPanel2]\nWidth=15\nHeight=12\n"_s << QRect(24, 140, 15, 12) << QRect(10, 10, 0, 0);
}

void TestFilmViewForm::playerKeepsTenPixelsInsideThePanel()
{
    QFETCH(QString, ini);
    QFETCH(QRect, panel);
    QFETCH(QRect, playerBounds);

    start(ini);
    open(MediaKind::Sound, u"12"_s);
    QCOMPARE(player()->component(u"JvPanel2"_s)->geometry(), panel);
    // The player must be a child of JvPanel2, so its geometry is measured inside the panel.
    QCOMPARE(view()->parentWidget(), player()->component(u"JvPanel2"_s));
    QCOMPARE(view()->geometry(), playerBounds);
}

// The player would open it and wait for a writer that never comes.
void TestFilmViewForm::fileThatIsAFifoIsMissing()
{
    start();
    // mkfifo returns 0 on success; the named pipe takes the place of item 13's missing file.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->path() + u"/Sound/7/13.mp3"_s).constData(), 0644), 0);
    open(MediaKind::Sound, u"13"_s);
    QTRY_COMPARE_WITH_TIMEOUT(view()->message(), MediaPoster::missingFileMessage, kMediaTimeoutMs);
    QVERIFY(view()->findChild<MediaPoster *>()->isVisible());
    // An empty file() shows that the engine was never handed the pipe.
    QCOMPARE(view()->file(), QString());
}

void TestFilmViewForm::itemThatCannotPlay_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");

    // detail is the file path relative to the library, or empty when no row was found.
    QTest::newRow("missing file") << MediaKind::Sound << u"13"_s << u"صدای گم‌شده"_s
                                  << MediaPoster::missingFileMessage << u"Sound\\7\\13.mp3"_s;
    QTest::newRow("file no decoder reads") << MediaKind::Sound << u"14"_s << u"صدای خراب"_s
                                           << MediaPlayerView::unplayableFileMessage << u"Sound\\7\\14.ogg"_s;
    QTest::newRow("NULL extension") << MediaKind::Sound << u"15"_s << u"بی‌پسوند"_s
                                    << MediaPoster::noExtensionMessage << u"Sound\\7\\15"_s;
    QTest::newRow("no row for the id") << MediaKind::Sound << u"99"_s << QString() << MediaPoster::noItemMessage
                                       << QString();
    // An id that is not a number finds no row at all; it does not select some other row.
    QTest::newRow("an id that is no number")
        << MediaKind::Film << u"3 or 1=1"_s << QString() << MediaPoster::noItemMessage << QString();
}

void TestFilmViewForm::itemThatCannotPlay()
{
    QFETCH(MediaKind, kind);
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, detail);

    start();
    open(kind, id);
    QTRY_COMPARE_WITH_TIMEOUT(view()->message(), message, kMediaTimeoutMs);
    auto *poster = view()->findChild<MediaPoster *>();
    QVERIFY(poster->isVisible());
    QCOMPARE(poster->title(), title);
    QCOMPARE(player()->control<QLabel>(u"title_label"_s)->text(), title);
    QVERIFY(!view()->hasPlayableMedia());
    // Nothing to play: the buttons do nothing, and no dialog was shown.
    ProgramHarness::click(button(u"Image2"_s));
    ProgramHarness::click(button(u"Image4"_s));
    QVERIFY(!view()->transportBar()->isPlaying());
    QVERIFY(!view()->transportBar()->findChild<QToolButton *>(u"playPauseButton"_s)->isEnabled());
    QVERIFY(m_program->messages.isEmpty());
    QCOMPARE(poster->detail(), detail);

    // The window stays usable: the next item plays.
    m_program->navigator.hide(player());
    nav().mediaKind = MediaKind::Sound;
    nav().currentItemId = u"12"_s;
    m_program->navigator.show(player());
    // The message is cleared once a playable item loads, so the earlier failure does not stick to
    // the window.
    QVERIFY(playingAt(500));
    QVERIFY(view()->message().isEmpty());
}

void TestFilmViewForm::theSameMissingFileIsLookedForAgain()
{
    start();
    open(MediaKind::Sound, u"13"_s);
    QTRY_COMPARE_WITH_TIMEOUT(view()->message(), MediaPoster::missingFileMessage, kMediaTimeoutMs);
    // Item 13 now holds the WAVE tone under its .mp3 name. Reopening must check the disk again
    // rather than keep the earlier missing result.
    QVERIFY(QFile::copy(m_dir->filePath(u"Sound/7/12.wav"_s), m_dir->filePath(u"Sound/7/13.mp3"_s)));
    open(MediaKind::Sound, u"13"_s);
    QVERIFY(playingAt(500));
    QVERIFY(view()->message().isEmpty());
}

void TestFilmViewForm::aBrokenItemLeftAtOnceDoesNotSpoilTheNext()
{
    start();
    // The engine reports a broken file more than once, some time apart; the next item may be
    // open by the time the last report comes.
    open(MediaKind::Sound, u"14"_s);
    QTRY_COMPARE_WITH_TIMEOUT(view()->message(), MediaPlayerView::unplayableFileMessage, kMediaTimeoutMs);
    open(MediaKind::Sound, u"12"_s);
    // Playing on to 1.5 s leaves time for a late broken-file report from item 14 to arrive; the
    // message must still be empty afterwards.
    QVERIFY(playingAt(1500));
    QVERIFY(view()->message().isEmpty());
    QVERIFY(view()->hasPlayableMedia());
    QVERIFY(view()->transportBar()->isPlaying());
}

void TestFilmViewForm::playsAtOnceAndTheTimeRuns_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("total");
    // The 70 s tone reads ۰۱:۱۰ and the 40 s film reads ۰۰:۴۰.
    QTest::newRow("sound") << MediaKind::Sound << u"12"_s << false << u"۰۱:۱۰"_s;
    QTest::newRow("film") << MediaKind::Film << u"30"_s << true << u"۰۰:۴۰"_s;
}

void TestFilmViewForm::playsAtOnceAndTheTimeRuns()
{
    QFETCH(MediaKind, kind);
    QFETCH(QString, id);
    QFETCH(bool, video);
    QFETCH(QString, total);

    start();
    open(kind, id);
    QVERIFY(playingAt(1200));
    QCOMPARE(view()->showsVideo(), video);
    // A sound shows its title in the picture area rather than a black box.
    auto *poster = view()->findChild<MediaPoster *>();
    // A film shows its pictures and hides the poster; a sound shows the poster.
    QCOMPARE(poster->isVisible(), !video);
    QTRY_COMPARE_WITH_TIMEOUT(view()->transportBar()->totalText(), total, kMediaTimeoutMs);
    QVERIFY(view()->transportBar()->isPlaying());
    // After at least 1.2 s of playing, the elapsed time must have moved off zero.
    QVERIFY(view()->transportBar()->elapsedText() != u"۰۰:۰۰"_s);
}

void TestFilmViewForm::aFilmAfterAnotherItemStillShowsItsPictures()
{
    start();
    open(MediaKind::Film, u"30"_s);
    QVERIFY(playingAt(500));
    auto *video = view()->findChild<QVideoWidget *>();
    QVERIFY(video);
    // Waiting for a first real frame proves that the film drew pictures before the sound took
    // over.
    QTRY_VERIFY_WITH_TIMEOUT(video->videoSink()->videoFrame().isValid(), kMediaTimeoutMs);
    open(MediaKind::Sound, u"12"_s);
    QVERIFY(playingAt(500));
    QVERIFY(!view()->showsVideo());
    // Each item has an engine of its own; the picture area goes from one to the next.
    open(MediaKind::Film, u"30"_s);
    // The spy is set up before playback is confirmed, so it catches frames from the film's second
    // run.
    QSignalSpy frames(video->videoSink(), &QVideoSink::videoFrameChanged);
    QVERIFY(playingAt(500));
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, kMediaTimeoutMs);
    QVERIFY(view()->showsVideo());
    // The last frame must have the fixture's 160 x 120 size, which shows that it came from this
    // film.
    QCOMPARE(frames.last().first().value<QVideoFrame>().size(), QSize(160, 120));
}

void TestFilmViewForm::jumps_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QString>("jumpButton");
    QTest::addColumn<qint64>("landing"); // -1: the item ended

    // Image5 goes back 30 s, so a jump from 10 s would reach −20 s; it lands at 0 instead. From 50
    // s it lands at 20 s.
    QTest::newRow("-20 seconds plays from the start") << MediaKind::Sound << u"12"_s << 10'000LL << u"Image5"_s << 0LL;
    QTest::newRow("30 seconds back") << MediaKind::Sound << u"12"_s << 50'000LL << u"Image5"_s << 20'000LL;
    // Image4 goes on 30 s: 5 s becomes 35 s, but 60 s would pass the 70 s end, which stops the
    // item.
    QTest::newRow("30 seconds on") << MediaKind::Sound << u"12"_s << 5'000LL << u"Image4"_s << 35'000LL;
    QTest::newRow("past the end ends the item") << MediaKind::Sound << u"12"_s << 60'000LL << u"Image4"_s << -1LL;
    QTest::newRow("a film 30 seconds on") << MediaKind::Film << u"30"_s << 2'000LL << u"Image4"_s << 32'000LL;
}

void TestFilmViewForm::jumps()
{
    QFETCH(MediaKind, kind);
    QFETCH(QString, id);
    QFETCH(qint64, from);
    QFETCH(QString, jumpButton);
    QFETCH(qint64, landing);

    start();
    open(kind, id);
    QVERIFY(playingAt(200));
    view()->setPosition(from);
    QVERIFY(playingAt(from));
    // Checking that the engine is close to from makes sure that the later landing comes from the
    // click and not from a slow seek.
    QVERIFY(engine()->position() < from + 5000);
    ProgramHarness::click(button(jumpButton));
    if (landing < 0) {
        QTRY_COMPARE_WITH_TIMEOUT(engine()->playbackState(), QMediaPlayer::StoppedState, kMediaTimeoutMs);
        QVERIFY(!view()->transportBar()->isPlaying());
        return;
    }
    // A landing counts only while the engine plays, within 4 s after the target, and for a
    // backward jump only once the engine is before the starting point.
    const bool landed = QTest::qWaitFor(
        [&] {
            const qint64 at = engine()->position();
            return engine()->playbackState() == QMediaPlayer::PlayingState && at >= landing && at < landing + 4000
                && (landing >= from || at < from);
        },
        kMediaTimeoutMs);
    QVERIFY2(landed, qPrintable(QString::number(engine()->position())));
}

void TestFilmViewForm::pauseThenPlayOrJump_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<qint64>("by");
    // Image2 resumes where the pause left off; Image4 resumes 30 s further on.
    QTest::newRow("pause, then play") << u"Image2"_s << 0LL;
    QTest::newRow("pause, then 30 seconds on") << u"Image4"_s << 30'000LL;
}

void TestFilmViewForm::pauseThenPlayOrJump()
{
    QFETCH(QString, then);
    QFETCH(qint64, by);

    start();
    open(MediaKind::Sound, u"12"_s);
    QVERIFY(playingAt(200));
    view()->setPosition(20'000);
    QVERIFY(playingAt(20'000));
    ProgramHarness::click(button(u"Image3"_s));
    QTRY_COMPARE_WITH_TIMEOUT(engine()->playbackState(), QMediaPlayer::PausedState, kMediaTimeoutMs);
    QVERIFY(!view()->transportBar()->isPlaying());
    const qint64 paused = engine()->position();

    // The spy is attached before the click so that its first entry is the first position reported
    // after resuming.
    QSignalSpy moved(engine(), &QMediaPlayer::positionChanged);
    ProgramHarness::click(button(then));
    QVERIFY(playingAt(paused + by + 300));
    QVERIFY(!moved.isEmpty());
    // The first position the engine reports after the click is where the pause left it (or 30
    // seconds on), not the start.
    const qint64 first = moved.first().first().toLongLong();
    // For a pause at 20 300 ms, the first report must lie in [19 800, 23 300) for play, or in [49
    // 800, 53 300) for the jump.
    QVERIFY2(first >= paused + by - 500 && first < paused + by + 3000,
             qPrintable(u"%1 after a pause at %2"_s.arg(first).arg(paused)));
    QVERIFY(view()->transportBar()->isPlaying());
}

void TestFilmViewForm::keys()
{
    start();
    open(MediaKind::Sound, u"12"_s);
    QVERIFY(playingAt(200));
    view()->setPosition(20'000);
    QVERIFY(playingAt(20'000));

    QTest::keyClick(view(), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(engine()->playbackState(), QMediaPlayer::PausedState, kMediaTimeoutMs);
    const qint64 paused = engine()->position();
    // In right-to-left text time runs leftwards: the left arrow is forward, and stays paused.
    QTest::keyClick(view(), Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(engine()->position() >= paused + 4500, kMediaTimeoutMs);
    QVERIFY(engine()->position() < paused + 5500);
    QCOMPARE(engine()->playbackState(), QMediaPlayer::PausedState);
    // Two right arrows go back 10 s from paused + 5 s, which ends at paused − 5 s.
    QTest::keyClick(view(), Qt::Key_Right);
    QTest::keyClick(view(), Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(engine()->position() <= paused - 4500, kMediaTimeoutMs);
    QTest::keyClick(view(), Qt::Key_Space);
    QVERIFY(playingAt(paused - 4000));

    QCOMPARE(view()->transportBar()->volume(), 50);
    // Each up or down key moves the volume by 5: 50 goes to 55, then down twice to 45.
    QTest::keyClick(view(), Qt::Key_Up);
    QCOMPARE(view()->transportBar()->volume(), 55);
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), Qt::Key_Down);
    QCOMPARE(view()->transportBar()->volume(), 45);
    // The bar's 45 maps to less than 0.45 on the output, since the mapping is not linear.
    QVERIFY(view()->audioOutput()->volume() < 0.45f);
    // Keys reach the player wherever the focus is in the window.
    QTest::keyClick(player()->component(u"JvPanel2"_s), Qt::Key_Up);
    QCOMPARE(view()->transportBar()->volume(), 50);
}

void TestFilmViewForm::spaceOnAFocusedPictureButtonPressesIt()
{
    start();
    open(MediaKind::Sound, u"12"_s);
    QVERIFY(playingAt(200));
    PictureControl *pause = button(u"Image3"_s);
    // Focus on the button makes space go to the button rather than to the player's own handling.
    pause->setFocus();
    QTest::keyClick(pause, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(engine()->playbackState(), QMediaPlayer::PausedState, kMediaTimeoutMs);
    // Space on the focused pause button pressed pause again rather than resuming.
    QTest::keyClick(pause, Qt::Key_Space);
    QCOMPARE(engine()->playbackState(), QMediaPlayer::PausedState);
}

void TestFilmViewForm::positionBarSeeksWhenPressedAndDragged()
{
    start();
    open(MediaKind::Sound, u"12"_s);
    QVERIFY(playingAt(200));
    // A duration above 60 s means the bar has the tone's full range before it is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(engine()->duration() > 60'000, kMediaTimeoutMs);
    auto *bar = view()->transportBar()->findChild<QSlider *>(u"positionSlider"_s);
    QVERIFY(bar->isEnabled());
    // The bar starts at the right: a press near its left end is near the end of the item.
    const QPoint nearLeft(bar->width() / 10, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, nearLeft);
    QTRY_VERIFY_WITH_TIMEOUT(engine()->position() > 50'000, kMediaTimeoutMs);
    // Dragging to the middle seeks while the button is still held.
    QMouseEvent drag(QEvent::MouseMove, QPointF(bar->width() / 2, bar->height() / 2),
                     bar->mapToGlobal(QPointF(bar->width() / 2, bar->height() / 2)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &drag);
    QTRY_VERIFY_WITH_TIMEOUT(engine()->position() > 30'000 && engine()->position() < 45'000, kMediaTimeoutMs);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    QVERIFY(playingAt(30'000));
}

void TestFilmViewForm::volumeAndMute()
{
    start();
    open(MediaKind::Sound, u"12"_s);
    QVERIFY(playingAt(200));
    auto *mute = view()->transportBar()->findChild<QToolButton *>(u"muteButton"_s);
    QVERIFY(!view()->audioOutput()->isMuted());
    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(view()->audioOutput()->isMuted());
    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(!view()->audioOutput()->isMuted());
    // Volume 50 on the bar is half the loudness, not half the amplitude.
    QVERIFY(view()->audioOutput()->volume() > 0.05f && view()->audioOutput()->volume() < 0.5f);
    auto *stop = view()->transportBar()->findChild<QToolButton *>(u"stopButton"_s);
    // Stop, then the play/pause button, must start playing again from the stopped state.
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(engine()->playbackState(), QMediaPlayer::StoppedState, kMediaTimeoutMs);
    auto *playPause = view()->transportBar()->findChild<QToolButton *>(u"playPauseButton"_s);
    QTest::mouseClick(playPause, Qt::LeftButton);
    QVERIFY(playingAt(200));
}

void TestFilmViewForm::playedPartOfTheBarRunsFromTheRight()
{
    // A bar on its own with no engine: 25 s of 100 s is a quarter played.
    TransportBar bar;
    bar.resize(500, 34);
    bar.setDuration(100'000);
    bar.setPosition(25'000);
    bar.show();
    auto *slider = bar.findChild<QSlider *>(u"positionSlider"_s);
    const QImage shown = slider->grab().toImage();
    // Gold means a reddish-yellow pixel on the bar's middle row, at a fraction of its width.
    const auto gold = [&](double at) {
        const QColor color = shown.pixelColor(int(shown.width() * at), shown.height() / 2);
        return color.red() > 170 && color.green() > 140 && color.blue() < 140;
    };
    // A quarter played: the bar is coloured from its right end to the handle, not beyond.
    QVERIFY(gold(0.95));
    // Since a quarter is coloured from the right end, points at 95% and 80% of the width are gold,
    // while 60% and 5% are not.
    QVERIFY(gold(0.8));
    QVERIFY(!gold(0.6));
    QVERIFY(!gold(0.05));
    QCOMPARE(bar.elapsedText(), u"۰۰:۲۵"_s);
    // 100 s is shown as ۰۱:۴۰.
    QCOMPARE(bar.totalText(), u"۰۱:۴۰"_s);
}

void TestFilmViewForm::titleIsShownAsWrittenAndSizedToIt_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short title") << u"12"_s << false;
    QTest::newRow("markup is text") << u"16"_s << false;
    // Items 17 and 18 are cut to fit; 16 holds markup short enough to show whole.
    QTest::newRow("too long for the window") << u"17"_s << true;
    QTest::newRow("markup too long for the window") << u"18"_s << true;
}

void TestFilmViewForm::titleIsShownAsWrittenAndSizedToIt()
{
    QFETCH(QString, id);
    QFETCH(bool, cut);

    start();
    auto *label = player()->control<QLabel>(u"title_label"_s);
    // The right edge is noted before loading, because the label must keep that edge and grow or
    // shrink leftwards.
    const int right = label->geometry().right();
    open(MediaKind::Sound, id);
    // The expected title is read back from the library, so it is exactly what the row stores.
    const QString title = MediaQueries::item(m_program->context.library(), MediaKind::Sound, id.toLongLong())->title;
    QVERIFY(ShownAsText::labelShows(label, title));
    // The picture area of a sound draws the same title as text too.
    QCOMPARE(view()->findChild<MediaPoster *>()->title(), title);
    QCOMPARE(label->geometry().right(), right);
    QVERIFY(label->geometry().left() >= 10);
    // A tooltip is present only when the title was cut.
    QCOMPARE(!label->toolTip().isEmpty(), cut);
    if (!cut) {
        QCOMPARE(label->width(), label->sizeHint().width());
        return;
    }
    // Pointed at, the whole title shows, as written.
    QCOMPARE(label->toolTip(), title);
    // The pointer goes first to a spot on the window away from the label, then onto the label near
    // its right end, to bring up the tooltip.
    QTest::mouseMove(player(), QPoint(700, 500));
    QTest::mouseMove(label, QPoint(label->width() - 20, label->height() / 2));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(ShownAsText::toolTipShown(QToolTip::text()), title);
    QToolTip::hideText();
}

void TestFilmViewForm::backAndHome_data()
{
    QTest::addColumn<ViewOrigin>("origin");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("galleryShows");
    QTest::addColumn<bool>("searchShows");

    // Opened from the media browser, Back shows the browser again, while Home leaves neither the
    // browser nor search showing.
    QTest::newRow("back to the media browser") << ViewOrigin::None << u"Image6"_s << true << false;
    QTest::newRow("home from the media browser") << ViewOrigin::None << u"home_icon"_s << false << false;
    // Opened from search, both Back and Home leave the search window showing.
    QTest::newRow("back to the search window") << ViewOrigin::Search << u"Image6"_s << false << true;
    QTest::newRow("home from the search window") << ViewOrigin::Search << u"home_icon"_s << false << true;
}

void TestFilmViewForm::backAndHome()
{
    QFETCH(ViewOrigin, origin);
    QFETCH(QString, button);
    QFETCH(bool, galleryShows);
    QFETCH(bool, searchShows);

    start();
    Navigator &navigator = m_program->navigator;
    ProgramWindow *gallery = m_program->windows().galleryForm;
    ProgramWindow *search = m_program->windows().searchForm;
    navigator.show(m_program->windows().mainForm);
    nav().mediaKind = MediaKind::Sound;
    bool played = false;
    bool galleryAfter = false;
    bool searchAfter = false;
    int galleryActivations = 0;
    // Opens the player modally with the given action; inside its loop it records the state, clicks
    // the button and counts how often the gallery was activated by that click.
    const auto runPlayer = [&](const std::function<void()> &open) {
        m_program->whileModal(player(), open, [&] {
            played = playingAt(300);
            QSignalSpy activations(&navigator, &Navigator::activationRan);
            ProgramHarness::click(this->button(button));
            for (const QList<QVariant> &ran : activations)
                galleryActivations += ran.first().value<ProgramWindow *>() == gallery;
            galleryAfter = gallery->isVisible();
            searchAfter = search->isVisible();
        });
    };
    if (origin == ViewOrigin::Search) {
        // A person finds the sound in the search window and clicks the hit.
        navigator.reopen(search);
        auto *radio = search->control<QRadioButton>(u"sound_radio"_s);
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
        auto *what = search->control<QLineEdit>(u"what"_s);
        what->setFocus();
        typeText(what, u"نوای آزمون"_s);
        QTest::keyClick(what, Qt::Key_Return);
        // A search that reads every row runs beside the window: the hits are there when it ends.
        QTRY_VERIFY_WITH_TIMEOUT(!static_cast<TsearchForm *>(search)->isSearching(), 60000);
        QLabel *hit = search->control<QLabel>(u"result_title1"_s);
        // The click lands near the right end of the hit, where its right-to-left text begins.
        runPlayer([&] { QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(hit->width() - 20, hit->height() / 2)); });
    } else {
        m_program->whileModal(
            gallery, [&] { navigator.openModal(gallery); },
            [&] {
                nav().currentItemId = u"12"_s;
                runPlayer([&] {
                    // Hiding first makes openModal run the player's showing afresh.
                    navigator.hide(player());
                    navigator.openModal(player());
                });
            });
    }

    QVERIFY(played);
    QVERIFY(!player()->isVisible());
    // Leaving by either button stops playback.
    QCOMPARE(engine()->playbackState(), QMediaPlayer::StoppedState);
    QCOMPARE(galleryAfter, galleryShows);
    QCOMPARE(searchAfter, searchShows);
    // Back reopens the media browser, which rebuilds its lists.
    QCOMPARE(galleryActivations, galleryShows ? 1 : 0);
    // In every case the main form is still visible once the player has closed.
    QVERIFY(m_program->windows().mainForm->isVisible());
}

GANJINE_TEST_MAIN(TestFilmViewForm)
#include "TestFilmViewForm.moc"
