/*
 * Maps Qt key codes onto the desktop key map and turns key events into hero actions. Held
 * left-hand modifiers are kept in a bit set that feed updates on every press and release. Arrow
 * presses act at once, while X and S act only while the chord is held.
 */
#include "keychords.h"

#include <Qt>

KeyChords::Key KeyChords::keyFor(int qtKey, bool rightHand)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_X:
        return Key::X;
    case Qt::Key_S:
        return Key::S;
    case Qt::Key_Shift:
        // Qt gives both hands one code, so the caller's rightHand flag picks the side.
        return rightHand ? Key::ShiftR : Key::ShiftL;
    case Qt::Key_Control:
        return rightHand ? Key::ControlR : Key::ControlL;
    case Qt::Key_Alt:
        return rightHand ? Key::AltR : Key::AltL;
    default:
        return Key::Other;
    }
}

bool KeyChords::raisesActions(Key key)
{
    return key == Key::Left || key == Key::Right || key == Key::Down || key == Key::Up
           || key == Key::X || key == Key::S;
}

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
        // Pressing left Shift, Control and Alt sets bits 1, 2 and 4, so m_held reaches 7.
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
    // Equality needs all three bits: with only Shift and Control held, m_held is 3 and there is no
    // chord.
    return m_held == (ShiftLeft | ControlLeft | AltLeft);
}
