/*
 * Tests KeyChords, which turns a stream of key events (a Qt::Key, a right-hand flag and press or
 * release) into actions through feed, and maps chords to and from text through parse and text. The
 * stream test replays space-separated event tables against a fresh KeyChords and compares the
 * names of the actions raised, in order, with the expected list. Other tests check the arrow
 * direction values, how keys map to modifier bits and which keys repeat, the parse and text round
 * trip, and capture mode, where setCapturing makes feed report a chord through captured instead of
 * acting on it.
 */
#include "hero/keychords.h"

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
    void modifiersFromTheInputLayer();
    void chordTexts_data();
    void chordTexts();
    void capture();
};

namespace {

// A key of the test tables as the input layer reports it: its Qt::Key and its hand.
struct TableKey
{
    // The Qt::Key value handed to feed, repeats and modifierFor.
    int qtKey;
    // The hand flag handed to feed; true for the right-hand modifier twins.
    bool rightHand;
};

// An unknown name stops the whole run with qFatal instead of failing one row, so a typo in a table
// cannot pass quietly as an ignored key; "Other" maps to Qt::Key_A, a key that is neither an arrow
// nor a chord key.
TableKey keyNamed(const QString &name)
{
    // Static, so the hash is built once and shared by every row.
    static const QHash<QString, TableKey> keys = {{"Left", {Qt::Key_Left, false}},
                                                  {"Right", {Qt::Key_Right, false}},
                                                  {"Down", {Qt::Key_Down, false}},
                                                  {"Up", {Qt::Key_Up, false}},
                                                  {"X", {Qt::Key_X, false}},
                                                  {"S", {Qt::Key_S, false}},
                                                  {"F5", {Qt::Key_F5, false}},
                                                  {"ShiftL", {Qt::Key_Shift, false}},
                                                  {"ControlL", {Qt::Key_Control, false}},
                                                  {"AltL", {Qt::Key_Alt, false}},
                                                  {"ShiftR", {Qt::Key_Shift, true}},
                                                  {"ControlR", {Qt::Key_Control, true}},
                                                  {"AltR", {Qt::Key_Alt, true}},
                                                  {"Other", {Qt::Key_A, false}}};
    if (!keys.contains(name))
        qFatal("unknown key in test table: %s", qPrintable(name));
    return keys.value(name);
}

// Arrows map to bare direction words so expected lists read as "Left Right Down Up".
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
    case A::ChordCaptured:
        return "Captured";
    }
    // Reached only for a value outside the enumerators handled above.
    return "?";
}

} // namespace

