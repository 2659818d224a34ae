#include "platform/x11desktop.h"

#include <QDebug>
#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// The active window is another client's and may be destroyed at any moment: a request on it
// then fails with BadWindow, which must not end this process as Xlib's default handler would.
int s_foreignError = 0;
int recordForeignError(Display *, XErrorEvent *event)
{
    s_foreignError = event->error_code;
    return 0;
}

// Runs `requests` on foreign windows and waits for their errors; false when one failed.
template <typename Requests> bool onForeignWindow(Display *display, Requests requests)
{
    s_foreignError = 0;
    XErrorHandler previous = XSetErrorHandler(recordForeignError);
    requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return s_foreignError == 0;
}

} // namespace

X11Desktop::X11Desktop(QObject *parent) : QObject(parent)
{
    // Restacking is coalesced: a burst of configure events raises the overlay once, and two
    // programs that both insist on being on top cannot drive each other into a busy loop.
    _raiseTimer.setSingleShot(true);
    _raiseTimer.setInterval(100);
    connect(&_raiseTimer, &QTimer::timeout, this, &X11Desktop::raiseOverlay);

    _display = XOpenDisplay(nullptr);
    if (!_display) {
        qDebug() << "X11Desktop: no X display; compositor and stacking are not watched";
        return;
    }
    const QByteArray screen = QByteArray::number(DefaultScreen(_display));
    _cmSelection = XInternAtom(_display, ("_NET_WM_CM_S" + screen).constData(), False);
    _traySelection = XInternAtom(_display, ("_NET_SYSTEM_TRAY_S" + screen).constData(), False);

    int fixesError = 0;
    if (XFixesQueryExtension(_display, &_fixesEventBase, &fixesError)) {
        for (const Atom selection : {_cmSelection, _traySelection})
            XFixesSelectSelectionInput(_display, DefaultRootWindow(_display), selection,
                                       XFixesSetSelectionOwnerNotifyMask
                                           | XFixesSelectionWindowDestroyNotifyMask
                                           | XFixesSelectionClientCloseNotifyMask);
    } else {
        _fixesEventBase = 0;
        qWarning() << "X11Desktop: XFixes is missing; a compositor or tray started or stopped "
                      "later is not noticed";
    }
    _compositorRunning = XGetSelectionOwner(_display, _cmSelection) != None;
    _trayHostRunning = XGetSelectionOwner(_display, _traySelection) != None;
    qDebug() << "X11Desktop: compositing manager" << (_compositorRunning ? "running" : "absent")
             << "| tray host" << (_trayHostRunning ? "running" : "absent");

    _activeWindowAtom = XInternAtom(_display, "_NET_ACTIVE_WINDOW", False);
    _stateAtom = XInternAtom(_display, "_NET_WM_STATE", False);
    _fullScreenAtom = XInternAtom(_display, "_NET_WM_STATE_FULLSCREEN", False);
    selectRootInput();
    followActiveWindow();

    int saverError = 0;
    if (XScreenSaverQueryExtension(_display, &_saverEventBase, &saverError)) {
        XScreenSaverSelectInput(_display, DefaultRootWindow(_display), ScreenSaverNotifyMask);
        if (XScreenSaverInfo *info = XScreenSaverAllocInfo()) {
            if (XScreenSaverQueryInfo(_display, DefaultRootWindow(_display), info))
                setScreenSaverActive(info->state == ScreenSaverOn);
            XFree(info);
        }
    } else {
        _saverEventBase = -1;
        qInfo() << "X11Desktop: no MIT-SCREEN-SAVER extension; the screen saver is not noticed";
    }

    _notifier = new QSocketNotifier(ConnectionNumber(_display), QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &X11Desktop::processEvents);
    XFlush(_display);
}

X11Desktop::~X11Desktop()
{
    if (_display)
        XCloseDisplay(_display);
}

void X11Desktop::keepAbove(quintptr window)
{
    if (!_display || !window)
        return;
    _overlay = window;
    markWithoutShadow(window);
    selectRootInput();
    for (const unsigned long under : std::as_const(_underOverlay))
        stackUnderOverlay(under);
    XFlush(_display);
}

void X11Desktop::keepUnderOverlay(quintptr window)
{
    if (!_display || !window)
        return;
    _underOverlay << window;
    markWithoutShadow(window);
    // A window is made on top of the others, and mapping it does not restack it.
    if (!stackUnderOverlay(window))
        _raiseTimer.start();
}

// The window may be another connection's and not known to the server yet, or gone already.
bool X11Desktop::stackUnderOverlay(unsigned long window)
{
    if (!_overlay)
        return true;
    return onForeignWindow(_display, [&] {
        XWindowChanges changes = {};
        changes.sibling = _overlay;
        changes.stack_mode = Below;
        XConfigureWindow(_display, window, CWSibling | CWStackMode, &changes);
    });
}

// Compositors draw a shadow around most windows, which around a sprite or a bubble shows as a
// dark halo. Drag-and-drop icons get none in picom's default rules (and in most others'), and
// _COMPTON_SHADOW 0 switches it off in picom whatever its rules say.
void X11Desktop::markWithoutShadow(unsigned long window)
{
    const Atom type = XInternAtom(_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dnd = XInternAtom(_display, "_NET_WM_WINDOW_TYPE_DND", False);
    const Atom shadow = XInternAtom(_display, "_COMPTON_SHADOW", False);
    const long none = 0;
    onForeignWindow(_display, [&] {
        XChangeProperty(_display, window, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&dnd), 1);
        XChangeProperty(_display, window, shadow, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&none), 1);
    });
}

