#include "x11desktop.h"

#include <QDebug>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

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
    XSelectInput(_display, DefaultRootWindow(_display), SubstructureNotifyMask);
    XFlush(_display);
}

void X11Desktop::processEvents()
{
    while (XPending(_display)) {
        XEvent event;
        XNextEvent(_display, &event);
        if (_fixesEventBase && event.type == _fixesEventBase + XFixesSelectionNotify) {
            updateSelections();
        } else if (event.type == MapNotify && _overlay) {
            // Menus and tooltips (override-redirect) may lie above the hero; new windows not.
            if (event.xmap.window != _overlay && !event.xmap.override_redirect)
                _raiseTimer.start();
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
    XFlush(_display);
}
