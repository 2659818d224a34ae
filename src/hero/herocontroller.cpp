#include "hero/herocontroller.h"

#include "common/logmodule.h"
#include "hero/cursorsource.h"
#include "hero/storedsetting.h"
#include "platform/x11input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <cmath>
#include <type_traits>

namespace {

const int SampleIntervalMs = 20;
// The slow rhythm of a resting cursor, and how many still samples (about 200 ms) lead to it.
const int RestingIntervalMs = 250;
const int StillSamplesBeforeRest = 10;
const int TrailFollowDelay = 150;
const int PlainFollowDelay = 20;

struct HeroDefaults
{
    float size;
    QPointF position;
    QPointF punch;
};

// Indexed by hero; every other index takes size 5 and zero offsets.
const HeroDefaults heroDefaults[] = {
    {3.0f, {10, 10}, {10, -5}},  // zorbulon
    {2.0f, {10, 10}, {0, -5}},   // wraithEmerald
    {2.0f, {10, 10}, {0, -5}},   // wraithPurple
    {7.0f, {0, 10}, {0, -2}},    // cat
    {7.0f, {0, 10}, {2, 1}},     // dog
    {10.0f, {2, -2}, {2, 0}},    // knight
    {4.0f, {2, -10}, {2, -10}},  // pirate
    {2.0f, {0, -20}, {5, -8}},   // snowman
    {1.5f, {-2, -22}, {10, 0}},  // predator
    {1.5f, {-10, 0}, {15, 0}},   // alien
    {2.0f, {10, 10}, {10, -12}}, // orc
    {2.0f, {10, 10}, {20, 5}},   // pirate2
    {4.0f, {90, 20}, {2, -2}},   // knight2
    {3.0f, {50, 20}, {5, -5}},   // troll
    {3.0f, {0, 0}, {15, -23}},   // troll2
    {3.0f, {-20, 0}, {0, 0}},    // candy
    {7.0f, {0, 10}, {0, -3}},    // bird
    {5.0f, {40, 55}, {7, -2}},   // kunoichi
    {5.0f, {0, 0}, {6, -2}},     // ninja
};
const HeroDefaults otherHeroDefaults = {5.0f, {0, 0}, {0, 0}};
const int heroCount = int(sizeof(heroDefaults) / sizeof(heroDefaults[0]));

const HeroDefaults &defaultsFor(int hero)
{
    return hero >= 0 && hero < heroCount ? heroDefaults[hero] : otherHeroDefaults;
}

// What the settings windows accept; a stored value outside is replaced at load.
const StoredSetting::Range heroRange = {0, heroCount - 1, true};
const StoredSetting::Range sizeRange = {1, 10};
const StoredSetting::Range oneToTen = {1, 10}; // opacity in tenths and the tuning values
const StoredSetting::Range followDelayRange = {0, 1000, true};
const StoredSetting::Range boredRange = {1000, 10000, true};
const StoredSetting::Range offsetRange = {-999, 100};

QString key(const char *name)
{
    return QLatin1String("heroSettings/") + QLatin1String(name);
}

} // namespace

HeroController::HeroController(QObject *parent) : QObject(parent)
{
    initialize(Sampling::Live);
}

HeroController::HeroController(Sampling sampling, QObject *parent) : QObject(parent)
{
    initialize(sampling);
}

HeroController::~HeroController()
{
    // The desktop input delivers keys to us: it ends before we do.
    delete _desktopInput;
}

void HeroController::initialize(Sampling sampling)
{
    _appSettings = new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this);

    _prevPos = QPointF(0, 0);
    dragging = false;
    m_prevAngle = 0;
    setMouseX(0);
    setMouseY(0);

    getAppSettings();

    if (sampling == Sampling::Manual)
        return;

    if (sampling == Sampling::Live) {
        _desktopInput = new X11Input(this);
        switch (_desktopInput->start(this)) {
        case X11Input::StartResult::Listening:
            break;
        case X11Input::StartResult::NoDisplay:
        case X11Input::StartResult::NoXInput2:
            qWarning().noquote() << "Input: no global key events:" << _desktopInput->errorString();
            // Nobody listens while the controller is being built: raise it from the loop.
            QMetaObject::invokeMethod(this, "eventTapError", Qt::QueuedConnection);
            break;
        case X11Input::StartResult::Failed:
            qWarning().noquote() << "Input: key listener not started:"
                                 << _desktopInput->errorString();
            break;
        }
        _cursorSource = _desktopInput;
    }

    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, &HeroController::updateMousePos);
    sampleFast();
}

