/*
 * Wraps a child QTimer. start and stop act only when the running state changes, emitting
 * runningChanged, and each timeout is passed on as tick.
 */
#include "logic/SlideShow.h"

#include <QTimer>

SlideShow::SlideShow(QObject *parent)
    : QObject(parent),
      m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(IntervalMs);
    connect(m_timer, &QTimer::timeout, this, &SlideShow::tick);
}

bool SlideShow::isRunning() const
{
    return m_timer->isActive();
}

int SlideShow::interval() const
{
    return m_timer->interval();
}

void SlideShow::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void SlideShow::start()
{
    // A second start emits nothing, so runningChanged fires only on a real change.
    if (isRunning())
        return;
    m_timer->start();
    emit runningChanged(true);
}

void SlideShow::stop()
{
    if (!isRunning())
        return;
    m_timer->stop();
    emit runningChanged(false);
}

void SlideShow::toggle()
{
    if (isRunning())
        stop();
    else
        start();
}
