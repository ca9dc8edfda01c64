#pragma once

#include <QMediaPlayer>
#include <QWidget>

#include "logic/PlaybackSteps.h"

class QAudioOutput;
class QStackedLayout;
class QVideoWidget;
class MediaPoster;
class TransportBar;

// The program's film and sound player: the picture above its own transport bar, in the "full"
// manner of a desktop media player. It plays from a file path, shows no dialogs of its own and
// says in its picture area, in Persian, when an item cannot be played; the window around it
// stays usable. A media engine is made for each item opened, so runs that never play anything
// never start one.
class MediaPlayerView : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPlayerView(QWidget *parent = nullptr);
    ~MediaPlayerView() override;

    // Hands the player a file and starts nothing yet. title shows for sounds and over
    // messages; fileInLibrary names the file in a message when it cannot be played.
    void open(const QString &file, const QString &title, bool sound, const QString &fileInLibrary);
    // Shows a message instead of any media; there is then nothing to play.
    void showProblem(const QString &title, const QString &message, const QString &fileInLibrary = {});

    void play();
    void pause();
    void stop();
    // Milliseconds from the start; 0 when nothing is open.
    qint64 position() const;
    void setPosition(qint64 milliseconds);
    // Moves byMs from the position read now (PlaybackSteps::jump) and keeps playing or paused;
    // false when that ended the item or there is nothing to play.
    bool seekBy(qint64 byMs);
    // Moves as seekBy and plays.
    void jump(qint64 byMs);
    // Runs a command of the player's keys; false for Command::None.
    bool perform(PlaybackSteps::Command command);

    // Whether an item is open and has not failed.
    bool hasPlayableMedia() const;
    // The message shown in the picture area; empty while the item plays or can play.
    QString message() const;
    // The file handed to the engine.
    QString file() const { return m_file; }

    // The engine of the item open now; null when none is.
    QMediaPlayer *mediaPlayer() const { return m_player; }
    QAudioOutput *audioOutput() const { return m_audio; }
    TransportBar *transportBar() const { return m_bar; }
    // Whether the picture area shows the film itself rather than the drawn poster.
    bool showsVideo() const;

    // A file that is there but does not play; the other sentences are MediaPoster's.
    static const QString unplayableFileMessage;

private:
    void makeOutputs();
    void newEngine();
    void dropEngine();
    void failed();
    void updateScreen();
    void applyVolume();

    QStackedLayout *m_screen = nullptr;
    MediaPoster *m_poster = nullptr;
    TransportBar *m_bar = nullptr;
    QVideoWidget *m_video = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QString m_file;
    QString m_fileInLibrary;
    qint64 m_pendingPosition = -1; // asked for before the engine could seek
    bool m_sound = false;
    bool m_failed = false;
};