CursorSource *HeroController::desktopCursorSource() const
{
    return _desktopInput;
}

void HeroController::setCursorSource(CursorSource *source)
{
    if (_cursorSource) {
        _cursorSource->wakeOnActivity(nullptr);
        _cursorSource->samplingEvery(0);
    }
    _cursorSource = source;
    if (_timer && _timer->isActive())
        sampleFast();
}

void HeroController::setSamplingEnabled(bool enabled)
{
    if (_samplingEnabled == enabled)
        return;
    _samplingEnabled = enabled;
    if (!_timer)
        return;
    if (enabled) {
        sampleFast();
    } else {
        _timer->stop();
        if (_cursorSource) {
            _cursorSource->wakeOnActivity(nullptr);
            _cursorSource->samplingEvery(0);
        }
    }
}

void HeroController::sampleFast()
{
    _stillSamples = 0;
    if (_cursorSource)
        _cursorSource->wakeOnActivity(nullptr);
    if (_timer && _samplingEnabled) {
        _timer->start(SampleIntervalMs);
        if (_cursorSource)
            _cursorSource->samplingEvery(SampleIntervalMs);
    }
}

void HeroController::sampleSlowly()
{
    if (!_timer || !_samplingEnabled)
        return;
    _timer->start(RestingIntervalMs);
    if (_cursorSource) {
        _cursorSource->samplingEvery(RestingIntervalMs);
        _cursorSource->wakeOnActivity([this] { wake(); });
    }
}

// Pointer activity while resting: sample at once and go back to the 20 ms rhythm.
void HeroController::wake()
{
    if (!_timer || !_samplingEnabled)
        return;
    _timer->start(SampleIntervalMs);
    _stillSamples = 0;
    if (_cursorSource)
        _cursorSource->samplingEvery(SampleIntervalMs);
    updateMousePos();
}

void HeroController::keyEvent(int key, bool rightHand, bool pressed)
{
    deliver(_chords.feed(key, rightHand, pressed));
}

bool HeroController::repeatsKey(int key, bool) const
{
    return _chords.repeats(key);
}

// While the user records a new chord, the compositor's shortcut for the old one is no press to
// act on: the keys pressed in the chord window arrive through keyEvent().
void HeroController::shortcut(Shortcut which)
{
    using A = KeyChords::Action;
    // In the order of KeySink::Shortcut.
    static const A actions[] = {A::PointerOnOff, A::StopGame, A::ArrowLeft,
                                A::ArrowRight,   A::ArrowUp,  A::ArrowDown};
    if (!_chords.capturing())
        deliver(actions[int(which)]);
}

void HeroController::deliver(KeyChords::Action action)
{
    switch (action) {
    case KeyChords::Action::NoAction:
        break;
    case KeyChords::Action::PointerOnOff:
        qDebug("Key chord: pointer on/off");
        turnPointerOnOff();
        break;
    case KeyChords::Action::StopGame:
        qDebug("Key chord: stop game");
        emit stopGame();
        break;
    case KeyChords::Action::ChordCaptured:
        emit chordCaptured(KeyChords::text(_chords.captured()));
        break;
    default:
        // What the user types in other programs stays out of the log unless traced.
        qCDebug(lcKeyTrace, "Arrow key: %d", int(action));
        keyInput(int(action));
        break;
    }
}

QPointF HeroController::setHeroPos() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QPointF(QCursor::pos()) : QPointF(QCursor::pos(screens.first()));
}

float HeroController::getDefaultSizeForHero(int hero) const
{
    return defaultsFor(hero).size;
}

QPointF HeroController::getDefaultOffsetsForHero(int which, int hero) const
{
    if (which == 1)
        return defaultsFor(hero).position;
    if (which == 2)
        return defaultsFor(hero).punch;
    return QPointF(0, 0);
}

void HeroController::getAppSettings()
{
    const QSettings &s = *_appSettings;
    // The hero's own values follow in steps 2 and 4 below, not from the selection rule: each
    // stored value is read (and a bad one reported) once.
    _loading = true;
    setCurrentHero(int(StoredSetting::number(s, key("currentHero"), 0, heroRange)));
    setHeroSize(storedHeroSize());

    setHeroOpacity(float(StoredSetting::number(s, key("opacity"), 10, oneToTen)));
    setMouseAcceleration(float(StoredSetting::number(s, key("mouseAcceleration"), 1, oneToTen)));
    setStillnessDistance(float(StoredSetting::number(s, key("stillnessDistance"), 1, oneToTen)));
    setDragStartDistance(float(StoredSetting::number(s, key("dragStartDistance"), 1, oneToTen)));
    setPosFollowDelay(int(StoredSetting::number(s, key("posFollowDelay"), 35, followDelayRange)));
    setBoredInterval(int(StoredSetting::number(s, key("boredInterval"), 10000, boredRange)));
    // After the follow delay on purpose: a stored trail switch sets the delay to its own value.
    setTrailMouse(StoredSetting::flag(s, key("trailMouse"), false));
    setFullCursorTurn(StoredSetting::flag(s, key("fullCursorTurn"), false));
    setMovementThreshold(
        double(float(StoredSetting::number(s, key("movementThreshold"), 4.5, oneToTen))));

    reloadHeroValues();
    loadChords();
    _loading = false;
    StoredSetting::checkAccess(*_appSettings, _storeProblemReported);
}

