/*
 * Wraps a single-shot QTimer in a Timer-like interface. On timeout the timer is already inactive,
 * so runningChanged() reports it stopped before triggered(). The setters signal only on a real
 * change. restart() signals only when the timer was idle.
 */
#include "games/countdown.h"

Countdown::Countdown(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        emit runningChanged();
        emit triggered();
    });
}

void Countdown::setInterval(int ms)
{
    // A negative interval becomes 0.
    ms = qMax(0, ms);
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    // As Timer does: a running countdown starts again with the new interval.
    if (m_timer.isActive())
        m_timer.start();
    emit intervalChanged();
}

void Countdown::setRunning(bool running)
{
    if (running == m_timer.isActive())
        return;
    if (running)
        m_timer.start();
    else
        m_timer.stop();
    emit runningChanged();
}

void Countdown::restart()
{
    const bool wasRunning = m_timer.isActive();
    m_timer.start();
    if (!wasRunning)
        emit runningChanged();
}
