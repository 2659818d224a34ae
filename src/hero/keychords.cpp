/*
 * Turns a stream of key presses and releases into actions, and converts chords to and from text.
 * feed() tracks the held modifier bits from the events themselves. A press is then either recorded
 * as the captured chord (while capturing) or compared with the two bound chords before the arrow
 * keys. text() writes the modifiers in table order and then the key's portable text. parse()
 * accepts only a string that text() writes back unchanged, so each chord has one spelling.
 */
#include "hero/keychords.h"

#include <QKeySequence>
#include <QStringList>

namespace {

// In the order a chord is written.
const struct
{
    // The table order fixes the order in which text() writes modifiers, and its names are the only
    // ones parse() accepts.
    KeyChords::Modifier modifier;
    const char *name;
} modifierNames[] = {{KeyChords::ShiftLeft, "Left Shift"},  {KeyChords::ShiftRight, "Right Shift"},
                     {KeyChords::ControlLeft, "Left Ctrl"}, {KeyChords::ControlRight, "Right Ctrl"},
                     {KeyChords::AltLeft, "Left Alt"},      {KeyChords::AltRight, "Right Alt"},
                     {KeyChords::SuperLeft, "Left Super"},  {KeyChords::SuperRight, "Right Super"}};

// Both text() and parse() use this exact string, spaces included, between parts.
const QString separator = QStringLiteral(" + ");

} // namespace

KeyChords::KeyChords()
    : m_pointerOnOff(defaultChord(Action::PointerOnOff)), m_stopGame(defaultChord(Action::StopGame))
{}

KeyChords::Chord KeyChords::defaultChord(Action action)
{
    // Only left-hand bits are set, so pressing right Shift in place of left Shift does not match a
    // default chord.
    const unsigned modifiers = ShiftLeft | ControlLeft | AltLeft;
    switch (action) {
    case Action::PointerOnOff:
        return {modifiers, Qt::Key_X};
    case Action::StopGame:
        return {modifiers, Qt::Key_S};
    default:
        return {};
    }
}

// For example, ShiftLeft | AltRight with Qt::Key_X gives "Left Shift + Right Alt + X".
QString KeyChords::text(const Chord &chord)
{
    if (chord.isEmpty())
        return QString();
    QStringList parts;
    for (const auto &m : modifierNames) {
        if (chord.modifiers & m.modifier)
            parts << QLatin1String(m.name);
    }
    parts << QKeySequence(chord.key).toString(QKeySequence::PortableText);
    return parts.join(separator);
}

KeyChords::Chord KeyChords::parse(const QString &written)
{
    // An empty text splits into one empty part. takeLast() then leaves no modifiers, and the empty
    // key name fails the single-key check.
    QStringList parts = written.trimmed().split(separator);
    const QString keyName = parts.takeLast();
    Chord chord;
    for (const QString &part : parts) {
        unsigned bit = 0;
        for (const auto &m : modifierNames) {
            if (part == QLatin1String(m.name))
                bit = m.modifier;
        }
        // An unknown modifier name rejects the whole text rather than being skipped.
        if (!bit)
            return {};
        chord.modifiers |= bit;
    }
    const QKeySequence sequence = QKeySequence::fromString(keyName, QKeySequence::PortableText);
    // One key, itself no modifier, written the way text() writes it.
    if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::NoModifier)
        return {};
    chord.key = sequence[0].key();
    // A modifier key cannot be the chord's key. The round trip through text() rejects reordered or
    // repeated modifiers, such as "Left Alt + Left Shift + X".
    if (modifierFor(chord.key, false) || text(chord) != written.trimmed())
        return {};
    return chord;
}

// AltGr and the two Super keys carry their hand in the key code itself, so rightHand is ignored
// for them.
unsigned KeyChords::modifierFor(int qtKey, bool rightHand)
{
    switch (qtKey) {
    case Qt::Key_Shift:
        return rightHand ? ShiftRight : ShiftLeft;
    case Qt::Key_Control:
        return rightHand ? ControlRight : ControlLeft;
    case Qt::Key_Alt:
        return rightHand ? AltRight : AltLeft;
    case Qt::Key_AltGr:
        return AltRight;
    case Qt::Key_Meta:
        return rightHand ? SuperRight : SuperLeft;
    case Qt::Key_Super_L:
        return SuperLeft;
    case Qt::Key_Super_R:
        return SuperRight;
    default:
        return 0;
    }
}

// Any other action is ignored, so only the two rebindable actions can get a chord.
void KeyChords::setChord(Action action, const Chord &chord)
{
    if (action == Action::PointerOnOff)
        m_pointerOnOff = chord;
    else if (action == Action::StopGame)
        m_stopGame = chord;
}

KeyChords::Chord KeyChords::chord(Action action) const
{
    if (action == Action::PointerOnOff)
        return m_pointerOnOff;
    if (action == Action::StopGame)
        return m_stopGame;
    return {};
}

KeyChords::Action KeyChords::feed(int qtKey, bool rightHand, bool pressed)
{
    // Modifier events only update m_held and never produce an action, so pressing modifiers alone
    // captures nothing.
    if (const unsigned modifier = modifierFor(qtKey, rightHand)) {
        m_held = pressed ? (m_held | modifier) : (m_held & ~modifier);
        return Action::NoAction;
    }
    if (!pressed || qtKey == 0)
        return Action::NoAction;

    // m_capturing stays set, so each later non-modifier press overwrites m_captured until
    // setCapturing(false) is called.
    if (m_capturing) {
        m_captured = {m_held, qtKey};
        return Action::ChordCaptured;
    }
    const Chord pressedChord{m_held, qtKey};
    // The match is exact. If right Shift is held on top of a bound chord's modifiers, modifiers
    // differ and nothing matches. Chords are checked before arrows, so a chord bound to an arrow
    // key wins, while an arrow pressed with any modifiers still gives its arrow action.
    if (pressedChord == m_pointerOnOff)
        return Action::PointerOnOff;
    if (pressedChord == m_stopGame)
        return Action::StopGame;
    switch (qtKey) {
    case Qt::Key_Left:
        return Action::ArrowLeft;
    case Qt::Key_Right:
        return Action::ArrowRight;
    case Qt::Key_Down:
        return Action::ArrowDown;
    case Qt::Key_Up:
        return Action::ArrowUp;
    default:
        return Action::NoAction;
    }
}

bool KeyChords::repeats(int qtKey) const
{
    // Only the key is compared, so a chord's key repeats even when it is held without the chord's
    // modifiers.
    return qtKey == Qt::Key_Left || qtKey == Qt::Key_Right || qtKey == Qt::Key_Down
           || qtKey == Qt::Key_Up || qtKey == m_pointerOnOff.key || qtKey == m_stopGame.key;
}
