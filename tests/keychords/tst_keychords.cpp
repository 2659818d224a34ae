#include "keychords.h"

#include <QStringList>
#include <QTest>

// Each case is a stream of key events ("+Key" press, "-Key" release) and the actions it must
// raise, in order; events that raise nothing leave no trace in the expected list.
class TestKeyChords : public QObject
{
    Q_OBJECT

private slots:
    void stream_data();
    void stream();
    void arrowsCarryDirectionCodes();
    void keysFromTheInputLayer();
};

namespace {

KeyChords::Key keyNamed(const QString &name)
{
    using K = KeyChords::Key;
    static const QHash<QString, K> keys = {{"Left", K::Left},
                                           {"Right", K::Right},
                                           {"Down", K::Down},
                                           {"Up", K::Up},
                                           {"X", K::X},
                                           {"S", K::S},
                                           {"ShiftL", K::ShiftL},
                                           {"ControlL", K::ControlL},
                                           {"AltL", K::AltL},
                                           {"ShiftR", K::ShiftR},
                                           {"ControlR", K::ControlR},
                                           {"AltR", K::AltR},
                                           {"Other", K::Other}};
    if (!keys.contains(name))
        qFatal("unknown key in test table: %s", qPrintable(name));
    return keys.value(name);
}

QString actionName(KeyChords::Action action)
{
    using A = KeyChords::Action;
    switch (action) {
    case A::NoAction:
        return "NoAction";
    case A::ArrowLeft:
        return "Left";
    case A::ArrowRight:
        return "Right";
    case A::ArrowDown:
        return "Down";
    case A::ArrowUp:
        return "Up";
    case A::PointerOnOff:
        return "PointerOnOff";
    case A::StopGame:
        return "StopGame";
    }
    return "?";
}

} // namespace

void TestKeyChords::stream_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("actions");

    const QString chord = "+ShiftL +ControlL +AltL ";

    QTest::newRow("arrows alone") << "+Left -Left +Right -Right +Down -Down +Up -Up"
                                  << "Left Right Down Up";
    QTest::newRow("arrows under the full chord") << chord + "+Left +Up"
                                                 << "Left Up";
    QTest::newRow("arrows with right-hand modifiers")
        << "+ShiftR +ControlR +AltR +Right -Right +Down"
        << "Right Down";
    QTest::newRow("arrow with a single modifier") << "+ControlL +Left"
                                                  << "Left";

    QTest::newRow("left chord + X") << chord + "+X -X"
                                    << "PointerOnOff";
    QTest::newRow("left chord + S") << chord + "+S -S"
                                    << "StopGame";
    QTest::newRow("chord pressed in another order") << "+AltL +ShiftL +ControlL +X"
                                                    << "PointerOnOff";
    QTest::newRow("chord stays for the next key") << chord + "+X -X +S -S +X"
                                                  << "PointerOnOff StopGame PointerOnOff";

    QTest::newRow("X alone") << "+X -X"
                             << "";
    QTest::newRow("S alone") << "+S -S"
                             << "";
    QTest::newRow("right-hand chord + X") << "+ShiftR +ControlR +AltR +X -X"
                                          << "";
    QTest::newRow("right-hand chord + S") << "+ShiftR +ControlR +AltR +S -S"
                                          << "";
    QTest::newRow("right Shift in place of left") << "+ShiftR +ControlL +AltL +X"
                                                  << "";
    QTest::newRow("right Control in place of left") << "+ShiftL +ControlR +AltL +X"
                                                    << "";
    QTest::newRow("right Alt in place of left") << "+ShiftL +ControlL +AltR +S"
                                                << "";
    QTest::newRow("Shift and Control only") << "+ShiftL +ControlL +X"
                                            << "";
    QTest::newRow("Control and Alt only") << "+ControlL +AltL +S"
                                          << "";
    QTest::newRow("Shift and Alt only") << "+ShiftL +AltL +X"
                                        << "";

    QTest::newRow("releases raise nothing") << chord + "-X -S -Left -Right -Down -Up"
                                            << "";
    QTest::newRow("auto-repeated arrow") << "+Left +Left +Left -Left"
                                         << "Left Left Left";
    QTest::newRow("auto-repeated chord key") << chord + "+X +X +X -X"
                                             << "PointerOnOff PointerOnOff PointerOnOff";
    QTest::newRow("auto-repeated modifier keeps it held")
        << "+ShiftL +ShiftL +ControlL +ControlL +AltL +AltL +X"
        << "PointerOnOff";

    QTest::newRow("modifier released before X") << chord + "-AltL +X"
                                                << "";
    QTest::newRow("modifier released and pressed again") << chord + "-ShiftL +ShiftL +X"
                                                         << "PointerOnOff";
    QTest::newRow("duplicate release keeps the modifier up") << chord + "-ControlL -ControlL +S"
                                                             << "";
    QTest::newRow("duplicate release then press again")
        << chord + "-ControlL -ControlL +ControlL +S"
        << "StopGame";
    QTest::newRow("releases of keys never pressed")
        << "-ShiftL -ControlL -AltL -X -ShiftR " + chord + "+X"
        << "PointerOnOff";
    QTest::newRow("releasing a right-hand twin keeps the left one held")
        << chord + "+ShiftR -ShiftR +X"
        << "PointerOnOff";
    QTest::newRow("other keys neither count nor break the chord")
        << chord + "+Other -Other +X +Other"
        << "PointerOnOff";
}

