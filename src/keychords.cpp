#include "keychords.h"

KeyChords::Action KeyChords::feed(Key key, bool pressed)
{
    unsigned modifier = 0;
    switch (key) {
    case Key::ShiftL:
        modifier = ShiftLeft;
        break;
    case Key::ControlL:
        modifier = ControlLeft;
        break;
    case Key::AltL:
        modifier = AltLeft;
        break;
    default:
        break;
    }
    if (modifier) {
        m_held = pressed ? (m_held | modifier) : (m_held & ~modifier);
        return Action::NoAction;
    }
    if (!pressed)
        return Action::NoAction;

    switch (key) {
    case Key::Left:
        return Action::ArrowLeft;
    case Key::Right:
        return Action::ArrowRight;
    case Key::Down:
        return Action::ArrowDown;
    case Key::Up:
        return Action::ArrowUp;
    case Key::X:
        return chordHeld() ? Action::PointerOnOff : Action::NoAction;
    case Key::S:
        return chordHeld() ? Action::StopGame : Action::NoAction;
    default:
        // The right-hand modifiers never make a chord, so they need no tracking.
        return Action::NoAction;
    }
}

bool KeyChords::chordHeld() const
{
    return m_held == (ShiftLeft | ControlLeft | AltLeft);
}