void TestKeyChords::stream_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("actions");
    // The hide chord in place of the default one; empty for the default.
    QTest::addColumn<QString>("pointerChord");

    // Left Shift, Control and Alt, the modifiers that both default chords share; the trailing
    // space lets rows append the next token directly, as in chord + "+X".
    const QString chord = "+ShiftL +ControlL +AltL ";

    // Arrows raise their action on press with or without modifiers held, as the next three rows
    // show.
    QTest::newRow("arrows alone") << "+Left -Left +Right -Right +Down -Down +Up -Up"
                                  << "Left Right Down Up" << QString();
    QTest::newRow("arrows under the full chord") << chord + "+Left +Up"
                                                 << "Left Up" << QString();
    QTest::newRow("arrows with right-hand modifiers")
        << "+ShiftR +ControlR +AltR +Right -Right +Down"
        << "Right Down" << QString();
    QTest::newRow("arrow with a single modifier") << "+ControlL +Left"
                                                  << "Left" << QString();

    QTest::newRow("left chord + X") << chord + "+X -X"
                                    << "PointerOnOff" << QString();
    QTest::newRow("left chord + S") << chord + "+S -S"
                                    << "StopGame" << QString();
    QTest::newRow("chord pressed in another order") << "+AltL +ShiftL +ControlL +X"
                                                    << "PointerOnOff" << QString();
    // Releasing X does not release the modifiers, so S and then X act again under the same held
    // chord.
    QTest::newRow("chord stays for the next key")
        << chord + "+X -X +S -S +X"
        << "PointerOnOff StopGame PointerOnOff" << QString();

    QTest::newRow("X alone") << "+X -X"
                             << "" << QString();
    QTest::newRow("S alone") << "+S -S"
                             << "" << QString();
    // Right-hand modifiers do not stand in for left-hand ones, neither all together nor one at a
    // time in the rows below.
    QTest::newRow("right-hand chord + X") << "+ShiftR +ControlR +AltR +X -X"
                                          << "" << QString();
    QTest::newRow("right-hand chord + S") << "+ShiftR +ControlR +AltR +S -S"
                                          << "" << QString();
    QTest::newRow("right Shift in place of left") << "+ShiftR +ControlL +AltL +X"
                                                  << "" << QString();
    QTest::newRow("right Control in place of left") << "+ShiftL +ControlR +AltL +X"
                                                    << "" << QString();
    QTest::newRow("right Alt in place of left") << "+ShiftL +ControlL +AltR +S"
                                                << "" << QString();
    QTest::newRow("Shift and Control only") << "+ShiftL +ControlL +X"
                                            << "" << QString();
    QTest::newRow("Control and Alt only") << "+ControlL +AltL +S"
                                          << "" << QString();
    QTest::newRow("Shift and Alt only") << "+ShiftL +AltL +X"
                                        << "" << QString();

    QTest::newRow("releases raise nothing") << chord + "-X -S -Left -Right -Down -Up"
                                            << "" << QString();
    // Each press raises again, even without a release between them.
    QTest::newRow("auto-repeated arrow") << "+Left +Left +Left -Left"
                                         << "Left Left Left" << QString();
    QTest::newRow("auto-repeated chord key")
        << chord + "+X +X +X -X"
        << "PointerOnOff PointerOnOff PointerOnOff" << QString();
    // A repeated modifier press leaves it held rather than toggling it off.
    QTest::newRow("auto-repeated modifier keeps it held")
        << "+ShiftL +ShiftL +ControlL +ControlL +AltL +AltL +X"
        << "PointerOnOff" << QString();

    // Letting go of any one modifier breaks the chord.
    QTest::newRow("modifier released before X") << chord + "-AltL +X"
                                                << "" << QString();
    QTest::newRow("modifier released and pressed again") << chord + "-ShiftL +ShiftL +X"
                                                         << "PointerOnOff" << QString();
    // A second release of the same modifier leaves it up, and the next row shows one press is
    // enough to hold it again.
    QTest::newRow("duplicate release keeps the modifier up") << chord + "-ControlL -ControlL +S"
                                                             << "" << QString();
    QTest::newRow("duplicate release then press again")
        << chord + "-ControlL -ControlL +ControlL +S"
        << "StopGame" << QString();
    QTest::newRow("releases of keys never pressed")
        << "-ShiftL -ControlL -AltL -X -ShiftR " + chord + "+X"
        << "PointerOnOff" << QString();
    // Left and right Shift are tracked apart, so releasing the right one leaves the left one held.
    QTest::newRow("releasing a right-hand twin keeps the left one held")
        << chord + "+ShiftR -ShiftR +X"
        << "PointerOnOff" << QString();
    QTest::newRow("other keys neither count nor break the chord")
        << chord + "+Other -Other +X +Other"
        << "PointerOnOff" << QString();
    // An extra modifier held blocks the chord: the held set must equal the chord's modifiers, not
    // just contain them.
    QTest::newRow("an extra modifier held") << chord + "+ShiftR +X"
                                            << "" << QString();

    // Rows carrying this text replace only the PointerOnOff chord; the StopGame chord stays at its
    // default.
    const QString rebound = "Right Ctrl + F5";
    QTest::newRow("rebound chord") << "+ControlR +F5 -F5 +F5"
                                   << "PointerOnOff PointerOnOff" << rebound;
    QTest::newRow("rebound: the old chord no longer") << chord + "+X"
                                                      << "" << rebound;
    QTest::newRow("rebound: the other hand") << "+ControlL +F5"
                                             << "" << rebound;
    QTest::newRow("rebound: the key alone") << "+F5"
                                            << "" << rebound;
    QTest::newRow("rebound: the stop chord stays") << chord + "+S"
                                                   << "StopGame" << rebound;
}

