#include "glide.h"

namespace {

qreal progress(qint64 start, int duration, qint64 now)
{
    return duration > 0 ? qMin<qreal>(1, qreal(now - start) / duration) : 1;
}

} // namespace

Glide::Glide(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &Glide::step);
}

void Glide::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    stop();
    m_target = target;
    emit targetChanged();
}

void Glide::setFollowDelay(int ms)
{
    if (m_followDelay == ms)
        return;
    m_followDelay = ms;
    emit followDelayChanged();
}

void Glide::setTurnDuration(int ms)
{
    if (m_turnDuration == ms)
        return;
    m_turnDuration = ms;
    emit turnDurationChanged();
}

void Glide::moveTo(qreal x, qreal y)
{
    if (!m_target)
        return;
    // On its way there already: it keeps its pace, as an animation to an unchanged end does.
    if (m_moving && m_to == QPointF(x, y)) {
        step();
        return;
    }
    if (!m_moving && m_target->position() == QPointF(x, y))
        return;
    const bool wasRunning = running();
    step();
    m_from = m_target->position();
    m_to = QPointF(x, y);
    m_moveStart = m_clock.elapsed();
    m_moveDuration = m_followDelay;
    m_moving = true;
    step();
    keepStepping();
    if (wasRunning != running())
        emit runningChanged();
}

void Glide::turnTo(qreal angle)
{
    if (!m_target)
        return;
    if (m_turning && m_toRotation == angle) {
        step();
        return;
    }
    if (!m_turning && m_target->rotation() == angle)
        return;
    const bool wasRunning = running();
    step();
    m_fromRotation = m_target->rotation();
    m_toRotation = angle;
    m_turnStart = m_clock.elapsed();
    m_turnLength = m_turnDuration;
    m_turning = true;
    step();
    keepStepping();
    if (wasRunning != running())
        emit runningChanged();
}

void Glide::stop()
{
    const bool wasRunning = running();
    m_moving = m_turning = false;
    m_timer.stop();
    if (wasRunning)
        emit runningChanged();
}

void Glide::step()
{
    if (!m_target) {
        stop();
        return;
    }
    const bool wasRunning = running();
    const qint64 now = m_clock.elapsed();
    if (m_moving) {
        const qreal f = progress(m_moveStart, m_moveDuration, now);
        m_moving = f < 1;
        // The end lands exactly where sent: from + (to - from) may miss it by a rounding error,
        // and the sleeping hero wakes when the cursor is not exactly where it fell asleep.
        m_target->setPosition(m_moving ? m_from + (m_to - m_from) * f : m_to);
    }
    if (m_turning) {
        const qreal f = progress(m_turnStart, m_turnLength, now);
        m_turning = f < 1;
        m_target->setRotation(m_turning ? m_fromRotation + (m_toRotation - m_fromRotation) * f
                                        : m_toRotation);
    }
    if (running()) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
        if (wasRunning)
            emit runningChanged();
    }
}

// The next step comes a whole period after this one, not in between two samples.
void Glide::keepStepping()
{
    if (running())
        m_timer.start();
}
