/*
 * Tests CompositorBridge against a private D-Bus daemon started for the whole run. There are three
 * named connections: one the bridge publishes on, one acting as the compositor it listens to, and
 * one for an unrelated sender. Each case gets a fresh bridge that owns the service name, a 1280 by
 * 800 desktop, a start position of (10, 20) and a sink that records shortcuts. Peers make real
 * asynchronous calls and wait for the answer. The test then reads the bridge's position, buttons
 * and shortcuts to see what it accepted.
 */
#include "platform/compositorbridge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <vector>

namespace {

struct RecordingKeys : KeySink
{
    // Key events and repeats are not under test here; only shortcuts are recorded, in the order
    // they arrive.
    void keyEvent(int, bool, bool) override {}
    bool repeatsKey(int, bool) const override { return false; }
    void shortcut(Shortcut which) override { shortcuts.push_back(which); }
    std::vector<Shortcut> shortcuts;
};

// The X server's answer for the buttons, as the bridge asks it until the compositor tells.
struct FixedButtons : CursorSource
{
    QPointF position() override
    {
        // Counts each position request, so a test can see whether the bridge still asks this
        // source.
        ++samples;
        return QPointF(5, 5);
    }
    bool leftButtonDown() override { return left; }
    bool rightButtonDown() override { return false; }
    bool left = false;
    int samples = 0;
};

using Shortcut = KeySink::Shortcut;
using Shortcuts = std::vector<Shortcut>;

} // namespace

// Lets the shortcut list serve as a column type in the QTest data table.
Q_DECLARE_METATYPE(Shortcuts)

class TestCompositorBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void calls_data();
    void calls();
    void eachFaultLoggedOnce();
    void wakesOnChangeOnly();
    void buttonsFromFallbackUntilTold();
    void secondBridgeCannotTakeTheName();

private:
    QDBusMessage call(const QDBusConnection &from, const QString &method, const QVariantList &args);

    QProcess m_daemon;
    QString m_address;
    // Starts unconnected and is replaced in initTestCase once the daemon's address is known.
    QDBusConnection m_bridgeBus{QString()};
    QDBusConnection m_compositorBus{QString()};
    QDBusConnection m_otherBus{QString()};
    CompositorBridge *m_bridge = nullptr;
    RecordingKeys m_keys;
};

void TestCompositorBridge::initTestCase()
{
    // With --nofork the daemon stays a child that terminate() can stop; --print-address writes its
    // listening address as one line to standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is not installed");
    // Waits up to ten seconds for that line, since reading earlier would give an empty address.
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    // Three separate connections get three unique bus names, which is how the bridge tells the
    // compositor's calls from another sender's.
    m_bridgeBus = QDBusConnection::connectToBus(m_address, QStringLiteral("zorbulon"));
    m_compositorBus = QDBusConnection::connectToBus(m_address, QStringLiteral("compositor"));
    m_otherBus = QDBusConnection::connectToBus(m_address, QStringLiteral("other"));
    QVERIFY(m_bridgeBus.isConnected() && m_compositorBus.isConnected() && m_otherBus.isConnected());
}

void TestCompositorBridge::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("zorbulon"));
    QDBusConnection::disconnectFromBus(QStringLiteral("compositor"));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

void TestCompositorBridge::init()
{
    m_keys.shortcuts.clear();
    // A new bridge for each case keeps position, buttons, logged faults and wake callbacks from
    // leaking between cases. cleanup deletes the old one, so this publish can take the name again.
    m_bridge = new CompositorBridge(m_bridgeBus);
    QVERIFY2(m_bridge->publish(), qPrintable(m_bridge->errorString()));
    // The compositor is known by its connection's unique name; calls from any other name are
    // refused.
    m_bridge->setCompositor(m_compositorBus.baseService());
    m_bridge->setDesktopBounds(QRect(0, 0, 1280, 800));
    m_bridge->setInitialPosition(QPoint(10, 20));
    m_bridge->setKeySink(&m_keys);
}

void TestCompositorBridge::cleanup()
{
    delete m_bridge;
    m_bridge = nullptr;
}

