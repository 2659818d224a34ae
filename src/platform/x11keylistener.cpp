/*
 * Watches every key press and release on the X display through XInput2 raw events on a private
 * connection, maps each keycode to the key map's keys, and feeds them to a KeyChords state that
 * yields actions. start() opens the display, fills the keycode table from the key symbols the map
 * knows, selects raw key events on the root window and hooks the socket to readEvents().
 * readEvents() passes each key to handleRawKey(), which updates the repeat timer before feeding
 * the chord state, so that repeat() can feed a held key again at the server's rate. stop() runs
 * first in start() and in the destructor, so no earlier connection or repeat survives.
 */
#include "platform/x11keylistener.h"

#include "logmodule.h"

#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

// Xlib's default error handler ends the process; during set-up an error only means that the
// listener cannot work, so it is caught and reported instead.
int s_setupError = 0;

int recordError(Display *, XErrorEvent *event)
{
    // Only the last error code is kept; the caller zeroes it before the request and reads it after
    // XSync.
    s_setupError = event->error_code;
    return 0;
}

} // namespace

X11KeyListener::X11KeyListener(QObject *parent) : QObject(parent)
{
    m_repeatTimer = new QTimer(this);
    m_repeatTimer->setSingleShot(true);
    m_repeatTimer->setTimerType(Qt::PreciseTimer);
    connect(m_repeatTimer, &QTimer::timeout, this, &X11KeyListener::repeat);
}

X11KeyListener::~X11KeyListener()
{
    stop();
}

X11KeyListener::StartResult X11KeyListener::start()
{
    stop();
    m_error.clear();

    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        m_error = QStringLiteral("cannot open the X display \"%1\"")
                      .arg(QString::fromLocal8Bit(XDisplayName(nullptr)));
        return StartResult::NoDisplay;
    }

    int event = 0, error = 0;
    // The requested version goes in and the server's comes back, so any 2.x server passes the
    // major check below.
    int major = 2, minor = 2; // 2.1 and later deliver raw events even while a client grabs
    if (!XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error)
        || XIQueryVersion(m_display, &major, &minor) != Success || major < 2) {
        m_error = QStringLiteral("the X server offers no XInput 2.0");
        stop();
        return StartResult::NoXInput2;
    }

    const struct
    {
        KeySym sym;
        KeyChords::Key key;
    } keys[] = {{XK_Left, KeyChords::Key::Left},
                {XK_Right, KeyChords::Key::Right},
                {XK_Down, KeyChords::Key::Down},
                {XK_Up, KeyChords::Key::Up},
                {XK_x, KeyChords::Key::X},
                {XK_s, KeyChords::Key::S},
                {XK_Shift_L, KeyChords::Key::ShiftL},
                {XK_Control_L, KeyChords::Key::ControlL},
                {XK_Alt_L, KeyChords::Key::AltL},
                {XK_Shift_R, KeyChords::Key::ShiftR},
                {XK_Control_R, KeyChords::Key::ControlR},
                {XK_Alt_R, KeyChords::Key::AltR}};
    // Keycodes not listed stay Other and still reach the chord state as Other; the chord state is
    // reset so that no key counts as held from an earlier connection.
    m_keys.fill(KeyChords::Key::Other);
    m_chords = KeyChords();
    for (const auto &k : keys) {
        // A result of 0 means that no key produces the symbol; X never uses keycode 0, which is
        // also why m_repeatKeycode uses 0 for none.
        const KeyCode code = XKeysymToKeycode(m_display, k.sym);
        if (code)
            m_keys[code] = k.key;
        else
            qWarning() << "Input: no key on this keyboard produces" << XKeysymToString(k.sym);
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;

    s_setupError = 0;
    XErrorHandler previous = XSetErrorHandler(recordError);
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    // XSync waits for the server, so an error from XISelectEvents arrives while recordError is
    // installed rather than under the process-ending default.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    if (s_setupError) {
        char text[128] = {};
        XGetErrorText(m_display, s_setupError, text, sizeof text);
        m_error =
            QStringLiteral("selecting raw key events failed: %1").arg(QString::fromLocal8Bit(text));
        stop();
        return StartResult::Failed;
    }

    m_notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11KeyListener::readEvents);
    // Events read from the socket during set-up sit in Xlib's queue and would wake nobody.
    readEvents();
    return StartResult::Listening;
}

