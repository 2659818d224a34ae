#pragma once

#include <QObject>
#include <QRect>
#include <QtQml/qqmlregistration.h>

// The parts of the desktop a panel leaves free, screen by screen, for the scene: the bubble
// stays on the screen its hero stands on, and the games' panels keep clear of a top panel. On
// X11 each screen's free part follows the window manager's work area (_NET_WORKAREA), which Qt
// reads and follows. It also tells where the program's own windows stand, frames included, for
// the hero to keep off them.
class ScreenAreas : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The free part of the primary screen.
    Q_PROPERTY(QRect primary READ primary NOTIFY changed)
    // Counts the changes: a binding that calls availableAt() reads it to be evaluated again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit ScreenAreas(QObject *parent = nullptr);

    QRect primary() const;
    int revision() const { return m_revision; }
    // The free part of the screen that holds the point, or of the nearest screen to it.
    Q_INVOKABLE QRect availableAt(qreal x, qreal y) const;
    // A window's place with the window manager's frame around it (its title bar included).
    Q_INVOKABLE QRect frameOf(QObject *window) const;

signals:
    void changed();

private:
    void watch(class QScreen *screen);
    void bump();

    int m_revision = 0;
};
