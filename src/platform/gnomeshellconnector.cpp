/*
 * Drives Zorbulon's GNOME Shell extension over the session bus. start() subscribes to the shell's
 * ExtensionStateChanged and asks GetExtensionInfo. An Enabled answer leads to callStart(), which
 * sends Start with the chords as accelerators; a successful reply sets reporting and then sends
 * SetArrows again when it is wanted. Every other state becomes user text through stateProblem()
 * and tell(), which raises each text once. All calls are asynchronous except Stop, and m_wanted
 * gates the replies so those arriving after stop() are dropped.
 */
#include "platform/gnomeshellconnector.h"

#include "platform/x11input.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QStringList>

// Used to ask GetExtensionInfo, to pick this extension out of the shell's announcements, and in
// the enable hint.
const char *const GnomeShellConnector::ExtensionUuid = "zorbulon@quenwick.org";

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString shellPath = QStringLiteral("/org/gnome/Shell");
const QString extensionsInterface = QStringLiteral("org.gnome.Shell.Extensions");
const QString controlPath = QStringLiteral("/org/quenwick/Zorbulon/Shell");
const QString controlInterface = QStringLiteral("org.quenwick.Zorbulon.Shell");

// A call of the extension's control object.
QDBusMessage controlCall(const char *method)
{
    // The extension's control object lives in the shell's process, so it is reached through the
    // shell's own service name.
    return QDBusMessage::createMethodCall(shellService, controlPath, controlInterface,
                                          QLatin1String(method));
}

// The shell's extension states (ExtensionState in GNOME Shell's extensionUtils; named ACTIVE and
// INACTIVE since GNOME 45, same numbers).
enum ExtensionState { Enabled = 1, Disabled = 2, Error = 3, OutOfDate = 4, Initialized = 6 };

// What the user misses until the extension runs.
QString withoutIt()
{
    return QStringLiteral("Until then the hero follows the pointer only while it is over an X11 "
                          "window, and the key chords work only while an X11 window has the "
                          "focus.");
}

QString enableHint()
{
    return QStringLiteral("Enable it with\n    gnome-extensions enable %1\nor in the Extensions "
                          "app (if extensions are switched off as a whole, switch them on there "
                          "first).")
        .arg(QLatin1String(GnomeShellConnector::ExtensionUuid));
}

// The text for an extension the shell does not run; empty for a state that passes by itself.
QString stateProblem(const QVariantMap &info)
{
    // An empty info map is taken as an extension the shell has not loaded at all.
    if (info.isEmpty())
        return QStringLiteral("Zorbulon's GNOME Shell extension is not loaded: GNOME Shell finds "
                              "new extensions only when you log in (on Wayland it cannot be "
                              "restarted). Log out and back in, then enable it.\n\n%1\n\n%2")
            .arg(enableHint(), withoutIt());
    const QString error = info.value(QStringLiteral("error")).toString();
    // A map without "state" reads as 0 and falls to the default, giving no text; Enabled also
    // lands there, but extensionInfo() checks for it first.
    switch (info.value(QStringLiteral("state")).toInt()) {
    case Disabled:
    case Initialized:
        return QStringLiteral("Zorbulon's GNOME Shell extension is installed but not enabled.\n\n"
                              "%1\n\n%2")
            .arg(enableHint(), withoutIt());
    case Error:
        return QStringLiteral("Zorbulon's GNOME Shell extension failed to start in GNOME Shell: "
                              "%1\n\n%2")
            .arg(error.isEmpty() ? QStringLiteral("no reason given") : error, withoutIt());
    case OutOfDate:
        return QStringLiteral("Zorbulon's GNOME Shell extension does not support this version "
                              "of GNOME Shell (it supports GNOME 43 and 44).\n\n%1")
            .arg(withoutIt());
    default:
        return QString();
    }
}

} // namespace

