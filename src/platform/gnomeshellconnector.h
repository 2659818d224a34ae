#pragma once

#include "hero/keychords.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class QDBusPendingCallWatcher;

// Zorbulon's side of its GNOME Shell extension (data/gnome-shell/zorbulon@quenwick.org) in a
// GNOME Wayland session. The extension, asked with Start, reports the pointer, its buttons and
// the chords to the compositor bridge until Stop or until Zorbulon leaves the bus; SetArrows
// lends it the arrow keys while a snake game runs.
//
// The shell is asked through org.gnome.Shell.Extensions whether the extension runs. When it is
// missing, off or broken, problem() says once what to do; the state changes the shell announces
// are followed, so an extension enabled later (or again, after the screen was locked) is started
// then. Nothing here runs between those messages.
class GnomeShellConnector : public QObject
{
    Q_OBJECT

public:
    static const char *const ExtensionUuid;

    explicit GnomeShellConnector(const QDBusConnection &bus, QObject *parent = nullptr);
    // Stops the extension's reports.
    ~GnomeShellConnector() override;

    // Asks the shell for the extension and starts it with these chords. The bridge must hold
    // Zorbulon's bus name on the same connection by then: the extension starts for its owner
    // only.
    void start(const KeyChords::Chord &pointerOnOff, const KeyChords::Chord &stopGame);
    // New chords: taken over at once while started.
    void setChords(const KeyChords::Chord &pointerOnOff, const KeyChords::Chord &stopGame);
    // The arrow keys go to Zorbulon instead of the focused window while `on`.
    void setArrows(bool on);
    void stop();

    // Between start() and stop().
    bool started() const { return m_wanted; }
    // Whether the extension has accepted Start and reports now.
    bool reporting() const { return m_reporting; }

    // "<Shift><Control><Alt>x": the accelerator GNOME Shell grabs for a chord (it does not tell
    // left from right modifiers); empty for an empty chord or a key without a name.
    static QString accelerator(const KeyChords::Chord &chord);

signals:
    void reportingChanged();
    // What the user has to know and do; each text is raised (and logged) once per run.
    void problem(const QString &text);

private slots:
    void extensionStateChanged(const QString &uuid, const QVariantMap &state);

private:
    void askForExtension();
    void extensionInfo(QDBusPendingCallWatcher *call);
    void callStart();
    void callSetArrows();
    void setReporting(bool reporting);
    void tell(const QString &text);
    QStringList refusedFrom(QDBusPendingCallWatcher *call, const char *method);

    QDBusConnection m_bus;
    KeyChords::Chord m_pointerOnOff;
    KeyChords::Chord m_stopGame;
    bool m_wanted = false;
    bool m_arrows = false;
    bool m_reporting = false;
    bool m_watching = false;
    QSet<QString> m_told;
};
