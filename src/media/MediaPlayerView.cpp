#include "media/MediaPlayerView.h"

#include <utility>

#include <QAudio>
#include <QAudioOutput>
#include <QFileInfo>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "media/MediaPoster.h"
#include "media/TransportBar.h"

const QString MediaPlayerView::unplayableFileMessage =
    QStringLiteral("این فایل پخش نمی‌شود: قالب آن شناخته نیست یا "
                   "فایل آسیب دیده است.");

namespace {

constexpr int kStartVolume = 50;

} // namespace

MediaPlayerView::MediaPlayerView(QWidget *parent)
    : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *screenArea = new QWidget(this);
    m_screen = new QStackedLayout(screenArea);
    m_poster = new MediaPoster(screenArea);
    m_poster->setObjectName(QStringLiteral("poster"));
    m_screen->addWidget(m_poster);
    column->addWidget(screenArea, 1);
    m_bar = new TransportBar(this);
    m_bar->setObjectName(QStringLiteral("transportBar"));
    column->addWidget(m_bar);

    m_bar->setVolume(kStartVolume);
    m_bar->setPlayable(false);
    connect(m_bar, &TransportBar::playPauseClicked, this, [this] { perform(PlaybackSteps::Command::PlayPause); });
    connect(m_bar, &TransportBar::stopClicked, this, &MediaPlayerView::stop);
    connect(m_bar, &TransportBar::seekRequested, this, &MediaPlayerView::setPosition);
    connect(m_bar, &TransportBar::volumeChanged, this, &MediaPlayerView::applyVolume);
    connect(m_bar, &TransportBar::mutedChanged, this, &MediaPlayerView::applyVolume);
}

MediaPlayerView::~MediaPlayerView()
{
    // The engine's pipeline ends before the picture it draws into goes.
    dropEngine();
}

void MediaPlayerView::makeOutputs()
{
    if (m_audio)
        return;
    // The engine is chosen before the first media object is made. GStreamer plays what Debian's
    // plug-ins decode; the FFmpeg backend of this Qt version crashes on some machines.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    m_audio = new QAudioOutput(this);
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("video"));
    m_screen->addWidget(m_video);
    applyVolume();
}

void MediaPlayerView::dropEngine()
{
    if (!m_player)
        return;
    disconnect(m_player, nullptr, this, nullptr);
    disconnect(m_player, nullptr, m_bar, nullptr);
    m_player->stop();
    m_player->setVideoOutput(nullptr);
    m_player->setAudioOutput(nullptr);
    delete m_player;
    m_player = nullptr;
}

// Every item gets an engine of its own. An engine reports a broken file some time after it was
// handed the file; by then another item may be open, and the report must not fall on that one.
void MediaPlayerView::newEngine()
{
    dropEngine();
    makeOutputs();
    m_player = new QMediaPlayer;
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);

    connect(m_player, &QMediaPlayer::positionChanged, m_bar, &TransportBar::setPosition);
    connect(m_player, &QMediaPlayer::durationChanged, m_bar, &TransportBar::setDuration);
    connect(m_player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        m_bar->setSeekable(seekable && !m_failed);
        // A jump made while the item was still opening is carried out once it can seek.
        if (seekable && m_pendingPosition >= 0 && hasPlayableMedia())
            m_player->setPosition(std::exchange(m_pendingPosition, -1));
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        m_bar->setPlaying(state == QMediaPlayer::PlayingState && !m_failed);
    });
    // A missing or broken file is reported as an error and an invalid status while the state
    // still says "playing"; either one is enough to say so.
    connect(m_player, &QMediaPlayer::errorOccurred, this, &MediaPlayerView::failed);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            failed();
        updateScreen();
    });
    connect(m_player, &QMediaPlayer::hasVideoChanged, this, &MediaPlayerView::updateScreen);
}

void MediaPlayerView::open(const QString &file, const QString &title, bool sound, const QString &fileInLibrary)
{
    newEngine();
    m_file = file;
    m_fileInLibrary = fileInLibrary;
    m_sound = sound;
    m_failed = false;
    m_pendingPosition = -1;
    m_poster->setTitle(title);
    m_poster->setMessage({});
    m_bar->setPlayable(true);
    m_bar->setSeekable(false);
    m_bar->setPlaying(false);
    m_bar->setDuration(0);
    m_bar->setPosition(0);
    m_player->setSource(QUrl::fromLocalFile(file));
    updateScreen();
}