namespace {

QString chordKey(KeyChords::Action action)
{
    return action == KeyChords::Action::PointerOnOff ? QStringLiteral("shortcuts/pointerOnOff")
                                                     : QStringLiteral("shortcuts/stopGame");
}

KeyChords::Action chordAction(const QString &name)
{
    if (name == QLatin1String("pointerOnOff"))
        return KeyChords::Action::PointerOnOff;
    if (name == QLatin1String("stopGame"))
        return KeyChords::Action::StopGame;
    return KeyChords::Action::NoAction;
}

} // namespace

// A stored chord that names no chord, has no modifier or equals the other one gives way to the
// default, with one warning.
void HeroController::loadChords()
{
    for (const auto action : {KeyChords::Action::PointerOnOff, KeyChords::Action::StopGame}) {
        const QString key = chordKey(action);
        if (!_appSettings->contains(key))
            continue;
        const QString text = _appSettings->value(key).toString();
        const KeyChords::Chord chord = KeyChords::parse(text);
        const auto other = action == KeyChords::Action::PointerOnOff
                               ? KeyChords::Action::StopGame
                               : KeyChords::Action::PointerOnOff;
        if (chord.isEmpty() || !chord.modifiers || chord == _chords.chord(other)) {
            qWarning().noquote() << "Settings:" << key << "holds" << text << "- using"
                                 << KeyChords::text(KeyChords::defaultChord(action));
            continue;
        }
        _chords.setChord(action, chord);
    }
    emit chordsChanged();
}

HeroController::ChordResult HeroController::saveChord(const QString &action,
                                                      const QString &chordText)
{
    const KeyChords::Action which = chordAction(action);
    const KeyChords::Chord chord = KeyChords::parse(chordText);
    if (which == KeyChords::Action::NoAction || chord.isEmpty())
        return NotAChord;
    if (!chord.modifiers)
        return ChordWithoutModifier;
    const auto other = which == KeyChords::Action::PointerOnOff ? KeyChords::Action::StopGame
                                                                : KeyChords::Action::PointerOnOff;
    if (chord == _chords.chord(other))
        return ChordTaken;
    if (chord != _chords.chord(which)) {
        _chords.setChord(which, chord);
        emit chordsChanged();
    }
    store(chordKey(which), KeyChords::text(chord));
    return ChordSaved;
}

void HeroController::restoreDefaultChords()
{
    for (const auto action : {KeyChords::Action::PointerOnOff, KeyChords::Action::StopGame}) {
        _chords.setChord(action, KeyChords::defaultChord(action));
        store(chordKey(action), KeyChords::text(KeyChords::defaultChord(action)));
    }
    emit chordsChanged();
}

QString HeroController::pointerOnOffChord() const
{
    return KeyChords::text(_chords.chord(KeyChords::Action::PointerOnOff));
}

QString HeroController::stopGameChord() const
{
    return KeyChords::text(_chords.chord(KeyChords::Action::StopGame));
}

void HeroController::setCapturingChord(bool capturing)
{
    if (capturing == _chords.capturing())
        return;
    _chords.setCapturing(capturing);
    emit capturingChordChanged();
}

// The four offsets of the current hero, each from its own key or the hero's default.
void HeroController::reloadHeroValues()
{
    const QSettings &s = *_appSettings;
    const QPointF position = getDefaultOffsetsForHero(1, m_currentHero);
    const QPointF punch = getDefaultOffsetsForHero(2, m_currentHero);
    setHeroPosOffsetX(
        float(StoredSetting::number(s, heroKey("posOffsetX"), position.x(), offsetRange)));
    setHeroPosOffsetY(
        float(StoredSetting::number(s, heroKey("posOffsetY"), position.y(), offsetRange)));
    setHeroPunchOffsetX(
        float(StoredSetting::number(s, heroKey("punchOffsetX"), punch.x(), offsetRange)));
    setHeroPunchOffsetY(
        float(StoredSetting::number(s, heroKey("punchOffsetY"), punch.y(), offsetRange)));
}

