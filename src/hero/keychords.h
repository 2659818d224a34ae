#pragma once

#include <QString>

// The desktop key map, free of any window system: key presses and releases go in, the action
// the hero reacts to comes out. Keys are named as the input layer names them: the Qt::Key of the
// key's unshifted symbol, and the hand for Shift, Control, Alt and Super. The held modifiers are
// tracked from the stream itself, because asking the keyboard for its state at event time misses
// keys sent in a quick burst.
//
// The two chords (hide the hero, stop a game) can be rebound. A chord is a set of modifiers, left
// and right told apart, and one key; it matches when exactly its modifiers are held.
class KeyChords
{
public:
    // The arrow actions carry the direction code of keyInputDetected as their value.
    enum class Action {
        NoAction = 0,
        ArrowLeft = 1,
        ArrowRight = 2,
        ArrowDown = 3,
        ArrowUp = 4,
        PointerOnOff,
        StopGame,
        // While capturing: a chord was pressed, see captured().
        ChordCaptured
    };

    enum Modifier : unsigned {
        ShiftLeft = 0x01,
        ControlLeft = 0x02,
        AltLeft = 0x04,
        SuperLeft = 0x08,
        ShiftRight = 0x10,
        ControlRight = 0x20,
        AltRight = 0x40,
        SuperRight = 0x80
    };

    struct Chord
    {
        unsigned modifiers = 0;
        int key = 0; // Qt::Key; 0 for no chord

        bool isEmpty() const { return key == 0; }
        friend bool operator==(const Chord &a, const Chord &b)
        {
            return a.modifiers == b.modifiers && a.key == b.key;
        }
        friend bool operator!=(const Chord &a, const Chord &b) { return !(a == b); }
    };

    // Left Shift + left Control + left Alt with X (PointerOnOff) or S (StopGame).
    static Chord defaultChord(Action action);
    // "Left Shift + Left Ctrl + Left Alt + X": the modifiers in a fixed order, then the key.
    static QString text(const Chord &chord);
    // The chord a text names; an empty chord for a text that names none.
    static Chord parse(const QString &written);
    // The modifier bit of a key, 0 for a key that is no modifier.
    static unsigned modifierFor(int qtKey, bool rightHand);

    KeyChords();

    // For PointerOnOff or StopGame.
    void setChord(Action action, const Chord &chord);
    Chord chord(Action action) const;

    // While capturing, no press raises its action: the first press of a key that is no modifier
    // raises ChordCaptured with the modifiers held then (captured()).
    void setCapturing(bool capturing) { m_capturing = capturing; }
    bool capturing() const { return m_capturing; }
    Chord captured() const { return m_captured; }

    // One key event. Every press counts, auto-repeated ones too; releases only update the
    // held modifiers, and a release of a key that is not held is harmless.
    Action feed(int qtKey, bool rightHand, bool pressed);

    // Whether a held key is to repeat its presses: the arrows and the chords' keys.
    bool repeats(int qtKey) const;

private:
    unsigned m_held = 0;
    Chord m_pointerOnOff;
    Chord m_stopGame;
    bool m_capturing = false;
    Chord m_captured;
};