void MediaPlayerView::showProblem(const QString &title, const QString &message, const QString &fileInLibrary)
{
    dropEngine();
    m_file.clear();
    m_fileInLibrary = fileInLibrary;
    m_failed = true;
    m_poster->setTitle(title);
    m_poster->setMessage(message, fileInLibrary);
    m_bar->setPlayable(false);
    m_bar->setPlaying(false);
    m_bar->setDuration(0);
    m_bar->setPosition(0);
    updateScreen();
}

void MediaPlayerView::failed()
{
    if (m_failed || m_file.isEmpty())
        return;
    m_failed = true;
    const bool missing = !QFileInfo(m_file).isFile();
    m_poster->setMessage(missing ? MediaPoster::missingFileMessage : unplayableFileMessage, m_fileInLibrary);
    m_bar->setPlayable(false);
    m_bar->setPlaying(false);
    updateScreen();
}

bool MediaPlayerView::hasPlayableMedia() const
{
    return m_player && !m_file.isEmpty() && !m_failed;
}

QString MediaPlayerView::message() const
{
    return m_poster->message();
}

bool MediaPlayerView::showsVideo() const
{
    return m_video && m_screen->currentWidget() == m_video;
}

void MediaPlayerView::updateScreen()
{
    const bool video = hasPlayableMedia() && m_player->hasVideo();
    // A film shows its black picture area while it loads; a sound, or a film file that turns
    // out to hold only sound, shows its title.
    const QMediaPlayer::MediaStatus status = m_player ? m_player->mediaStatus() : QMediaPlayer::NoMedia;
    const bool loading = status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia;
    const bool filmLoading = hasPlayableMedia() && !m_sound && loading;
    m_screen->setCurrentWidget(video || filmLoading ? static_cast<QWidget *>(m_video) : m_poster);
}

void MediaPlayerView::play()
{
    if (hasPlayableMedia())
        m_player->play();
}

void MediaPlayerView::pause()
{
    if (hasPlayableMedia())
        m_player->pause();
}

void MediaPlayerView::stop()
{
    m_pendingPosition = -1;
    if (m_player)
        m_player->stop();
}

qint64 MediaPlayerView::position() const
{
    return hasPlayableMedia() ? m_player->position() : 0;
}

void MediaPlayerView::setPosition(qint64 milliseconds)
{
    if (!hasPlayableMedia())
        return;
    // The engine drops a seek it gets before the item is open enough to seek.
    if (m_player->isSeekable())
        m_player->setPosition(std::max<qint64>(0, milliseconds));
    else
        m_pendingPosition = std::max<qint64>(0, milliseconds);
}

bool MediaPlayerView::seekBy(qint64 byMs)
{
    if (!hasPlayableMedia())
        return false;
    const qint64 from = m_pendingPosition >= 0 ? m_pendingPosition : m_player->position();
    const PlaybackSteps::Landing landing = PlaybackSteps::jump(from, byMs, m_player->duration());
    if (landing.ends) {
        // Past the end the item is over, as if it had played to its end.
        m_player->stop();
        return false;
    }
    setPosition(landing.position);
    return true;
}

void MediaPlayerView::jump(qint64 byMs)
{
    if (seekBy(byMs))
        m_player->play();
}

bool MediaPlayerView::perform(PlaybackSteps::Command command)
{
    using PlaybackSteps::Command;
    switch (command) {
    case Command::None:
        return false;
    case Command::PlayPause:
        if (hasPlayableMedia() && m_player->playbackState() == QMediaPlayer::PlayingState)
            pause();
        else
            play();
        return true;
    case Command::Forward:
        seekBy(PlaybackSteps::kKeyStepMs);
        return true;
    case Command::Back:
        seekBy(-PlaybackSteps::kKeyStepMs);
        return true;
    case Command::VolumeUp:
        m_bar->setVolume(PlaybackSteps::stepVolume(m_bar->volume(), PlaybackSteps::kVolumeStep));
        return true;
    case Command::VolumeDown:
        m_bar->setVolume(PlaybackSteps::stepVolume(m_bar->volume(), -PlaybackSteps::kVolumeStep));
        return true;
    }
    return false;
}

void MediaPlayerView::applyVolume()
{
    if (!m_audio)
        return;
    // The bar reads as loudness; the engine takes a linear factor.
    m_audio->setVolume(float(
        QAudio::convertVolume(m_bar->volume() / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale)));
    m_audio->setMuted(m_bar->isMuted());
}
