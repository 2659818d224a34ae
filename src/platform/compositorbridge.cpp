/*
 * Serves a D-Bus object through which the compositor reports the pointer position, button mask and
 * key chords, and acts as a cursor source built on those reports. handleMessage accepts calls for
 * its interface, and take checks the sender, signature and values. A valid call updates the stored
 * state and fires the one-shot wake callback; faults are answered and logged once per kind. Until
 * the first ButtonsChanged arrives, button queries, sampling and waking go to an optional fallback
 * source, and that first report switches the fallback off for good.
 */
#include "platform/compositorbridge.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDebug>

const char *const CompositorBridge::ServiceName = "org.quenwick.Zorbulon";
const char *const CompositorBridge::ObjectPath = "/CompositorBridge";
const char *const CompositorBridge::InterfaceName = "org.quenwick.Zorbulon.CompositorBridge";

namespace {

// Bits of the ButtonsChanged mask; any other bit is refused.
const int LeftButton = 1;
const int RightButton = 2;
const int MiddleButton = 4;

struct ShortcutName
{
    const char *id;
    KeySink::Shortcut shortcut;
};
// The chord ids the compositor may send, each with the shortcut it raises through the key sink.
const ShortcutName shortcutNames[] = {{"pointerOnOff", KeySink::Shortcut::PointerOnOff},
                                      {"stopGame", KeySink::Shortcut::StopGame},
                                      {"left", KeySink::Shortcut::Left},
                                      {"right", KeySink::Shortcut::Right},
                                      {"up", KeySink::Shortcut::Up},
                                      {"down", KeySink::Shortcut::Down}};

const char *faultText(int fault)
{
    static const char *const texts[] = {"a call from another sender than the compositor",
                                        "a call with arguments of other types",
                                        "a pointer position outside the desktop",
                                        "a button mask with unknown bits",
                                        "an unknown chord id",
                                        "a call of an unknown method"};
    // Indexed by the fault value, so the texts follow the order of Fault.
    return texts[fault];
}

} // namespace

CompositorBridge::CompositorBridge(const QDBusConnection &bus, QObject *parent)
    : QDBusVirtualObject(parent), m_bus(bus)
{}

CompositorBridge::~CompositorBridge()
{
    // Only a successful publish registered anything that needs undoing.
    if (!m_published)
        return;
    m_bus.unregisterObject(QLatin1String(ObjectPath));
    m_bus.unregisterService(QLatin1String(ServiceName));
}

bool CompositorBridge::publish()
{
    m_error.clear();
    if (!m_bus.isConnected()) {
        m_error = QStringLiteral("no session bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    // The path is registered before the name, so a failed name request must give the path back, as
    // done below.
    if (!m_bus.registerVirtualObject(QLatin1String(ObjectPath), this)) {
        m_error = QStringLiteral("the path %1 is taken on the session bus")
                      .arg(QLatin1String(ObjectPath));
        return false;
    }
    // Not queued behind another owner: a second Zorbulon on this bus must not wait for the
    // compositor's calls meant for the first.
    QDBusConnectionInterface *bus = m_bus.interface();
    const auto reply =
        bus->registerService(QLatin1String(ServiceName), QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply carries the bus error text; a valid one other than ServiceRegistered means
    // the name already has an owner.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_error = reply.isValid()
                      ? QStringLiteral("another process owns %1").arg(QLatin1String(ServiceName))
                      : reply.error().message();
        // Frees the path again so a later publish can try once more.
        m_bus.unregisterObject(QLatin1String(ObjectPath));
        return false;
    }
    m_published = true;
    return true;
}

void CompositorBridge::setInitialPosition(const QPoint &pos)
{
    // Only a seed: once any call has been heard, the compositor's own position wins.
    if (!m_heard)
        m_position = pos;
}

QPointF CompositorBridge::position()
{
    // The fallback answers its buttons for the sample it takes.
    if (!m_buttonsTold && m_buttonFallback)
        m_buttonFallback->position();
    return QPointF(m_position);
}

bool CompositorBridge::leftButtonDown()
{
    // Until the compositor has reported buttons, the fallback answers.
    if (!m_buttonsTold && m_buttonFallback)
        return m_buttonFallback->leftButtonDown();
    // A mask of 3 means left and right are both down.
    return m_buttons & LeftButton;
}

bool CompositorBridge::rightButtonDown()
{
    if (!m_buttonsTold && m_buttonFallback)
        return m_buttonFallback->rightButtonDown();
    return m_buttons & RightButton;
}

void CompositorBridge::wakeOnActivity(std::function<void()> wake)
{
    // Stores the callback for one firing. While the fallback is still in use it gets a call into
    // wake() instead, so a wake from either side clears both, and an empty callback clears the
    // fallback's as well.
    m_wake = std::move(wake);
    // Buttons pressed over the X server's windows wake the controller through the fallback.
    if (m_buttonFallback && !m_buttonsTold)
        m_buttonFallback->wakeOnActivity(m_wake ? std::function<void()>([this] { this->wake(); })
                                                : std::function<void()>());
}

void CompositorBridge::samplingEvery(int ms)
{
    // After the first button report the fallback is idle and gets no interval.
    if (m_buttonFallback && !m_buttonsTold)
        m_buttonFallback->samplingEvery(ms);
}

void CompositorBridge::wake()
{
    // Disarms the fallback first so it cannot fire again for the same wait.
    if (m_buttonFallback && !m_buttonsTold)
        m_buttonFallback->wakeOnActivity(nullptr);
    if (!m_wake)
        return;
    // The callback is moved out and the member cleared before calling, so a callback that re-arms
    // through wakeOnActivity keeps its new callback.
    const std::function<void()> wake = std::move(m_wake);
    m_wake = nullptr;
    wake();
}

bool CompositorBridge::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    // Signals and replies are left to the library by returning false.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // The standard interfaces (introspection, peer) are the bus library's to answer.
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(InterfaceName))
        return false;
    // Any call on this interface, or with no interface, is taken here. It returns true even when
    // refused, so the bus library does not answer it as well.
    const Fault fault = take(message);
    if (fault != NoFault)
        reject(fault, message);
    else if (message.isReplyRequired())
        m_bus.send(message.createReply()); // the scripts send without waiting; a caller may wait
    return true;
}

