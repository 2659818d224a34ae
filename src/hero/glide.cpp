/*
 * Drives two independent legs, position and rotation, from one 20 ms timer and one clock. step()
 * applies each active leg to the target and stops the timer once both have arrived. moveTo and
 * turnTo both go through sendOn, which restarts a leg from the item's current value.
 * runningChanged is raised only when the combined moving-or-turning state flips.
 */
#include "hero/glide.h"

namespace {

qreal progress(qint64 start, int duration, qint64 now)
{
    // A duration of 0 or less counts as finished, so the leg jumps to its end. For example, start
    // 100, duration 150 and now 175 give 0.5.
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

template <typename T> T Glide::Leg<T>::at(qint64 now)
{
    const qreal f = progress(start, duration, now);
    active = f < 1;
    return active ? from + (to - from) * f : to;
}

// Sends a leg on to `end`. On its way there already, it keeps its pace, as an animation to an
// unchanged end does; standing there, nothing starts.
template <typename T, typename Read> void Glide::sendOn(Leg<T> &leg, Read current, T end, int ms)
{
    if (!m_target)
        return;
    if (leg.active && leg.to == end) {
        step();
        return;
    }
    if (!leg.active && current() == end)
        return;
    const bool wasRunning = running();
    // This step brings both legs up to now, so current() reads the item where it actually stands
    // when the new leg begins.
    step();
    leg = {true, current(), end, m_clock.elapsed(), ms};
    // The step right after applies the first value. With a zero duration that is already the end,
    // and the leg goes inactive at once.
    step();
    keepStepping();
    if (wasRunning != running())
        emit runningChanged();
}

void Glide::moveTo(qreal x, qreal y)
{
    sendOn(
        m_move, [this] { return m_target->position(); }, QPointF(x, y), m_followDelay);
}

void Glide::turnTo(qreal angle)
{
    sendOn(
        m_turn, [this] { return m_target->rotation(); }, angle, m_turnDuration);
}

void Glide::stop()
{
    const bool wasRunning = running();
    m_move.active = m_turn.active = false;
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
    if (m_move.active)
        m_target->setPosition(m_move.at(now));
    if (m_turn.active)
        m_target->setRotation(m_turn.at(now));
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