void TestKeyChords::stream()
{
    QFETCH(QString, events);
    QFETCH(QString, actions);
    QFETCH(QString, pointerChord);

    // A fresh KeyChords starts from the default chords, with no modifiers held.
    KeyChords chords;
    if (!pointerChord.isEmpty()) {
        // Checking the parse first makes a bad rebound text fail here rather than later as a
        // missing action.
        QVERIFY(!KeyChords::parse(pointerChord).isEmpty());
        chords.setChord(KeyChords::Action::PointerOnOff, KeyChords::parse(pointerChord));
    }
    QStringList raised;
    // SkipEmptyParts turns an empty event string into no events, and the resulting empty join
    // compares equal to an empty expected list.
    for (const QString &event : events.split(' ', Qt::SkipEmptyParts)) {
        QVERIFY2(event.startsWith('+') || event.startsWith('-'), qPrintable(event));
        const TableKey key = keyNamed(event.mid(1));
        // The leading sign picks press ('+') or release ('-'); the rest of the token names the
        // key.
        const KeyChords::Action action = chords.feed(key.qtKey, key.rightHand, event[0] == '+');
        // NoAction is dropped so quiet events leave nothing in the compared list.
        if (action != KeyChords::Action::NoAction)
            raised << actionName(action);
    }
    QCOMPARE(raised.join(' '), actions);
}

void TestKeyChords::arrowsCarryDirectionCodes()
{
    // The snake steers by these values: 1 left, 2 right, 3 down, 4 up.
    KeyChords chords;
    // The casts compare the enum's underlying values, so reordering Action's enumerators would
    // break this test.
    QCOMPARE(int(chords.feed(Qt::Key_Left, false, true)), 1);
    QCOMPARE(int(chords.feed(Qt::Key_Right, false, true)), 2);
    QCOMPARE(int(chords.feed(Qt::Key_Down, false, true)), 3);
    QCOMPARE(int(chords.feed(Qt::Key_Up, false, true)), 4);
}

// The input layer names keys by Qt::Key and hand; only the modifiers have a hand that counts,
// and only the arrows and the chords' keys repeat.
void TestKeyChords::modifiersFromTheInputLayer()
{
    // Each case gives the modifier bit modifierFor must return (0 for non-modifiers) and whether
    // repeats must report the key as repeating.
    const struct
    {
        int qtKey;
        bool right;
        unsigned modifier;
        bool repeats;
    } cases[] = {{Qt::Key_Left, false, 0, true},
                 {Qt::Key_Up, false, 0, true},
                 {Qt::Key_X, false, 0, true},
                 {Qt::Key_S, false, 0, true},
                 {Qt::Key_A, false, 0, false},
                 {Qt::Key_Shift, false, KeyChords::ShiftLeft, false},
                 {Qt::Key_Shift, true, KeyChords::ShiftRight, false},
                 {Qt::Key_Control, false, KeyChords::ControlLeft, false},
                 {Qt::Key_Control, true, KeyChords::ControlRight, false},
                 {Qt::Key_Alt, false, KeyChords::AltLeft, false},
                 {Qt::Key_Alt, true, KeyChords::AltRight, false},
                 {Qt::Key_AltGr, true, KeyChords::AltRight, false},
                 {Qt::Key_Super_L, false, KeyChords::SuperLeft, false},
                 {Qt::Key_Super_R, true, KeyChords::SuperRight, false},
                 {Qt::Key_unknown, false, 0, false}};
    KeyChords chords;
    for (const auto &c : cases) {
        QCOMPARE(KeyChords::modifierFor(c.qtKey, c.right), c.modifier);
        QCOMPARE(chords.repeats(c.qtKey), c.repeats);
    }
    // Rebinding StopGame to F5 makes F5 repeat and S stop repeating, so repeats follows the
    // current chord keys rather than a fixed set.
    chords.setChord(KeyChords::Action::StopGame, KeyChords::parse("Left Ctrl + F5"));
    QVERIFY(chords.repeats(Qt::Key_F5));
    QVERIFY(!chords.repeats(Qt::Key_S));
}

