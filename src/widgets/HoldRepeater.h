#pragma once

#include <QObject>

class PictureControl;
class QTimer;

// An arrow's two timers share one number in their names, Timer_wait3 with jvTimer3 and so
// on; every window numbers its arrows alike, by the list and the direction they scroll.
enum class HoldTimers : int {
    ListPrevious = 3, // Timer_wait3, jvTimer3
    ListNext = 4,     // Timer_wait4, jvTimer4
    TreePrevious = 5, // Timer_wait5, jvTimer5
    TreeNext = 6,     // Timer_wait6, jvTimer6
};

// The timing of a hold-to-scroll arrow: one step on press, then after a wait of 1000 ms
// one step every 25 ms until release. The two timers carry the names the window gives
// them.
class HoldRepeater : public QObject
{
    Q_OBJECT
public:
    static constexpr int WaitMs = 1000;
    static constexpr int RepeatMs = 25;

    explicit HoldRepeater(HoldTimers timers, QObject *parent = nullptr);
    // Drives the repeater from an arrow's presses and releases; owned by the arrow.
    static HoldRepeater *attach(PictureControl *arrow, HoldTimers timers);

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