float HeroController::storedHeroSize() const
{
    return float(StoredSetting::number(*_appSettings, heroKey("size"),
                                       getDefaultSizeForHero(m_currentHero), sizeRange));
}

void HeroController::store(const QString &key, const QVariant &value)
{
    _appSettings->setValue(key, value);
    // The load checks once at its end.
    if (!_loading)
        StoredSetting::checkAccess(*_appSettings, _storeProblemReported);
}

template <typename T>
void HeroController::assign(T &member, T value, Compare compare, void (HeroController::*changed)(),
                            const QString &storeKey)
{
    bool equal = member == value;
    // Qt's relative comparison treats a stored 0 as equal only to an exact 0.
    if constexpr (std::is_floating_point_v<T>)
        equal = compare == Compare::Fuzzy ? qFuzzyCompare(member, value) : equal;
    if (equal)
        return;
    member = value;
    emit(this->*changed)();
    if (!storeKey.isEmpty())
        store(storeKey, value);
}

QString HeroController::heroKey(const char *suffix) const
{
    return QLatin1String("heroSettings/") + QString::number(m_currentHero) + QLatin1Char('/')
           + QLatin1String(suffix);
}

void HeroController::setCurrentHero(int value)
{
    if (m_currentHero == value)
        return;
    // No roster entry would show, and the new hero's values would land under junk keys.
    if (value < 0 || value >= heroCount) {
        qWarning() << "Hero" << value << "is not in the roster; hero" << m_currentHero << "stays";
        return;
    }
    m_currentHero = value;
    emit currentHeroChanged();
    store(key("currentHero"), value);
    if (_loading)
        return;

    // Only values that differ from the previous hero's are signalled and written.
    reloadHeroValues();
    setHeroSize(storedHeroSize());
}

void HeroController::setHeroSize(float value)
{
    assign(m_heroSize, value, Compare::Exact, &HeroController::heroSizeChanged, heroKey("size"));
}

void HeroController::setHeroOpacity(float value)
{
    assign(m_heroOpacity, value, Compare::Fuzzy, &HeroController::heroOpacityChanged,
           key("opacity"));
}

void HeroController::setPosFollowDelay(int value)
{
    assign(m_posFollowDelay, value, Compare::Exact, &HeroController::posFollowDelayChanged,
           key("posFollowDelay"));
}

void HeroController::setBoredInterval(int value)
{
    assign(m_boredInterval, value, Compare::Exact, &HeroController::boredIntervalChanged,
           key("boredInterval"));
}

void HeroController::setTrailMouse(bool value)
{
    if (m_trailMouse == value)
        return;
    m_trailMouse = value;
    emit trailMouseChanged();
    const int delay = value ? TrailFollowDelay : PlainFollowDelay;
    setPosFollowDelay(delay);
    store(key("posFollowDelay"), delay);
    store(key("trailMouse"), value);
}

void HeroController::setFullCursorTurn(bool value)
{
    assign(m_fullCursorTurn, value, Compare::Exact, &HeroController::fullCursorTurnChanged,
           key("fullCursorTurn"));
}

void HeroController::setMouseAcceleration(float value)
{
    assign(m_mouseAcceleration, value, Compare::Fuzzy, &HeroController::mouseAccelerationChanged,
           key("mouseAcceleration"));
}

void HeroController::setStillnessDistance(float value)
{
    assign(m_stillnessDistance, value, Compare::Fuzzy, &HeroController::stillnessDistanceChanged,
           key("stillnessDistance"));
}

void HeroController::setDragStartDistance(float value)
{
    assign(m_dragStartDistance, value, Compare::Fuzzy, &HeroController::dragStartDistanceChanged,
           key("dragStartDistance"));
}

void HeroController::setMouseDist(double value)
{
    assign(m_mouseDist, value, Compare::Fuzzy, &HeroController::mouseDistChanged);
}

void HeroController::setMovementThreshold(double value)
{
    assign(m_movementThreshold, value, Compare::Fuzzy, &HeroController::movementThresholdChanged,
           key("movementThreshold"));
}

void HeroController::setMouseX(float value)
{
    assign(m_mouseX, value, Compare::Fuzzy, &HeroController::mouseXChanged);
}

void HeroController::setMouseY(float value)
{
    assign(m_mouseY, value, Compare::Fuzzy, &HeroController::mouseYChanged);
}

