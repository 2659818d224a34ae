/*
 * Picks where the pointer, buttons and chords come from for this session and keeps that choice in
 * m_desktop. start() does nothing under X11; on Wayland it looks up KWin, and only without KWin
 * GNOME Shell, on the session bus. It then publishes the bridge and sets KWinScripts or a
 * GnomeShellConnector beside it. setChords() and setArrowKeys() act only on what start() created,
 * so they do nothing before it. summary() reads m_desktop together with m_problem, which holds the
 * latest bus, publish or script error. stop() runs at aboutToQuit.
 */
#include "platform/compositorinput.h"

#include "hero/keychords.h"
#include "platform/compositorbridge.h"
#include "platform/gnomeshellconnector.h"
#include "platform/kwinscripts.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>

namespace {

QString owner(const QDBusConnection &bus, const char *service)
{
    // Returns the unique name of the service's current owner; an empty string stands for no owner
    // or a failed query, and start() treats both as that compositor being absent.
    const auto reply = bus.interface()->serviceOwner(QLatin1String(service));
    return reply.isValid() ? reply.value() : QString();
}

} // namespace

bool CompositorInput::waylandSession()
{
    // Either variable is enough: WAYLAND_DISPLAY with any value, or XDG_SESSION_TYPE equal to
    // exactly "wayland".
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
}

// The application's controllers live until the process ends: the scripts leave KWin when the
// event loop ends, not at destruction.
CompositorInput::CompositorInput(QObject *parent) : QObject(parent)
{
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &CompositorInput::stop);
}

void CompositorInput::stop()
{
    // The extension is told to stop, and the scripts are unloaded, while the bridge still holds
    // the bus name; the connector is a child of this object and is only stopped here, not deleted.
    if (m_gnome)
        m_gnome->stop();
    m_kwin.reset();
    m_bridge.reset();
}

// The scripts leave KWin before the bridge they call leaves the bus.
CompositorInput::~CompositorInput()
{
    m_kwin.reset();
}

CompositorInput::Desktop CompositorInput::start(KeySink *keys, CursorSource *x11,
                                                const QRect &bounds, const QPoint &pointer)
{
    if (!waylandSession())
        return m_desktop = Desktop::X11;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_problem = bus.lastError().message();
        return m_desktop = Desktop::NoBus;
    }
    const QString kwin = owner(bus, "org.kde.KWin");
    // KWin wins when both are present: GNOME Shell is asked for only when KWin has no owner.
    const QString shell = kwin.isEmpty() ? owner(bus, "org.gnome.Shell") : QString();
    if (kwin.isEmpty() && shell.isEmpty())
        return m_desktop = Desktop::OtherWayland;

    // The bridge is published before any script or extension is started, because those call it and
    // the extension starts only for the name's owner; a refused name falls back to OtherWayland,
    // and its error shows in summary().
    m_bridge = std::make_unique<CompositorBridge>(bus);
    if (!m_bridge->publish()) {
        m_problem = m_bridge->errorString();
        m_bridge.reset();
        return m_desktop = Desktop::OtherWayland;
    }
    // Only this unique name is heard by the bridge, so calls from any other connection to the same
    // object are rejected.
    m_bridge->setCompositor(kwin.isEmpty() ? shell : kwin);
    m_bridge->setDesktopBounds(bounds);
    m_bridge->setInitialPosition(pointer);
    m_bridge->setKeySink(keys);
    m_bridge->setButtonFallback(x11);
    if (!kwin.isEmpty()) {
        m_desktop = Desktop::Plasma;
        // The scripts are only created here; setChords() loads them once the chords are known.
        m_kwin = std::make_unique<KWinScripts>(bus);
    } else {
        m_desktop = Desktop::Gnome;
        // The extension is not started yet: its first setChords() supplies the chords and starts
        // it.
        m_gnome = new GnomeShellConnector(bus, this);
        connect(m_gnome, &GnomeShellConnector::reportingChanged, this,
                &CompositorInput::cursorSourceChanged);
        connect(m_gnome, &GnomeShellConnector::problem, this, &CompositorInput::notice);
    }
    return m_desktop;
}

CursorSource *CompositorInput::cursorSource() const
{
    // Under KWin the bridge is returned at once; under GNOME Shell it stays null until the
    // extension accepts Start, and reportingChanged is passed on as cursorSourceChanged so the
    // caller asks again. On X11 or before start() m_bridge is null, so null is returned.
    if (m_gnome && !m_gnome->reporting())
        return nullptr;
    return m_bridge.get();
}

QString CompositorInput::summary() const
{
    switch (m_desktop) {
    case Desktop::X11:
        return QString();
    case Desktop::Plasma:
        return m_problem.isEmpty()
                   ? QStringLiteral(
                       "KDE Plasma on Wayland: the hero follows the pointer everywhere "
                       "and the chords work anywhere (left and right modifiers are "
                       "not told apart); clicks and drags are seen over X11 windows "
                       "only, so the hero punches and hangs on the cursor there alone.")
                   : QStringLiteral("KDE Plasma on Wayland, but KWin did not take Zorbulon's "
                                    "script (%1): the hero follows the pointer and hears the "
                                    "chords over X11 windows only.")
                         .arg(m_problem);
    case Desktop::Gnome:
        return QStringLiteral("GNOME on Wayland: the pointer, its buttons and the chords come "
                              "from Zorbulon's GNOME Shell extension once it is enabled; until "
                              "then, over X11 windows only.");
    case Desktop::OtherWayland:
    case Desktop::NoBus:
        // With m_problem "no reply" the text reads "tells Zorbulon nothing (no reply):"; with an
        // empty problem the parentheses are left out.
        return QStringLiteral("This Wayland compositor tells Zorbulon nothing%1: the hero follows "
                              "the pointer, sees clicks and hears the chords only while the "
                              "pointer or the focus is on an X11 window; elsewhere it waits where "
                              "it was. Clicks always reach the windows beneath it.")
            .arg(m_problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_problem));
    }
    return QString();
}

void CompositorInput::setChords(const QString &pointerOnOff, const QString &stopGame)
{
    if (m_gnome) {
        // The first chords start the extension; later ones replace its shortcuts.
        const KeyChords::Chord onOff = KeyChords::parse(pointerOnOff);
        const KeyChords::Chord stop = KeyChords::parse(stopGame);
        if (m_gnome->started())
            m_gnome->setChords(onOff, stop);
        else
            m_gnome->start(onOff, stop);
        return;
    }
    if (!m_kwin)
        return;
    if (m_kwin->loadMain(pointerOnOff, stopGame)) {
        // A load that succeeds clears an earlier failure, so summary() returns to the plain Plasma
        // text.
        m_problem.clear();
        return;
    }
    m_problem = m_kwin->errorString();
    qWarning().noquote() << "KWin: Zorbulon's script not loaded:" << m_problem;
}

void CompositorInput::setArrowKeys(bool wanted)
{
    // At most one of the two exists; on X11 or another compositor neither exists and the request
    // is dropped.
    if (m_gnome)
        m_gnome->setArrows(wanted);
    if (m_kwin && !m_kwin->setArrowKeys(wanted))
        qWarning().noquote() << "KWin: the arrow keys' script not loaded:" << m_kwin->errorString();
}
