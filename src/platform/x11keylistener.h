#pragma once

#include "keychords.h"

#include <QObject>
#include <QString>
#include <array>

class QSocketNotifier;
class QTimer;
struct _XDisplay;

// Listens to every key press on the X display, whichever window has the focus, and turns the
// stream into key-map actions. It reads XInput2 raw key events on its own X connection, so it
// never grabs or consumes a key: the focused window still receives all of them.
//
// Raw events carry no auto-repeat, so the listener repeats a held key itself with the server's
// delay, rate and per-key settings, as the focused window sees it repeat.
class X11KeyListener : public QObject
{
    Q_OBJECT

public:
    enum class StartResult {
        Listening,
        NoDisplay, // no X display reachable
        NoXInput2, // the server offers no XInput 2.0
        Failed     // anything else; the reason is in errorString()
    };

    explicit X11KeyListener(QObject *parent = nullptr);
    ~X11KeyListener() override;

    // Connects to the display named by DISPLAY and starts listening.
    StartResult start();
    QString errorString() const { return m_error; }

signals:
    // Raised synchronously for every press (held keys: every repeat) that the key map turns into
    // an action.
    void actionRaised(KeyChords::Action action);

private:
    void readEvents();
    void handleRawKey(int keycode, bool pressed);
    void followRepeat(int keycode);
    void repeat();
    void stopRepeat();
    void deliver(KeyChords::Action action);
    void stop();

    _XDisplay *m_display = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_repeatTimer = nullptr;
    int m_repeatKeycode = 0; // the key the server repeats now, 0 for none
    int m_repeatInterval = 0;
    int m_xiOpcode = 0;
    std::array<KeyChords::Key, 256> m_keys;
    KeyChords m_chords;
    QString m_error;
};
