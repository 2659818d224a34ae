#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A single-shot timer for the scene that is restarted at every cursor sample: `restart()` costs
// a QTimer restart, where Qt Quick's Timer stops and starts an animation job and queues a call.
// Carries the part of Timer's interface the hero uses.
class Countdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit Countdown(QObject *parent = nullptr);

    int interval() const { return m_timer.interval(); }
    bool running() const { return m_timer.isActive(); }
    void setInterval(int ms);
    void setRunning(bool running);

    Q_INVOKABLE void start() { setRunning(true); }
    Q_INVOKABLE void stop() { setRunning(false); }
    // Starts counting again from the full interval, running or not.
    Q_INVOKABLE void restart();

signals:
    void intervalChanged();
    void runningChanged();
    void triggered();

private:
    QTimer m_timer;
};
