#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;
class SeekSlider;

// The player's own transport bar, under the picture: play or pause, stop, the elapsed time,
// the position bar, the total time, mute and the volume. It is laid out from right to left, as
// a Persian reader reads: play at the right edge, and time running leftwards along the bar.
// Its buttons and bars take no keyboard focus; the player's keys work wherever the focus is.
class TransportBar : public QWidget
{
    Q_OBJECT
public:
    explicit TransportBar(QWidget *parent = nullptr);

    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }
    void setDuration(qint64 milliseconds);
    // Ignored while the user holds the position bar's handle.
    void setPosition(qint64 milliseconds);
    void setSeekable(bool seekable);
    // Without an item to play, play, stop and the position bar are off.
    void setPlayable(bool playable);
    void setVolume(int volume);
    int volume() const;
    void setMuted(bool muted);
    bool isMuted() const;

    QString elapsedText() const;
    QString totalText() const;

signals:
    void playPauseClicked();
    void stopClicked();
    void seekRequested(qint64 milliseconds);
    void volumeChanged(int volume);
    void mutedChanged(bool muted);

protected:
    void changeEvent(QEvent *event) override;

private:
    QToolButton *makeButton(const QString &name, const QString &hint);
    void showTimes();
    void updateIcons();

    QToolButton *m_playPause = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_mute = nullptr;
    SeekSlider *m_position = nullptr;
    QSlider *m_volume = nullptr;
    QLabel *m_elapsed = nullptr;
    QLabel *m_total = nullptr;
    qint64 m_duration = 0;
    qint64 m_shownPosition = 0;
    bool m_playing = false;
};