// A call as a peer makes it, waiting for the answer: once it is there, the bridge has acted.
QDBusMessage TestCompositorBridge::call(const QDBusConnection &from, const QString &method,
                                        const QVariantList &args)
{
    // Addressed by the bridge's well-known name, path and interface, so the call reaches whichever
    // bridge holds that name.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(CompositorBridge::ServiceName), QLatin1String(CompositorBridge::ObjectPath),
        QLatin1String(CompositorBridge::InterfaceName), method);
    message.setArguments(args);
    QDBusPendingCall pending = from.asyncCall(message);
    // qWaitFor processes events while it waits, so the bridge on this thread can handle the call
    // before the answer is read.
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 5000))
        qWarning("No answer to %s", qPrintable(method));
    return pending.reply();
}

void TestCompositorBridge::calls_data()
{
    QTest::addColumn<bool>("fromCompositor");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<Shortcuts>("shortcuts");

    // Matches the position set in init; a refused call must leave it there.
    const QPoint start(10, 20);
    auto add = [](const char *name, bool fromCompositor, const char *method, QVariantList args,
                  bool taken, QPoint position, bool left = false, bool right = false,
                  Shortcuts shortcuts = {}) {
        QTest::newRow(name) << fromCompositor << QString::fromLatin1(method) << args << taken
                            << position << left << right << shortcuts;
    };
    add("pointer", true, "PointerMoved", {640, 400}, true, {640, 400});
    add("pointer at the origin", true, "PointerMoved", {0, 0}, true, {0, 0});
    add("pointer at the last pixel", true, "PointerMoved", {1279, 799}, true, {1279, 799});
    add("pointer from another sender", false, "PointerMoved", {640, 400}, false, start);
    // The desktop spans 0 to 1279 and 0 to 799, so 1280, 800 and any negative coordinate are
    // refused.
    add("pointer past the right edge", true, "PointerMoved", {1280, 400}, false, start);
    add("pointer past the bottom", true, "PointerMoved", {640, 800}, false, start);
    add("pointer left of the desktop", true, "PointerMoved", {-1, 400}, false, start);
    add("pointer above the desktop", true, "PointerMoved", {640, -5}, false, start);
    // Only exactly two signed integers are taken. Doubles, strings, unsigned values and wrong
    // counts are refused even when the value would be inside.
    add("pointer as doubles", true, "PointerMoved", {640.0, 400.0}, false, start);
    add("pointer as strings", true, "PointerMoved", {"640", "400"}, false, start);
    add("pointer with one number", true, "PointerMoved", {640}, false, start);
    add("pointer with three numbers", true, "PointerMoved", {640, 400, 1}, false, start);
    add("pointer as unsigned", true, "PointerMoved", {640u, 400u}, false, start);
    // Bit 1 is left and bit 2 is right; 6 reads as right only and 7 as left and right. 9 carries
    // bit 8, which names no button, so the whole call is refused.
    add("left button", true, "ButtonsChanged", {1}, true, start, true, false);
    add("right and middle buttons", true, "ButtonsChanged", {6}, true, start, false, true);
    add("all three buttons", true, "ButtonsChanged", {7}, true, start, true, true);
    add("unknown button bit", true, "ButtonsChanged", {9}, false, start);
    add("negative mask", true, "ButtonsChanged", {-1}, false, start);
    add("buttons as a string", true, "ButtonsChanged", {"1"}, false, start);
    add("buttons from another sender", false, "ButtonsChanged", {1}, false, start);
    // Chord ids match exactly, case included, each to one shortcut; the sink receives just that
    // one.
    add("pointerOnOff", true, "Chord", {"pointerOnOff"}, true, start, false, false,
        {Shortcut::PointerOnOff});
    add("stopGame", true, "Chord", {"stopGame"}, true, start, false, false, {Shortcut::StopGame});
    add("left", true, "Chord", {"left"}, true, start, false, false, {Shortcut::Left});
    add("right", true, "Chord", {"right"}, true, start, false, false, {Shortcut::Right});
    add("up", true, "Chord", {"up"}, true, start, false, false, {Shortcut::Up});
    add("down", true, "Chord", {"down"}, true, start, false, false, {Shortcut::Down});
    add("unknown chord id", true, "Chord", {"explode"}, false, start);
    add("chord id in other case", true, "Chord", {"StopGame"}, false, start);
    add("chord as a number", true, "Chord", {1}, false, start);
    add("chord from another sender", false, "Chord", {"stopGame"}, false, start);
    add("unknown method", true, "Explode", {}, false, start);
}