// The stored and shown form of a chord, and texts that name none.
void TestKeyChords::chordTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("modifiers");
    QTest::addColumn<int>("key");

    // Each row gives a text, the modifier bits parse must yield as an OR of KeyChords flags, and
    // the key; 0 and 0 mean the text names no chord.
    QTest::newRow("default hide") << "Left Shift + Left Ctrl + Left Alt + X"
                                  << uint(KeyChords::ShiftLeft | KeyChords::ControlLeft
                                          | KeyChords::AltLeft)
                                  << int(Qt::Key_X);
    QTest::newRow("right hand, function key")
        << "Right Shift + Right Alt + F12" << uint(KeyChords::ShiftRight | KeyChords::AltRight)
        << int(Qt::Key_F12);
    QTest::newRow("super and a named key")
        << "Left Ctrl + Left Super + Space" << uint(KeyChords::ControlLeft | KeyChords::SuperLeft)
        << int(Qt::Key_Space);
    // The separator is " + ", so the last "+" is read as the key itself.
    QTest::newRow("the plus key") << "Left Ctrl + +" << uint(KeyChords::ControlLeft)
                                  << int(Qt::Key_Plus);
    QTest::newRow("a key alone") << "Q" << 0u << int(Qt::Key_Q);
    QTest::newRow("empty") << "" << 0u << 0;
    QTest::newRow("modifiers only") << "Left Shift + Left Ctrl" << 0u << 0;
    // A modifier name cannot be the chord's key.
    QTest::newRow("a modifier as the key") << "Left Ctrl + Shift" << 0u << 0;
    QTest::newRow("unknown modifier") << "Middle Shift + X" << 0u << 0;
    QTest::newRow("unknown key") << "Left Ctrl + Blorp" << 0u << 0;
    QTest::newRow("two keys") << "Left Ctrl + X + S" << 0u << 0;
    // Names are matched case by case: lower case names no chord.
    QTest::newRow("lower case") << "left ctrl + x" << 0u << 0;
}

void TestKeyChords::chordTexts()
{
    QFETCH(QString, text);
    QFETCH(uint, modifiers);
    QFETCH(int, key);

    const KeyChords::Chord chord = KeyChords::parse(text);
    QCOMPARE(chord.modifiers, modifiers);
    QCOMPARE(chord.key, key);
    // Only texts that parse into a chord are round-tripped, so valid rows must be written in the
    // exact form text produces.
    if (key)
        QCOMPARE(KeyChords::text(chord), text);
}

// While capturing, a chord is reported instead of acted on, with the modifiers held then.
void TestKeyChords::capture()
{
    KeyChords chords;
    // From here on, a completed chord is reported as ChordCaptured and stored for captured.
    chords.setCapturing(true);
    QCOMPARE(chords.feed(Qt::Key_Shift, true, true), KeyChords::Action::NoAction);
    QCOMPARE(chords.feed(Qt::Key_Alt, false, true), KeyChords::Action::NoAction);
    // The captured chord keeps the hand of each modifier held at that moment, right Shift and left
    // Alt.
    QCOMPARE(chords.feed(Qt::Key_Q, false, true), KeyChords::Action::ChordCaptured);
    QCOMPARE(KeyChords::text(chords.captured()), QStringLiteral("Right Shift + Left Alt + Q"));
    // Releasing both modifiers empties the held set; otherwise right Shift would still be held and
    // the next capture would not match the default chord.
    chords.feed(Qt::Key_Shift, true, false);
    chords.feed(Qt::Key_Alt, false, false);

    // The hide chord itself is captured, not acted on.
    for (const auto key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt})
        chords.feed(key, false, true);
    QCOMPARE(chords.feed(Qt::Key_X, false, true), KeyChords::Action::ChordCaptured);
    // The capture equals the default hide chord, yet feed returned ChordCaptured rather than
    // PointerOnOff.
    QCOMPARE(chords.captured(), KeyChords::defaultChord(KeyChords::Action::PointerOnOff));
    chords.setCapturing(false);
    // The left modifiers fed above are still held, so once capture ends the same X press acts on
    // the hide chord.
    QCOMPARE(chords.feed(Qt::Key_X, false, true), KeyChords::Action::PointerOnOff);
}

// KeyChords is driven without any Qt application object or event loop, so the test main creates
// none.
QTEST_APPLESS_MAIN(TestKeyChords)
#include "tst_keychords.moc"
