#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

class CompositorBridge;
class CursorSource;
class GnomeShellConnector;
class KeySink;
class KWinScripts;

// The pointer, buttons and shortcuts of a Wayland session, from the compositor itself: in a
// Wayland session Zorbulon draws through XWayland, which learns of the pointer only over X11
// windows. Finds the compositor on the session bus, exports the CompositorBridge it calls and,
// under KWin, loads the KWin scripts that call it.
class CompositorInput : public QObject
{
    Q_OBJECT

public:
    enum class Desktop {
        X11,          // no Wayland session: the X11 source serves as ever
        Plasma,       // KWin: pointer and shortcuts from its scripts
        Gnome,        // GNOME Shell: pointer, buttons and shortcuts from its extension
        OtherWayland, // another compositor: the X11 source, over X11 windows only
        NoBus         // a Wayland session whose session bus cannot be reached
    };

    // Whether this process runs in a Wayland session (the X11 source alone sees too little).
    static bool waylandSession();

    explicit CompositorInput(QObject *parent = nullptr);
    ~CompositorInput() override;

    // Looks for the compositor and starts the bridge; keys and x11 (asked for buttons until the
    // compositor tells them) are not owned. `bounds` is the desktop in logical pixels, `pointer`
    // where the X server last saw the pointer.
    Desktop start(KeySink *keys, CursorSource *x11, const QRect &bounds, const QPoint &pointer);
    Desktop desktop() const { return m_desktop; }
    // The source for the hero controller; null unless the compositor reports the pointer (under
    // GNOME Shell only while its extension reports: see cursorSourceChanged()).
    CursorSource *cursorSource() const;
    // What works and what does not on this desktop, for the log and the user; empty on X11.
    QString summary() const;

    // The chords as the user reads them, whenever they change.
    void setChords(const QString &pointerOnOff, const QString &stopGame);
    // While a snake game runs, the arrow keys are taken from the focused application.
    void setArrowKeys(bool wanted);
    // Unloads the scripts (stops the extension) and leaves the bus; at the end of the event loop.
    void stop();

signals:
    void cursorSourceChanged();
    // What the user has to know and do for this desktop (enable GNOME Shell's extension, for
    // example); each text once.
    void notice(const QString &text);

private:
    Desktop m_desktop = Desktop::X11;
    std::unique_ptr<CompositorBridge> m_bridge;
    std::unique_ptr<KWinScripts> m_kwin;
    GnomeShellConnector *m_gnome = nullptr;
    QString m_problem;
};
