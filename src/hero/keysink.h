#pragma once

// Where the desktop's input layer delivers the keys pressed anywhere on the desktop, whichever
// window has the focus (the counterpart of CursorSource for keys). Keys are named free of any
// window system: `key` is the Qt::Key of the key's unshifted symbol (Qt::Key_X for an x key,
// Qt::Key_Shift for either Shift key), and `rightHand` tells the right-hand Shift, Control and
// Alt keys from the left-hand ones.
class KeySink
{
public:
    virtual ~KeySink() = default;
    // One press (a held key: each auto-repeated press too) or release.
    virtual void keyEvent(int key, bool rightHand, bool pressed) = 0;
    // Whether a held `key` is to repeat its presses; the input layer follows the desktop's
    // auto-repeat for these keys only.
    virtual bool repeatsKey(int key, bool rightHand) const = 0;

    // What a desktop whose compositor recognises the chords and the arrow keys itself (as its
    // own global shortcuts) delivers instead of their keys, which then never reach keyEvent().
    enum class Shortcut { PointerOnOff, StopGame, Left, Right, Up, Down };
    virtual void shortcut(Shortcut which) = 0;
};
