#pragma once

#include "hero/cursorsource.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>

class KeySink;
class QSocketNotifier;
class QTimer;
struct _XDisplay;

// The desktop's input on X11, on one connection of its own: the pointer's position and buttons
// (one XQueryPointer per sample), the keys pressed anywhere (XInput2 raw key events, so no key
// is grabbed or consumed: the focused window still receives all of them) and, while the
// controller rests, raw motion and button events to wake it.
//
// Raw events carry no auto-repeat, so held keys are repeated here with the server's delay, rate
// and per-key settings, as the focused window sees them repeat.
class X11Input : public QObject, public CursorSource
{
    Q_OBJECT

public:
    enum class StartResult {
        Listening,
        NoDisplay, // no X display reachable
        NoXInput2, // the server offers no XInput 2.0: no keys (the pointer still answers)
        Failed     // anything else; the reason is in errorString()
    };

    explicit X11Input(QObject *parent = nullptr);
    ~X11Input() override;

    // Connects to the display named by DISPLAY and delivers keys to `keys` (not owned, may be
    // null for the pointer alone).
    StartResult start(KeySink *keys);
    QString errorString() const { return m_error; }

    // The X key symbol's name of a key as the input layer names it ("x" for Qt::Key_X, "minus",
    // "Page_Up", "F5"); empty for a key without one.
    static QString keySymName(int qtKey);

    QPointF position() override;
    bool leftButtonDown() override;
    bool rightButtonDown() override;
    void wakeOnActivity(std::function<void()> wake) override;
    void samplingEvery(int ms) override;

private:
    void selectEvents();
    void readEvents();
    void handleRawKey(int keycode, bool pressed);
    void followRepeat(int keycode);
    void repeat();
    void stopRepeat();
    void stop();

    struct Key
    {
        int qtKey = 0;
        bool rightHand = false;
    };

    _XDisplay *m_display = nullptr;
    KeySink *m_keys = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_repeatTimer = nullptr;
    int m_repeatKeycode = 0; // the key the server repeats now, 0 for none
    int m_repeatInterval = 0;
    int m_xiOpcode = 0;
    bool m_xi2 = false;
    unsigned int m_buttons = 0;
    // In the fast rhythm the query for the next sample goes out at the end of each sample, so
    // that its answer is there when the sample is due: no sleep while the server answers, and
    // the socket's notifier stays off (keys are read at each sample instead).
    bool m_prefetch = false;
    bool m_queryPending = false;
    unsigned int m_querySequence = 0;
    QElapsedTimer m_querySent;
    std::function<void()> m_wake;
    std::array<Key, 256> m_keymap;
    QString m_error;
};