CompositorBridge::Fault CompositorBridge::take(const QDBusMessage &message)
{
    // With no known compositor name, every call is refused as coming from the wrong sender.
    if (m_compositor.isEmpty() || message.service() != m_compositor)
        return WrongSender;
    const QString member = message.member();
    const QString signature = message.signature();
    const QList<QVariant> args = message.arguments();
    if (member == QLatin1String("PointerMoved")) {
        // The signature is checked before args.at, so both arguments exist and are ints.
        if (signature != QLatin1String("ii"))
            return WrongTypes;
        const QPoint pos(args.at(0).toInt(), args.at(1).toInt());
        // With bounds at (0, 0) of size 1920 by 1080, x 1920 is outside, since QRect's right edge
        // is 1919.
        if (!m_bounds.contains(pos))
            return OutOfBounds;
        pointerMoved(pos);
        return NoFault;
    }
    if (member == QLatin1String("ButtonsChanged")) {
        if (signature != QLatin1String("i"))
            return WrongTypes;
        const int mask = args.at(0).toInt();
        // A mask of 8 or more is refused; 5 (left and middle) is accepted.
        if (mask & ~(LeftButton | RightButton | MiddleButton))
            return UnknownMask;
        buttonsChanged(mask);
        return NoFault;
    }
    if (member == QLatin1String("Chord")) {
        if (signature != QLatin1String("s"))
            return WrongTypes;
        // Unknown ids are refused with UnknownId; known ones are accepted even with no key sink.
        return chord(args.at(0).toString()) ? NoFault : UnknownId;
    }
    return UnknownMethod;
}

// Every fault is answered with an error when the caller waits for one, and logged once per kind:
// a misbehaving peer must not fill the log at the pointer's rhythm.
void CompositorBridge::reject(Fault fault, const QDBusMessage &message)
{
    // One bit per fault kind in m_faultsLogged, so each kind is logged once for the object's life.
    if (!(m_faultsLogged & (1u << fault))) {
        m_faultsLogged |= 1u << fault;
        qWarning().noquote() << "Compositor bridge: ignored" << faultText(fault) << "("
                             << message.member() << "(" << message.signature() << ") from"
                             << message.service() << "); further ones are ignored silently";
    }
    if (!message.isReplyRequired())
        return;
    // A wrong sender is told access is denied; every other fault, an unknown method included, gets
    // InvalidArgs.
    m_bus.send(message.createErrorReply(fault == WrongSender ? QDBusError::AccessDenied
                                                             : QDBusError::InvalidArgs,
                                        QString::fromLatin1(faultText(fault))));
}

void CompositorBridge::pointerMoved(const QPoint &pos)
{
    // Any valid report marks the compositor as heard, even one that repeats the last position;
    // only a change wakes the sampler.
    m_heard = true;
    if (pos == m_position)
        return;
    m_position = pos;
    wake();
}

void CompositorBridge::buttonsChanged(int mask)
{
    m_heard = true;
    // The first button report retires the fallback: its wake callback and sampling stop, and
    // m_buttonsTold keeps it from being used again.
    if (!m_buttonsTold && m_buttonFallback) {
        m_buttonFallback->wakeOnActivity(nullptr);
        m_buttonFallback->samplingEvery(0);
    }
    m_buttonsTold = true;
    if (mask == m_buttons)
        return;
    m_buttons = mask;
    wake();
}

bool CompositorBridge::chord(const QString &id)
{
    for (const ShortcutName &name : shortcutNames) {
        if (id == QLatin1String(name.id)) {
            // m_heard is set only for a known id.
            m_heard = true;
            if (m_keys)
                m_keys->shortcut(name.shortcut);
            return true;
        }
    }
    return false;
}

QString CompositorBridge::introspect(const QString &) const
{
    // Lists the three methods take accepts, each marked NoReply; handleMessage still replies to a
    // caller that asks for one.
    return QStringLiteral("<interface name=\"%1\">"
                          "<method name=\"PointerMoved\"><arg name=\"x\" type=\"i\" "
                          "direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/>"
                          "<annotation name=\"org.freedesktop.DBus.Method.NoReply\" "
                          "value=\"true\"/></method>"
                          "<method name=\"ButtonsChanged\"><arg name=\"mask\" type=\"i\" "
                          "direction=\"in\"/><annotation "
                          "name=\"org.freedesktop.DBus.Method.NoReply\" value=\"true\"/></method>"
                          "<method name=\"Chord\"><arg name=\"id\" type=\"s\" direction=\"in\"/>"
                          "<annotation name=\"org.freedesktop.DBus.Method.NoReply\" "
                          "value=\"true\"/></method>"
                          "</interface>")
        .arg(QLatin1String(InterfaceName));
}
