#pragma once

#include <QObject>

class QTimer;

// The photo viewer's slide show: it is on exactly while its timer runs, and every run of the
// timer asks for the next photo. The timer keeps the name Timer1, after which the viewer's
// handler is named.
class SlideShow : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 3000;

    explicit SlideShow(QObject *parent = nullptr);

    bool isRunning() const;
    int interval() const;
    // A shorter wait changes nothing but the pace (tests use it to see several steps).
    void setInterval(int ms);
    QTimer *timer() const { return m_timer; }

    void start();
    void stop();
    void toggle();

signals:
    // Time for the next photo.
    void tick();
    void runningChanged(bool running);

private:
    QTimer *m_timer;
};