void TestCompositorBridge::calls()
{
    QFETCH(bool, fromCompositor);
    QFETCH(QString, method);
    QFETCH(QVariantList, args);
    QFETCH(bool, taken);
    QFETCH(QPoint, position);
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(Shortcuts, shortcuts);

    // Also fails the case if the refusal logs no warning with this prefix.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Compositor bridge: ignored"));
    const QDBusMessage reply = call(fromCompositor ? m_compositorBus : m_otherBus, method, args);
    // Taken calls get a method reply; refused ones get anything else, such as an error.
    QCOMPARE(reply.type() == QDBusMessage::ReplyMessage, taken);
    QCOMPARE(m_bridge->position(), QPointF(position));
    QCOMPARE(m_bridge->leftButtonDown(), left);
    QCOMPARE(m_bridge->rightButtonDown(), right);
    // A whole-vector comparison, so both order and duplicates count.
    QVERIFY(m_keys.shortcuts == shortcuts);
}

// A peer that keeps sending the same fault is heard in the log once; another kind of fault is
// logged once more.
void TestCompositorBridge::eachFaultLoggedOnce()
{
    // Each fault is expected once; failOnWarning turns any further warning, such as a repeat, into
    // a failure.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the desktop"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another sender"));
    QTest::failOnWarning(QRegularExpression("."));
    // Alternating the two kinds means a log that only suppressed back-to-back repeats would warn
    // six times instead of twice.
    for (int i = 0; i < 3; ++i) {
        call(m_compositorBus, QStringLiteral("PointerMoved"), {5000, 5000});
        call(m_otherBus, QStringLiteral("PointerMoved"), {5, 5});
    }
    QCOMPARE(m_bridge->position(), QPointF(10, 20));
}

// A resting controller is woken by a change the compositor tells, once; a repeated place is no
// change.
void TestCompositorBridge::wakesOnChangeOnly()
{
    int wakes = 0;
    // The callback fires once and is then dropped; it must be armed again, as it is before the
    // button change.
    m_bridge->wakeOnActivity([&wakes] { ++wakes; });
    // (10, 20) is the start position, so this is no change and must not wake.
    call(m_compositorBus, QStringLiteral("PointerMoved"), {10, 20});
    QCOMPARE(wakes, 0);
    call(m_compositorBus, QStringLiteral("PointerMoved"), {11, 20});
    QCOMPARE(wakes, 1);
    call(m_compositorBus, QStringLiteral("PointerMoved"), {12, 20});
    QCOMPARE(wakes, 1);
    m_bridge->wakeOnActivity([&wakes] { ++wakes; });
    // A button change also wakes; mask 2 is the right button.
    call(m_compositorBus, QStringLiteral("ButtonsChanged"), {2});
    QCOMPARE(wakes, 2);
}

// KWin's scripts see no buttons: the X server's answer stands until a compositor tells them.
void TestCompositorBridge::buttonsFromFallbackUntilTold()
{
    FixedButtons x11;
    x11.left = true;
    // Until the compositor reports buttons, the bridge asks the fallback, and reading the position
    // takes one sample.
    m_bridge->setButtonFallback(&x11);
    QCOMPARE(m_bridge->position(), QPointF(10, 20));
    QCOMPARE(x11.samples, 1);
    QVERIFY(m_bridge->leftButtonDown());
    // Any mask from the compositor, even 0, replaces the fallback: left reads up, and the sample
    // count stays at one.
    call(m_compositorBus, QStringLiteral("ButtonsChanged"), {0});
    QVERIFY(!m_bridge->leftButtonDown());
    m_bridge->position();
    QCOMPARE(x11.samples, 1);
}

void TestCompositorBridge::secondBridgeCannotTakeTheName()
{
    // Tries the well-known name already owned by the bridge from init.
    CompositorBridge second(m_otherBus);
    QVERIFY(!second.publish());
    QVERIFY2(second.errorString().contains(QLatin1String("another process")),
             qPrintable(second.errorString()));
    // The first one still answers.
    call(m_compositorBus, QStringLiteral("PointerMoved"), {100, 200});
    // The refused attempt leaves the owner working: the compositor's call still reaches it.
    QCOMPARE(m_bridge->position(), QPointF(100, 200));
}

QTEST_GUILESS_MAIN(TestCompositorBridge)
#include "tst_compositorbridge.moc"