void TestKeyChords::stream()
{
    QFETCH(QString, events);
    QFETCH(QString, actions);

    KeyChords chords;
    QStringList raised;
    for (const QString &event : events.split(' ', Qt::SkipEmptyParts)) {
        QVERIFY2(event.startsWith('+') || event.startsWith('-'), qPrintable(event));
        const KeyChords::Action action = chords.feed(keyNamed(event.mid(1)), event[0] == '+');
        if (action != KeyChords::Action::NoAction)
            raised << actionName(action);
    }
    QCOMPARE(raised.join(' '), actions);
}

void TestKeyChords::arrowsCarryDirectionCodes()
{
    // The snake steers by these values: 1 left, 2 right, 3 down, 4 up.
    KeyChords chords;
    QCOMPARE(int(chords.feed(KeyChords::Key::Left, true)), 1);
    QCOMPARE(int(chords.feed(KeyChords::Key::Right, true)), 2);
    QCOMPARE(int(chords.feed(KeyChords::Key::Down, true)), 3);
    QCOMPARE(int(chords.feed(KeyChords::Key::Up, true)), 4);
}

// The input layer names keys by Qt::Key and hand; the map knows its own and nothing else.
void TestKeyChords::keysFromTheInputLayer()
{
    using K = KeyChords::Key;
    const struct
    {
        int qtKey;
        bool right;
        K key;
        bool acts;
    } cases[] = {{Qt::Key_Left, false, K::Left, true},
                 {Qt::Key_Right, false, K::Right, true},
                 {Qt::Key_Down, false, K::Down, true},
                 {Qt::Key_Up, false, K::Up, true},
                 {Qt::Key_X, false, K::X, true},
                 {Qt::Key_S, false, K::S, true},
                 {Qt::Key_Shift, false, K::ShiftL, false},
                 {Qt::Key_Shift, true, K::ShiftR, false},
                 {Qt::Key_Control, false, K::ControlL, false},
                 {Qt::Key_Control, true, K::ControlR, false},
                 {Qt::Key_Alt, false, K::AltL, false},
                 {Qt::Key_Alt, true, K::AltR, false},
                 {Qt::Key_A, false, K::Other, false},
                 {Qt::Key_Meta, false, K::Other, false},
                 {Qt::Key_unknown, false, K::Other, false}};
    for (const auto &c : cases) {
        QCOMPARE(KeyChords::keyFor(c.qtKey, c.right), c.key);
        QCOMPARE(KeyChords::raisesActions(c.key), c.acts);
    }
}

QTEST_APPLESS_MAIN(TestKeyChords)
#include "tst_keychords.moc"
