#pragma once

// The desktop key map, free of any window system: key presses and releases go in, the action
// the hero reacts to comes out. The held modifiers are tracked from the stream itself, because
// asking the keyboard for its state at event time misses keys sent in a quick burst.
class KeyChords
{
public:
    enum class Key {
        Left,
        Right,
        Down,
        Up,
        X,
        S,
        ShiftL,
        ControlL,
        AltL,
        ShiftR,
        ControlR,
        AltR,
        Other
    };

    // The arrow actions carry the direction code of keyInputDetected as their value.
    enum class Action {
        NoAction = 0,
        ArrowLeft = 1,
        ArrowRight = 2,
        ArrowDown = 3,
        ArrowUp = 4,
        PointerOnOff,
        StopGame
    };

    // The key map's name for a key the input layer reports as a Qt::Key (left or right hand for
    // the modifiers); Other for every key the map does not use.
    static Key keyFor(int qtKey, bool rightHand);
    // Whether a press of `key` can raise an action (the modifiers only make chords).
    static bool raisesActions(Key key);

    // One key event. Every press counts, auto-repeated ones too; releases only update the
    // held modifiers, and a release of a key that is not held is harmless.
    Action feed(Key key, bool pressed);

    // True while left Shift, left Control and left Alt are all held.
    bool chordHeld() const;

private:
    enum Modifier : unsigned { ShiftLeft = 1, ControlLeft = 2, AltLeft = 4 };
    unsigned m_held = 0;
};