void HeroController::setHeroPosOffsetX(float value)
{
    assign(m_heroPosOffsetX, value, Compare::Fuzzy, &HeroController::heroPosOffsetXChanged,
           heroKey("posOffsetX"));
}

void HeroController::setHeroPosOffsetY(float value)
{
    assign(m_heroPosOffsetY, value, Compare::Fuzzy, &HeroController::heroPosOffsetYChanged,
           heroKey("posOffsetY"));
}

void HeroController::setHeroPunchOffsetX(float value)
{
    assign(m_heroPunchOffsetX, value, Compare::Fuzzy, &HeroController::heroPunchOffsetXChanged,
           heroKey("punchOffsetX"));
}

void HeroController::setHeroPunchOffsetY(float value)
{
    assign(m_heroPunchOffsetY, value, Compare::Fuzzy, &HeroController::heroPunchOffsetYChanged,
           heroKey("punchOffsetY"));
}

void HeroController::updateMousePos()
{
    if (!_cursorSource)
        return;
    const QPointF pos = _cursorSource->position();
    const bool left = _cursorSource->leftButtonDown();
    const bool right = _cursorSource->rightButtonDown();
    if (_quietWhenStill && stillSample(pos, left, right)) {
        if (++_stillSamples == StillSamplesBeforeRest)
            sampleSlowly();
        return;
    }
    if (_stillSamples >= StillSamplesBeforeRest)
        sampleFast();
    _stillSamples = 0;
    mouseMovement(pos);
    if (right)
        emit rightMouseClicked();
}

// A sample that would raise mouseMoved with the last position and nothing else. Its only effects
// on the controller's state (a full-turn heading of 0, no drag) are applied here.
bool HeroController::stillSample(QPointF pos, bool left, bool right)
{
    if (left || right || pos != _prevPos || m_mouseDist != 0.0
        || !qFuzzyCompare(m_mouseX, float(pos.x())) || !qFuzzyCompare(m_mouseY, float(pos.y())))
        return false;
    if (fullCursorTurn()) {
        // Without displacement the heading is atan2(0, 0) = 0.
        if (std::fabs(m_prevAngle) > 3.0f)
            return false;
        m_prevAngle = 0;
    }
    dragging = false;
    return true;
}

void HeroController::mouseMovement(QPointF pos)
{
    const QPointF p = _prevPos;
    const QPointF c = pos;

    emit mouseMoved(float(c.x()), float(c.y()));
    setMouseX(float(c.x()));
    setMouseY(float(c.y()));
    const double dx = p.x() - c.x();
    setMouseDist(dx * dx);

    if (fullCursorTurn()) {
        const float angle = float(std::atan2(c.y() - p.y(), c.x() - p.x()) * 180.0 / 3.14159265359);
        if (std::fabs(m_prevAngle - angle) > 3.0f)
            emit move(-1, int(angle));
        m_prevAngle = angle;
    } else if (p.x() > c.x() + 2 && p.y() > c.y() + 2) {
        emit strafe(1);
    } else if (p.x() > c.x() + 2 && c.y() - 2 > p.y()) {
        emit strafe(2);
    } else if (c.x() - 2 > p.x() && p.y() > c.y() + 2) {
        emit strafe(3);
    } else if (c.x() - 2 > p.x() && c.y() - 2 > p.y()) {
        emit strafe(4);
    } else if (p.y() > c.y() + 2) {
        emit move(1, 0);
    } else if (c.y() - 2 > p.y()) {
        emit move(2, 0);
    } else if (p.x() > c.x() + 2) {
        emit move(3, 0);
    } else if (c.x() - 2 > p.x()) {
        emit move(4, 0);
    }

    const bool left = _cursorSource && _cursorSource->leftButtonDown();
    const bool moved = p != c;
    if (dragging && left) {
        emit leftMouseDragged();
    } else if (moved && left) {
        emit leftMouseDragged();
        dragging = true;
    } else if (left) {
        emit leftMouseClicked();
    } else {
        dragging = false;
    }

    qCDebug(lcHeroTrace) << "Prevpos: " << p << "    pos: " << c;

    _prevPos = c;
}

void HeroController::eventTapError()
{
    emit permissionsError();
}

void HeroController::turnPointerOnOff()
{
    emit pointerOnOff();
}

void HeroController::clickDetected(int btn)
{
    if (btn == 1)
        emit leftMouseClicked();
    else if (btn == 2)
        emit rightMouseClicked();
}

void HeroController::dragDetected(int btn)
{
    if (btn == 1)
        emit leftMouseDragged();
}

void HeroController::keyInput(int key)
{
    emit keyInputDetected(key);
}