void X11Desktop::selectRootInput()
{
    // One mask per client and window: the active window property always, restacking once the
    // overlay is known.
    XSelectInput(_display, DefaultRootWindow(_display),
                 PropertyChangeMask | (_overlay ? SubstructureNotifyMask : NoEventMask));
}

void X11Desktop::followActiveWindow()
{
    Window active = None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(_display, DefaultRootWindow(_display), _activeWindowAtom, 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (type == XA_WINDOW && format == 32 && count == 1)
            active = *reinterpret_cast<Window *>(data);
        XFree(data);
    }
    if (active != _activeWindow) {
        const Window previous = _activeWindow;
        _activeWindow = active;
        // Its state changes (full screen on and off) arrive as property events, and its moves
        // (onto another monitor) as configure events.
        onForeignWindow(_display, [&] {
            if (previous)
                XSelectInput(_display, previous, NoEventMask);
            if (active)
                XSelectInput(_display, active, PropertyChangeMask | StructureNotifyMask);
        });
    }
    updateFullScreen();
}

void X11Desktop::updateFullScreen()
{
    bool fullScreen = false;
    if (_activeWindow) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const bool read = onForeignWindow(_display, [&] {
            XGetWindowProperty(_display, _activeWindow, _stateAtom, 0, 64, False, XA_ATOM, &type,
                               &format, &count, &after, &data);
        });
        if (read && data && type == XA_ATOM && format == 32) {
            const Atom *states = reinterpret_cast<Atom *>(data);
            for (unsigned long i = 0; i < count; ++i)
                fullScreen = fullScreen || states[i] == _fullScreenAtom;
        }
        if (data)
            XFree(data);
    }
    QRect geometry;
    if (fullScreen) {
        onForeignWindow(_display, [&] {
            XWindowAttributes attributes;
            Window child = None;
            int x = 0, y = 0;
            if (XGetWindowAttributes(_display, _activeWindow, &attributes)
                && XTranslateCoordinates(_display, _activeWindow, DefaultRootWindow(_display), 0, 0,
                                         &x, &y, &child))
                geometry = QRect(x, y, attributes.width, attributes.height);
        });
    }
    if (fullScreen == _fullScreenActive && geometry == _fullScreenGeometry)
        return;
    _fullScreenActive = fullScreen;
    _fullScreenGeometry = geometry;
    qInfo() << "X11Desktop: full-screen window" << (fullScreen ? "active" : "ended") << geometry;
    emit fullScreenActiveChanged(fullScreen);
}

void X11Desktop::setScreenSaverActive(bool active)
{
    if (active == _screenSaverActive)
        return;
    _screenSaverActive = active;
    qInfo() << "X11Desktop: screen saver" << (active ? "on" : "off");
    emit screenSaverActiveChanged(active);
}

void X11Desktop::processEvents()
{
    while (XPending(_display)) {
        XEvent event;
        XNextEvent(_display, &event);
        if (_fixesEventBase && event.type == _fixesEventBase + XFixesSelectionNotify) {
            updateSelections();
        } else if (_saverEventBase >= 0 && event.type == _saverEventBase + ScreenSaverNotify) {
            const auto &saver = reinterpret_cast<const XScreenSaverNotifyEvent &>(event);
            setScreenSaverActive(saver.state != ScreenSaverOff);
        } else if (event.type == PropertyNotify) {
            if (event.xproperty.atom == _activeWindowAtom
                && event.xproperty.window == DefaultRootWindow(_display))
                followActiveWindow();
            else if (event.xproperty.atom == _stateAtom && event.xproperty.window == _activeWindow)
                updateFullScreen();
        } else if (event.type == MapNotify && _overlay) {
            // Menus and tooltips (override-redirect) may lie above the hero; new windows not.
            if (event.xmap.window != _overlay && !event.xmap.override_redirect)
                _raiseTimer.start();
        } else if (event.type == DestroyNotify) {
            _underOverlay.removeAll(event.xdestroywindow.window);
        } else if (event.type == ConfigureNotify && event.xconfigure.window == _activeWindow
                   && event.xconfigure.event == _activeWindow) {
            if (_fullScreenActive)
                updateFullScreen();
        } else if (event.type == ConfigureNotify && _overlay) {
            if (event.xconfigure.window != _overlay && event.xconfigure.above == _overlay
                && !event.xconfigure.override_redirect)
                _raiseTimer.start();
        }
    }
}

void X11Desktop::updateSelections()
{
    const bool compositor = XGetSelectionOwner(_display, _cmSelection) != None;
    if (compositor != _compositorRunning) {
        _compositorRunning = compositor;
        qDebug() << "X11Desktop: compositing manager" << (compositor ? "started" : "stopped");
        emit compositorRunningChanged(compositor);
    }
    const bool tray = XGetSelectionOwner(_display, _traySelection) != None;
    if (tray != _trayHostRunning) {
        _trayHostRunning = tray;
        qInfo() << "X11Desktop: tray host" << (tray ? "started" : "stopped");
        emit trayHostRunningChanged(tray);
    }
}

void X11Desktop::raiseOverlay()
{
    if (!_display || !_overlay)
        return;
    XRaiseWindow(_display, _overlay);
    for (const unsigned long window : std::as_const(_underOverlay))
        stackUnderOverlay(window);
    XFlush(_display);
}
