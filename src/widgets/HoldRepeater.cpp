/*
 * Turns an arrow's press into steps: press emits one step at once and starts the wait; when the
 * wait elapses it stops and the repeat timer starts, each timeout emitting step; release stops
 * both, whichever is running.
 */
#include "widgets/HoldRepeater.h"

#include <QTimer>

#include "widgets/PictureControl.h"

HoldRepeater::HoldRepeater(HoldTimers timers, QObject *parent)
    : QObject(parent),
      m_wait(new QTimer(this)),
      m_repeat(new QTimer(this))
{
    // The enum's value is the number both timer names share.
    const int number = int(timers);
    m_wait->setObjectName(QStringLiteral("Timer_wait%1").arg(number));
    m_repeat->setObjectName(QStringLiteral("jvTimer%1").arg(number));
    // Coarse timers may fire 5 % early: the wait must not end before a full second.
    m_wait->setTimerType(Qt::PreciseTimer);
    m_repeat->setTimerType(Qt::PreciseTimer);
    m_wait->setInterval(WaitMs);
    m_repeat->setInterval(RepeatMs);
    connect(m_wait, &QTimer::timeout, this, &HoldRepeater::waitElapsed);
    connect(m_repeat, &QTimer::timeout, this, &HoldRepeater::step);
}

HoldRepeater *HoldRepeater::attach(PictureControl *arrow, HoldTimers timers)
{
    auto *repeater = new HoldRepeater(timers, arrow);
    connect(arrow, &PictureControl::pressed, repeater, &HoldRepeater::press);
    connect(arrow, &PictureControl::released, repeater, &HoldRepeater::release);
    return repeater;
}

void HoldRepeater::press()
{
    m_wait->start();
    emit step();
}

void HoldRepeater::release()
{
    m_wait->stop();
    m_repeat->stop();
}

void HoldRepeater::waitElapsed()
{
    // The wait timer is not single-shot, so it is stopped here to fire once per press.
    m_wait->stop();
    m_repeat->start();
}