GnomeShellConnector::GnomeShellConnector(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{}

GnomeShellConnector::~GnomeShellConnector()
{
    // Goes through stop(), so destroying a connector that is reporting blocks for up to a second
    // while Stop is answered.
    stop();
}

QString GnomeShellConnector::accelerator(const KeyChords::Chord &chord)
{
    // An empty chord, or a key without a keysym name, yields an empty accelerator even when
    // modifiers are set.
    if (chord.isEmpty())
        return QString();
    const QString key = X11Input::keySymName(chord.key);
    if (key.isEmpty())
        return QString();
    static const struct
    {
        unsigned modifiers;
        const char *name;
    } names[] = {{KeyChords::ShiftLeft | KeyChords::ShiftRight, "<Shift>"},
                 {KeyChords::ControlLeft | KeyChords::ControlRight, "<Control>"},
                 {KeyChords::AltLeft | KeyChords::AltRight, "<Alt>"},
                 {KeyChords::SuperLeft | KeyChords::SuperRight, "<Super>"}};
    QString text;
    // Each modifier group is written once whether its left, right or both bits are set, always in
    // the order Shift, Control, Alt, Super; ControlRight|AltLeft with key "p" gives
    // "<Control><Alt>p".
    for (const auto &m : names) {
        if (chord.modifiers & m.modifiers)
            text += QLatin1String(m.name);
    }
    return text + key;
}

void GnomeShellConnector::start(const KeyChords::Chord &pointerOnOff,
                                const KeyChords::Chord &stopGame)
{
    m_pointerOnOff = pointerOnOff;
    m_stopGame = stopGame;
    // Set before any call goes out, so the replies to those calls are accepted.
    m_wanted = true;
    // m_watching records whether the subscription succeeded, so a failed one is tried again on the
    // next start().
    if (!m_watching) {
        // Only the shell's own announcements: an extension enabled, disabled or failing.
        m_watching = m_bus.connect(shellService, shellPath, extensionsInterface,
                                   QStringLiteral("ExtensionStateChanged"), this,
                                   SLOT(extensionStateChanged(QString, QVariantMap)));
    }
    askForExtension();
}

void GnomeShellConnector::setChords(const KeyChords::Chord &pointerOnOff,
                                    const KeyChords::Chord &stopGame)
{
    m_pointerOnOff = pointerOnOff;
    m_stopGame = stopGame;
    if (m_reporting)
        callStart();
}

void GnomeShellConnector::setArrows(bool on)
{
    // A repeated value is ignored, so no duplicate SetArrows goes out.
    if (m_arrows == on)
        return;
    m_arrows = on;
    // When not reporting, the value is only stored; the reply to the next successful Start sends
    // it.
    if (m_reporting)
        callSetArrows();
}

void GnomeShellConnector::stop()
{
    // Cleared first, so replies still in flight and later state announcements are ignored.
    m_wanted = false;
    if (m_watching) {
        m_bus.disconnect(shellService, shellPath, extensionsInterface,
                         QStringLiteral("ExtensionStateChanged"), this,
                         SLOT(extensionStateChanged(QString, QVariantMap)));
        m_watching = false;
    }
    // No Stop is sent to an extension that never accepted Start.
    if (!m_reporting)
        return;
    // Waited for (briefly): at exit the message would otherwise be lost with the connection. The
    // extension stops by itself when Zorbulon leaves the bus, so a lost Stop costs nothing.
    const QDBusMessage reply = m_bus.call(controlCall("Stop"), QDBus::Block, 1000);
    // A failed Stop is only logged: reporting ends either way.
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning() << "GNOME Shell: the extension did not stop:" << reply.errorMessage();
    setReporting(false);
}

void GnomeShellConnector::askForExtension()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(shellService, shellPath, extensionsInterface,
                                                      QStringLiteral("GetExtensionInfo"));
    ask << QString::fromLatin1(ExtensionUuid);
    // Parented to this object, so the watcher goes with the connector if no reply comes; otherwise
    // extensionInfo() deletes it.
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] { extensionInfo(call); });
}

