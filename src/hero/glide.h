#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Glides an item to where it is sent, linearly over `followDelay`, and turns it to an angle over
// `turnDuration`. Each step is taken when it is sent on (at the next cursor sample) or every
// 20 ms once nothing sends it any more, so a moving cursor costs one step per sample; the place
// is set in one go (one geometry change). A duration of 0 jumps.
class Glide : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int followDelay READ followDelay WRITE setFollowDelay NOTIFY followDelayChanged)
    Q_PROPERTY(int turnDuration READ turnDuration WRITE setTurnDuration NOTIFY turnDurationChanged)
    // Moving or turning.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit Glide(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    int followDelay() const { return m_followDelay; }
    int turnDuration() const { return m_turnDuration; }
    bool running() const { return m_move.active || m_turn.active; }

    void setTarget(QQuickItem *target);
    void setFollowDelay(int ms);
    void setTurnDuration(int ms);

    Q_INVOKABLE void moveTo(qreal x, qreal y);
    Q_INVOKABLE void turnTo(qreal angle);
    // Ends moving and turning where the item stands.
    Q_INVOKABLE void stop();

signals:
    void targetChanged();
    void followDelayChanged();
    void turnDurationChanged();
    void runningChanged();

private:
    // One value on its way, linearly from `from` to `to` over `duration` ms from `start`.
    template <typename T> struct Leg
    {
        bool active = false;
        T from{};
        T to{};
        qint64 start = 0;
        int duration = 0;
        // The value at `now`; the last one is `to` exactly (from + (to - from) may miss it by a
        // rounding error, and a sleeping hero wakes when the cursor is not exactly where it
        // fell asleep).
        T at(qint64 now);
    };

    template <typename T, typename Read> void sendOn(Leg<T> &leg, Read current, T end, int ms);
    void step();
    void keepStepping();

    QPointer<QQuickItem> m_target;
    int m_followDelay = 0;
    int m_turnDuration = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
    Leg<QPointF> m_move;
    Leg<qreal> m_turn;
};