void X11KeyListener::stop()
{
    stopRepeat();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_display)
        XCloseDisplay(m_display);
    m_display = nullptr;
}

void X11KeyListener::readEvents()
{
    // A receiver of actionRaised may end the listener (releaseHook) while events are pending.
    const QPointer<X11KeyListener> alive(this);
    // QPointer notices deletion and m_display notices stop(), either of which a receiver may cause
    // while events are still pending.
    while (alive && m_display && XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie *cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_xiOpcode
            || !XGetEventData(m_display, cookie))
            continue;
        if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
            const auto *raw = static_cast<const XIRawEvent *>(cookie->data);
            const int keycode = raw->detail;
            const bool pressed = cookie->evtype == XI_RawKeyPress;
            // Keycode and kind are copied out before the cookie is freed, because handleRawKey may
            // emit and close the display.
            XFreeEventData(m_display, cookie);
            handleRawKey(keycode, pressed);
        } else {
            XFreeEventData(m_display, cookie);
        }
    }
}

void X11KeyListener::handleRawKey(int keycode, bool pressed)
{
    // m_keys holds 256 entries, so this guard keeps the index inside the table.
    if (keycode < 0 || keycode >= int(m_keys.size()))
        return;
    // The repeat is settled before the chord state sees the key, so the release of the repeating
    // key stops the timer first.
    if (pressed)
        followRepeat(keycode);
    else if (keycode == m_repeatKeycode)
        stopRepeat();
    deliver(m_chords.feed(m_keys[keycode], pressed));
}

// Mirrors the server's auto-repeat: the last pressed key that repeats is the one repeated, a
// press of a key that does not repeat (a modifier) leaves it going, its release ends it.
void X11KeyListener::followRepeat(int keycode)
{
    const KeyChords::Key key = m_keys[keycode];
    const bool wanted = key == KeyChords::Key::Left || key == KeyChords::Key::Right
                        || key == KeyChords::Key::Down || key == KeyChords::Key::Up
                        || key == KeyChords::Key::X || key == KeyChords::Key::S;
    // Spares the round trip for the keys typed all day long in other applications.
    if (!wanted && !m_repeatTimer->isActive())
        return;

    XKeyboardState state;
    // A round trip; auto_repeats holds one bit per keycode, so keycode 113 is bit 1 of byte 14.
    XGetKeyboardControl(m_display, &state);
    if (state.global_auto_repeat != AutoRepeatModeOn) {
        stopRepeat();
        return;
    }
    // A key that does not repeat leaves any running repeat going, as the server does.
    if (!(state.auto_repeats[keycode / 8] & (1 << (keycode % 8))))
        return;
    unsigned int delay = 0, interval = 0;
    // A repeating key outside the wanted set takes over the repeat, so it ends the current one:
    // holding Left and then pressing another letter stops Left repeating.
    if (!wanted || !XkbGetAutoRepeatRate(m_display, XkbUseCoreKbd, &delay, &interval)
        || interval == 0) {
        stopRepeat();
        return;
    }
    m_repeatKeycode = keycode;
    m_repeatInterval = int(interval);
    m_repeatTimer->start(int(delay));
}

void X11KeyListener::repeat()
{
    // The timer restarts before delivery, so a receiver that stops the listener during the emit
    // also stops this new interval.
    m_repeatTimer->start(m_repeatInterval);
    deliver(m_chords.feed(m_keys[m_repeatKeycode], true));
}

void X11KeyListener::stopRepeat()
{
    m_repeatTimer->stop();
    m_repeatKeycode = 0;
}

void X11KeyListener::deliver(KeyChords::Action action)
{
    if (action == KeyChords::Action::NoAction)
        return;
    if (action == KeyChords::Action::PointerOnOff)
        qDebug("Key chord: pointer on/off");
    else if (action == KeyChords::Action::StopGame)
        qDebug("Key chord: stop game");
    else
        qCDebug(lcKeyTrace, "Arrow key: %d", int(action));
    emit actionRaised(action);
}