void GnomeShellConnector::extensionInfo(QDBusPendingCallWatcher *call)
{
    // Scheduled before the early return, so the watcher is freed on every path.
    call->deleteLater();
    if (!m_wanted)
        return;
    const QDBusPendingReply<QVariantMap> reply = *call;
    if (reply.isError()) {
        tell(QStringLiteral("GNOME Shell did not answer Zorbulon (%1). %2")
                 .arg(reply.error().message(), withoutIt()));
        return;
    }
    const QVariantMap info = reply.value();
    // Enabled starts the extension; any other state is told to the user, or passed over when
    // stateProblem() has no text for it.
    if (info.value(QStringLiteral("state")).toInt() == Enabled)
        callStart();
    else if (const QString text = stateProblem(info); !text.isEmpty())
        tell(text);
}

void GnomeShellConnector::extensionStateChanged(const QString &uuid, const QVariantMap &state)
{
    // Announcements about other extensions, and any after stop(), are ignored.
    if (uuid != QLatin1String(ExtensionUuid) || !m_wanted)
        return;
    if (state.value(QStringLiteral("state")).toInt() == Enabled) {
        qInfo() << "GNOME Shell: Zorbulon's extension was enabled";
        // Goes through GetExtensionInfo again, whose Enabled answer leads to callStart().
        askForExtension();
    } else if (m_reporting) {
        // Disabled (the screen was locked, or the user turned it off): it forgot Zorbulon.
        qInfo() << "GNOME Shell: Zorbulon's extension was disabled";
        // Any state other than Enabled ends reporting; reportingChanged makes CompositorInput hand
        // out no cursor source until a new Start succeeds.
        setReporting(false);
    }
}

void GnomeShellConnector::callStart()
{
    QDBusMessage start = controlCall("Start");
    // A chord without an accelerator is sent as an empty string.
    start << accelerator(m_pointerOnOff) << accelerator(m_stopGame);
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(start), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
        // Called before the checks, so the watcher is always deleted, and an error reply is told
        // while still wanted.
        const QStringList refused = refusedFrom(call, "Start");
        // On an error reporting is left as it was: still false on a first start, still true after
        // new chords.
        if (!m_wanted || call->isError())
            return;
        if (!m_reporting)
            qInfo() << "GNOME Shell: Zorbulon's extension reports the pointer and the chords";
        // Reporting starts even when some chords were refused; the reply lists only the
        // accelerators the shell would not grab.
        setReporting(true);
        if (!refused.isEmpty()) {
            tell(QStringLiteral("GNOME Shell refused the key chord %1: another shortcut of the "
                                "desktop uses it. Choose another chord in the Shortcuts window.")
                     .arg(refused.join(QStringLiteral(", "))));
        }
        // A new start forgets the arrows.
        if (m_arrows)
            callSetArrows();
    });
}

void GnomeShellConnector::callSetArrows()
{
    QDBusMessage arrows = controlCall("SetArrows");
    arrows << m_arrows;
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(arrows), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
        // A failed or partly refused SetArrows is told to the user but leaves reporting unchanged.
        const QStringList refused = refusedFrom(call, "SetArrows");
        if (!refused.isEmpty()) {
            tell(QStringLiteral("GNOME Shell refused the arrow keys %1 to the snake game: another "
                                "shortcut of the desktop uses them.")
                     .arg(refused.join(QStringLiteral(", "))));
        }
    });
}

QStringList GnomeShellConnector::refusedFrom(QDBusPendingCallWatcher *call, const char *method)
{
    call->deleteLater();
    const QDBusPendingReply<QStringList> reply = *call;
    // On success the reply's list of refused keys is returned, empty when all were taken.
    if (!reply.isError())
        return reply.value();
    if (m_wanted) {
        tell(QStringLiteral("Zorbulon's GNOME Shell extension refused %1: %2. %3")
                 .arg(QLatin1String(method), reply.error().message(), withoutIt()));
    }
    // An error yields an empty list, so callers never report refusals on top of the error text.
    return {};
}

void GnomeShellConnector::setReporting(bool reporting)
{
    // reportingChanged is emitted only on a real change.
    if (m_reporting == reporting)
        return;
    m_reporting = reporting;
    emit reportingChanged();
}

void GnomeShellConnector::tell(const QString &text)
{
    // Texts are compared exactly, so the same problem with a different error message from the bus
    // is told again.
    if (m_told.contains(text))
        return;
    m_told.insert(text);
    qWarning().noquote() << "GNOME Shell:" << text;
    emit problem(text);
}
