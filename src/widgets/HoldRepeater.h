#pragma once

#include <QObject>

class PictureControl;
class QTimer;

// The timing of a hold-to-scroll arrow: one step on press, then after a wait of 1000 ms
// one step every 25 ms until release. The two timers carry the names the window gives
// them (Timer_wait3, jvTimer3, ...).
class HoldRepeater : public QObject
{
    Q_OBJECT
public:
    static constexpr int WaitMs = 1000;
    static constexpr int RepeatMs = 25;

    HoldRepeater(int number, QObject *parent = nullptr);
    // Drives the repeater from an arrow's presses and releases; owned by the arrow.
    static HoldRepeater *attach(PictureControl *arrow, int number);

    QTimer *waitTimer() const { return m_wait; }
    QTimer *repeatTimer() const { return m_repeat; }

    void press();
    void release();

signals:
    void step();

private:
    void waitElapsed();

    QTimer *m_wait;
    QTimer *m_repeat;
};
