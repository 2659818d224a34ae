/*
 * Holds the two user-set key chords for pointer on/off and stop game. It loads and saves them
 * through the hero settings store and turns key input into signals. Keys pressed in the chord
 * window arrive through keyEvent() and KeyChords::feed(), compositor shortcuts through shortcut().
 * Both paths end in deliver(), which maps the resulting action to one signal. Stored chords take
 * effect only once load() has run.
 */
#include "hero/chordbindings.h"

#include "common/logmodule.h"
#include "hero/herosettingsstore.h"

#include <QDebug>
#include <QSettings>

namespace {

// Only the two bindable actions have keys; any other action gets the stop-game key.
QString chordKey(KeyChords::Action action)
{
    return action == KeyChords::Action::PointerOnOff ? QStringLiteral("shortcuts/pointerOnOff")
                                                     : QStringLiteral("shortcuts/stopGame");
}

// Maps the names that save() receives; an unknown name gives NoAction, which save() turns into
// NotAChord.
KeyChords::Action chordAction(const QString &name)
{
    if (name == QLatin1String("pointerOnOff"))
        return KeyChords::Action::PointerOnOff;
    if (name == QLatin1String("stopGame"))
        return KeyChords::Action::StopGame;
    return KeyChords::Action::NoAction;
}

// The binding a chord must not collide with; meaningful only for the two bindable actions.
KeyChords::Action otherOf(KeyChords::Action action)
{
    return action == KeyChords::Action::PointerOnOff ? KeyChords::Action::StopGame
                                                     : KeyChords::Action::PointerOnOff;
}

} // namespace

ChordBindings::ChordBindings(HeroSettingsStore *store, QObject *parent)
    : QObject(parent), _store(store)
{}

void ChordBindings::load()
{
    const QSettings &settings = _store->settings();
    for (const auto action : {KeyChords::Action::PointerOnOff, KeyChords::Action::StopGame}) {
        const QString key = chordKey(action);
        // An absent key keeps the current chord and logs nothing.
        if (!settings.contains(key))
            continue;
        const QString text = settings.value(key).toString();
        const KeyChords::Chord chord = KeyChords::parse(text);
        // A chord is refused when it does not parse, has no modifier, or equals the other action's
        // chord as held so far. PointerOnOff is read first, so on a clash StopGame keeps its
        // current chord.
        if (chord.isEmpty() || !chord.modifiers || chord == _chords.chord(otherOf(action))) {
            qWarning().noquote() << "Settings:" << key << "holds" << text << "- using"
                                 << KeyChords::text(KeyChords::defaultChord(action));
            continue;
        }
        _chords.setChord(action, chord);
    }
    // Emitted once after both keys, even when nothing changed.
    emit chordsChanged();
}

ChordBindings::Result ChordBindings::save(const QString &action, const QString &chordText)
{
    const KeyChords::Action which = chordAction(action);
    const KeyChords::Chord chord = KeyChords::parse(chordText);
    // The order of the checks decides the answer: an empty text gives NotAChord, a bare key gives
    // WithoutModifier, and only then is a clash checked.
    if (which == KeyChords::Action::NoAction || chord.isEmpty())
        return NotAChord;
    if (!chord.modifiers)
        return WithoutModifier;
    if (chord == _chords.chord(otherOf(which)))
        return Taken;
    // An unchanged chord emits nothing but is still written below, so the key becomes present in
    // the store.
    if (chord != _chords.chord(which)) {
        _chords.setChord(which, chord);
        emit chordsChanged();
    }
    // The text written is rebuilt by KeyChords::text(), not the text as typed.
    _store->write(chordKey(which), KeyChords::text(chord));
    return Saved;
}

void ChordBindings::restoreDefaults()
{
    for (const auto action : {KeyChords::Action::PointerOnOff, KeyChords::Action::StopGame}) {
        // The defaults are written out, so a later load() finds both keys present.
        _chords.setChord(action, KeyChords::defaultChord(action));
        _store->write(chordKey(action), KeyChords::text(KeyChords::defaultChord(action)));
    }
    emit chordsChanged();
}

QString ChordBindings::pointerOnOffText() const
{
    return KeyChords::text(_chords.chord(KeyChords::Action::PointerOnOff));
}

QString ChordBindings::stopGameText() const
{
    return KeyChords::text(_chords.chord(KeyChords::Action::StopGame));
}

void ChordBindings::setCapturing(bool capturing)
{
    if (capturing == _chords.capturing())
        return;
    _chords.setCapturing(capturing);
    emit capturingChanged();
}

void ChordBindings::keyEvent(int key, bool rightHand, bool pressed)
{
    deliver(_chords.feed(key, rightHand, pressed));
}

// While the user records a new chord, the compositor's shortcut for the old one is no press to
// act on: the keys pressed in the chord window arrive through keyEvent().
void ChordBindings::shortcut(KeySink::Shortcut which)
{
    using A = KeyChords::Action;
    // In the order of KeySink::Shortcut.
    static const A actions[] = {A::PointerOnOff, A::StopGame, A::ArrowLeft,
                                A::ArrowRight,   A::ArrowUp,  A::ArrowDown};
    if (!_chords.capturing())
        deliver(actions[int(which)]);
}

void ChordBindings::deliver(KeyChords::Action action)
{
    switch (action) {
    case KeyChords::Action::NoAction:
        break;
    case KeyChords::Action::PointerOnOff:
        qDebug("Key chord: pointer on/off");
        emit pointerOnOff();
        break;
    case KeyChords::Action::StopGame:
        qDebug("Key chord: stop game");
        emit stopGame();
        break;
    case KeyChords::Action::ChordCaptured:
        // The recorded chord goes to the chord window as text.
        emit captured(KeyChords::text(_chords.captured()));
        break;
    // Every remaining action is passed on as its integer value.
    default:
        // What the user types in other programs stays out of the log unless traced.
        qCDebug(lcKeyTrace, "Arrow key: %d", int(action));
        emit arrowKey(int(action));
        break;
    }
}
