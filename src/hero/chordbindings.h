#pragma once

#include "hero/keychords.h"
#include "hero/keysink.h"

#include <QObject>
#include <QString>

class HeroSettingsStore;

// The two key chords the user can rebind (hide the hero, stop a game) and the arrow keys: keys
// from the desktop's input layer go in, actions come out as signals. The chords are stored as
// the user reads them under "shortcuts/pointerOnOff" and "shortcuts/stopGame".
class ChordBindings : public QObject
{
    Q_OBJECT

public:
    // What save() made of a chord.
    enum Result { Saved, NotAChord, WithoutModifier, Taken };

    explicit ChordBindings(HeroSettingsStore *store, QObject *parent = nullptr);

    // A stored chord that names no chord, has no modifier or equals the other one gives way to
    // the default, with one warning.
    void load();
    // `action` is "pointerOnOff" or "stopGame". A chord needs a modifier and may not be the
    // other action's; a saved chord is used at once and stored.
    Result save(const QString &action, const QString &chord);
    // Both chords back to left Shift + left Ctrl + left Alt with X and S, used and stored.
    void restoreDefaults();

    QString pointerOnOffText() const;
    QString stopGameText() const;

    // While capturing the chords raise nothing: the next chord pressed is reported by captured.
    bool capturing() const { return _chords.capturing(); }
    void setCapturing(bool capturing);

    // One key from the input layer.
    void keyEvent(int key, bool rightHand, bool pressed);
    bool repeatsKey(int key) const { return _chords.repeats(key); }
    // One chord or arrow key the compositor recognised itself.
    void shortcut(KeySink::Shortcut which);

signals:
    void pointerOnOff();
    void stopGame();
    // 1 left, 2 right, 3 down, 4 up.
    void arrowKey(int direction);
    void captured(const QString &chord);
    void chordsChanged();
    void capturingChanged();

private:
    void deliver(KeyChords::Action action);

    HeroSettingsStore *_store;
    KeyChords _chords;
};
