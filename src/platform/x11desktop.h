#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QSocketNotifier;

// What the overlay needs of the X11 desktop besides input: whether a compositing manager runs
// (without one a transparent window is painted black), whether a tray host runs (without one
// the menu needs a window of its own), and keeping the overlay above windows that are raised
// after it, and whether the desktop is covered (the active window is full screen, or the screen
// saver or a screen lock runs), when the overlay steps aside. Uses its own X connection.
class X11Desktop : public QObject
{
    Q_OBJECT

public:
    explicit X11Desktop(QObject *parent = nullptr);
    ~X11Desktop() override;

    // False when no X server could be reached (then nothing is watched).
    bool connected() const { return _display != nullptr; }
    // Without an X connection there is nothing to ask; a Wayland session always composites.
    bool compositorRunning() const { return _compositorRunning; }
    // Whether a system tray (the owner of _NET_SYSTEM_TRAY_Sn) runs; true without X, where the
    // tray is not ours to watch.
    bool trayHostRunning() const { return _trayHostRunning; }
    // _NET_WM_STATE_FULLSCREEN on the window named by _NET_ACTIVE_WINDOW.
    bool fullScreenActive() const { return _fullScreenActive; }
    // Where that full-screen window lies on the desktop (one monitor, or all of them); empty
    // while none is active.
    QRect fullScreenGeometry() const { return _fullScreenGeometry; }
    // The MIT-SCREEN-SAVER extension's saver is on (lockers run on it too).
    bool screenSaverActive() const { return _screenSaverActive; }

    // Raise `window` again whenever another top-level window is mapped or restacked above it.
    // Both kinds of window are marked so that compositors draw no shadow or frame around them.
    void keepAbove(quintptr window);
    // Keep `window` directly under the window kept above (whose pictures lie over it), and so
    // above the others too; forgotten once it is destroyed.
    void keepUnderOverlay(quintptr window);

signals:
    void compositorRunningChanged(bool running);
    void trayHostRunningChanged(bool running);
    void fullScreenActiveChanged(bool active);
    void screenSaverActiveChanged(bool active);

private:
    void processEvents();
    void updateSelections();
    void selectRootInput();
    void followActiveWindow();
    void updateFullScreen();
    void setScreenSaverActive(bool active);
    void raiseOverlay();
    bool stackUnderOverlay(unsigned long window);
    void markWithoutShadow(unsigned long window);

    struct _XDisplay *_display = nullptr;
    QSocketNotifier *_notifier = nullptr;
    QTimer _raiseTimer;
    unsigned long _cmSelection = 0;
    unsigned long _traySelection = 0;
    unsigned long _activeWindowAtom = 0;
    unsigned long _stateAtom = 0;
    unsigned long _fullScreenAtom = 0;
    unsigned long _activeWindow = 0;
    unsigned long _overlay = 0;
    QList<unsigned long> _underOverlay;
    int _fixesEventBase = 0;
    int _saverEventBase = -1;
    bool _compositorRunning = true;
    bool _trayHostRunning = true;
    bool _fullScreenActive = false;
    QRect _fullScreenGeometry;
    bool _screenSaverActive = false;
};
