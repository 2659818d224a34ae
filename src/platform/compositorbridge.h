#pragma once

#include "hero/cursorsource.h"
#include "hero/keysink.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QPoint>
#include <QRect>
#include <QString>

// Where a Wayland compositor tells Zorbulon what XWayland cannot: the pointer's place over
// native windows, its buttons, and the chords and arrow keys it has taken as global shortcuts.
// A script inside the compositor (a KWin script, a GNOME Shell extension) calls the object
// exported here on the session bus:
//
//   service   org.quenwick.Zorbulon
//   path      /CompositorBridge
//   interface org.quenwick.Zorbulon.CompositorBridge
//     PointerMoved(int x, int y)   global logical desktop pixels
//     ButtonsChanged(int mask)     1 left, 2 right, 4 middle
//     Chord(string id)             pointerOnOff, stopGame, left, right, up, down
//
// Only the compositor's own connection is heard: a call from any other sender, with arguments
// of other types, a place outside the desktop, a mask or id not listed is ignored, and each
// kind of fault is logged once. Nothing here runs unless a call comes in (no timer): the
// controller's samples read the last values told.
//
// To the hero controller this is one more CursorSource; the chords go to its KeySink.
class CompositorBridge : public QDBusVirtualObject, public CursorSource
{
    Q_OBJECT

public:
    static const char *const ServiceName;
    static const char *const ObjectPath;
    static const char *const InterfaceName;

    explicit CompositorBridge(const QDBusConnection &bus, QObject *parent = nullptr);
    ~CompositorBridge() override;

    // Exports the object and takes the service name; false (with errorString()) when another
    // process holds the name or the bus refuses.
    bool publish();
    QString errorString() const { return m_error; }

    // The unique bus name (":1.42") of the compositor's connection, the only sender heard.
    void setCompositor(const QString &uniqueName) { m_compositor = uniqueName; }
    QString compositor() const { return m_compositor; }
    // The desktop's area in logical pixels: a place outside is no place of the pointer.
    void setDesktopBounds(const QRect &bounds) { m_bounds = bounds; }
    // Where the pointer is until the compositor first tells (the X server's idea at start).
    void setInitialPosition(const QPoint &pos);
    // Not owned; may be null.
    void setKeySink(KeySink *keys) { m_keys = keys; }
    // Asked for the buttons until the compositor reports any (a KWin script sees none): over
    // the X server's own windows it knows them. Not owned; may be null.
    void setButtonFallback(CursorSource *fallback) { m_buttonFallback = fallback; }

    // Whether any call from the compositor has been heard since publish().
    bool heardFromCompositor() const { return m_heard; }

    QPointF position() override;
    bool leftButtonDown() override;
    bool rightButtonDown() override;
    void wakeOnActivity(std::function<void()> wake) override;
    void samplingEvery(int ms) override;

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

private:
    enum Fault {
        WrongSender,
        WrongTypes,
        OutOfBounds,
        UnknownMask,
        UnknownId,
        UnknownMethod,
        NoFault
    };
    // Acts on one call of the compositor; what was wrong with it otherwise.
    Fault take(const QDBusMessage &message);
    void reject(Fault fault, const QDBusMessage &message);
    void pointerMoved(const QPoint &pos);
    void buttonsChanged(int mask);
    bool chord(const QString &id);
    void wake();

    QDBusConnection m_bus;
    QString m_compositor;
    QRect m_bounds;
    QPoint m_position;
    int m_buttons = 0;
    bool m_buttonsTold = false;
    bool m_heard = false;
    bool m_published = false;
    unsigned m_faultsLogged = 0;
    KeySink *m_keys = nullptr;
    CursorSource *m_buttonFallback = nullptr;
    std::function<void()> m_wake;
    QString m_error;
};
