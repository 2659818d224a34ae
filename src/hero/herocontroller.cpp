/*
 * Wires the sampler, the chord bindings and the settings store together, then turns each due
 * sample into signals. updateMousePos reads the source and lets stillSample swallow a sample that
 * would change nothing. It hands the rest to mouseMovement, which emits move, strafe, drag and
 * click signals from the step since the previous position. Every property setter goes through
 * assign, which compares, stores, signals and writes under a global or per-hero key.
 * getAppSettings reads all stored values inside a load bracket, during which setCurrentHero skips
 * its own reload.
 */
#include "hero/herocontroller.h"

#include "common/logmodule.h"
#include "hero/chordbindings.h"
#include "hero/cursorsampler.h"
#include "hero/cursorsource.h"
#include "hero/herosettingsstore.h"
#include "platform/x11input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <type_traits>

namespace {

// Follow delays in ms that switching the trail on or off imposes on posFollowDelay.
const int TrailFollowDelay = 150;
const int PlainFollowDelay = 20;

QString key(const char *name)
{
    return HeroSettingsStore::key(name);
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
    // The store is made first because the bindings take it and getAppSettings reads it.
    _store = new HeroSettingsStore(this);
    _sampler = new CursorSampler(this);
    connect(_sampler, &CursorSampler::sampleDue, this, &HeroController::updateMousePos);
    _bindings = new ChordBindings(_store, this);
    connect(_bindings, &ChordBindings::pointerOnOff, this, &HeroController::turnPointerOnOff);
    connect(_bindings, &ChordBindings::stopGame, this, &HeroController::stopGame);
    connect(_bindings, &ChordBindings::arrowKey, this, &HeroController::keyInput);
    connect(_bindings, &ChordBindings::captured, this, &HeroController::chordCaptured);
    connect(_bindings, &ChordBindings::chordsChanged, this, &HeroController::chordsChanged);
    connect(_bindings, &ChordBindings::capturingChanged, this,
            &HeroController::capturingChordChanged);

    // The previous position starts at the origin, so the first sample measures its step from (0,
    // 0).
    _prevPos = QPointF(0, 0);
    dragging = false;
    m_prevAngle = 0;
    setMouseX(0);
    setMouseY(0);

    // Settings are read before any sampling begins, in every mode, Manual included.
    getAppSettings();

    // Manual stops here with no timer and no source. Timed skips the desktop input but still
    // starts the timer.
    if (sampling == Sampling::Manual)
        return;

    if (sampling == Sampling::Live) {
        // The controller is passed in as the key sink. The X11Input becomes the cursor source
        // whatever start() reported.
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
        // A listener that failed to start is only logged and raises no permissionsError, unlike a
        // missing display or XInput2.
        case X11Input::StartResult::Failed:
            qWarning().noquote() << "Input: key listener not started:"
                                 << _desktopInput->errorString();
            break;
        }
        _sampler->setSource(_desktopInput);
    }
    _sampler->start();
}

void HeroController::setCursorSource(CursorSource *source)
{
    _sampler->setSource(source);
}

void HeroController::setKeepOffCursor(bool value)
{
    if (_keepOffCursor == value)
        return;
    _keepOffCursor = value;
    emit keepOffCursorChanged();
}

CursorSource *HeroController::desktopCursorSource() const
{
    return _desktopInput;
}

void HeroController::setSamplingEnabled(bool enabled)
{
    _sampler->setEnabled(enabled);
}

bool HeroController::samplingEnabled() const
{
    return _sampler->enabled();
}

void HeroController::keyEvent(int key, bool rightHand, bool pressed)
{
    _bindings->keyEvent(key, rightHand, pressed);
}

// The hand is ignored; whether a key repeats depends on the key alone.
bool HeroController::repeatsKey(int key, bool) const
{
    return _bindings->repeatsKey(key);
}

void HeroController::shortcut(Shortcut which)
{
    _bindings->shortcut(which);
}

QPointF HeroController::setHeroPos() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Reads the cursor through the first screen when there is one, otherwise with the plain
    // QCursor::pos().
    return screens.isEmpty() ? QPointF(QCursor::pos()) : QPointF(QCursor::pos(screens.first()));
}

float HeroController::getDefaultSizeForHero(int hero) const
{
    return HeroSettingsStore::defaultSize(hero);
}

QPointF HeroController::getDefaultOffsetsForHero(int which, int hero) const
{
    return HeroSettingsStore::defaultOffsets(which, hero);
}

void HeroController::getAppSettings()
{
    // The hero's own values follow from the stored hero, not from the selection rule: each
    // stored value is read (and a bad one reported) once.
    _store->beginLoad();
    // Hero first, then its size: setHeroSize writes under heroKey, which depends on m_currentHero.
    setCurrentHero(_store->currentHero());
    setHeroSize(_store->size(m_currentHero));

    const HeroSettingsStore::General stored = _store->general();
    setHeroOpacity(stored.opacity);
    setMouseAcceleration(stored.mouseAcceleration);
    setStillnessDistance(stored.stillnessDistance);
    setDragStartDistance(stored.dragStartDistance);
    setPosFollowDelay(stored.posFollowDelay);
    setBoredInterval(stored.boredInterval);
    // After the follow delay on purpose: a stored trail switch sets the delay to its own value.
    setTrailMouse(stored.trailMouse);
    setFullCursorTurn(stored.fullCursorTurn);
    setMovementThreshold(stored.movementThreshold);

    // Offsets are read once the hero is known, from that hero's keys.
    reloadHeroValues();
    _bindings->load();
    _store->endLoad();
}

HeroController::ChordResult HeroController::saveChord(const QString &action, const QString &chord)
{
    // Taken falls through to the final return, which also covers any value outside the
    // enumeration.
    switch (_bindings->save(action, chord)) {
    case ChordBindings::Saved:
        return ChordSaved;
    case ChordBindings::NotAChord:
        return NotAChord;
    case ChordBindings::WithoutModifier:
        return ChordWithoutModifier;
    case ChordBindings::Taken:
        break;
    }
    return ChordTaken;
}

void HeroController::restoreDefaultChords()
{
    _bindings->restoreDefaults();
}

QString HeroController::pointerOnOffChord() const
{
    return _bindings->pointerOnOffText();
}

QString HeroController::stopGameChord() const
{
    return _bindings->stopGameText();
}

bool HeroController::capturingChord() const
{
    return _bindings->capturing();
}

void HeroController::setCapturingChord(bool capturing)
{
    _bindings->setCapturing(capturing);
}

// The four offsets of the current hero, each from its own key or the hero's default.
void HeroController::reloadHeroValues()
{
    // Index 1 asks the store for the position offsets, 2 for the punch offsets. Each setter writes
    // only when the value differs.
    const QPointF position = _store->offsets(1, m_currentHero);
    setHeroPosOffsetX(float(position.x()));
    setHeroPosOffsetY(float(position.y()));
    const QPointF punch = _store->offsets(2, m_currentHero);
    setHeroPunchOffsetX(float(punch.x()));
    setHeroPunchOffsetY(float(punch.y()));
}

template <typename T>
void HeroController::assign(T &member, T value, Compare compare, void (HeroController::*changed)(),
                            const QString &storeKey)
{
    // Fuzzy mode replaces the exact result for floating types. For example, 0.5f against
    // 0.5000001f counts as equal, so nothing is signalled or written.
    bool equal = member == value;
    // Qt's relative comparison treats a stored 0 as equal only to an exact 0.
    if constexpr (std::is_floating_point_v<T>)
        equal = compare == Compare::Fuzzy ? qFuzzyCompare(member, value) : equal;
    if (equal)
        return;
    member = value;
    // The signal runs before the write, so handlers already see the new member while the store
    // still holds the old value.
    emit(this->*changed)();
    // An empty key marks a property kept only at run time, such as mouseX, mouseY or mouseDist:
    // signalled but never stored.
    if (!storeKey.isEmpty())
        _store->write(storeKey, value);
}

QString HeroController::heroKey(const char *name) const
{
    return HeroSettingsStore::heroKey(m_currentHero, name);
}

void HeroController::setCurrentHero(int value)
{
    if (m_currentHero == value)
        return;
    // No roster entry would show, and the new hero's values would land under junk keys.
    if (value < 0 || value >= HeroSettingsStore::heroCount()) {
        qWarning() << "Hero" << value << "is not in the roster; hero" << m_currentHero << "stays";
        return;
    }
    m_currentHero = value;
    emit currentHeroChanged();
    // The hero is written even while loading. During loading, getAppSettings reloads the offsets
    // and size itself afterwards.
    _store->write(key("currentHero"), value);
    if (_store->loading())
        return;

    // Only values that differ from the previous hero's are signalled and written.
    reloadHeroValues();
    setHeroSize(_store->size(m_currentHero));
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
    // The switch dictates the delay: on gives 150 ms, off gives 20 ms.
    const int delay = value ? TrailFollowDelay : PlainFollowDelay;
    setPosFollowDelay(delay);
    // Written here even when setPosFollowDelay found the delay unchanged and skipped its own
    // write, so the stored delay matches the switch.
    _store->write(key("posFollowDelay"), delay);
    _store->write(key("trailMouse"), value);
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
    CursorSource *source = _sampler->source();
    if (!source)
        return;
    const QPointF pos = source->position();
    const bool left = source->leftButtonDown();
    const bool right = source->rightButtonDown();
    // With quiet mode off every sample counts as changed, so the sampler never reaches its slow
    // rhythm.
    const bool still = _quietWhenStill && stillSample(pos, left, right);
    // The sampler learns of each sample before any signal runs.
    _sampler->sampled(still);
    if (still)
        return;
    mouseMovement(pos);
    // Raised on every non-still sample while the right button is held, after the motion rules.
    if (right)
        emit rightMouseClicked();
}

// A sample that would raise mouseMoved with the last position and nothing else. Its only effects
// on the controller's state (a full-turn heading of 0, no drag) are applied here.
bool HeroController::stillSample(QPointF pos, bool left, bool right)
{
    // Any button, any move, a nonzero mouseDist, or mouseX/mouseY not yet at this position makes a
    // real sample. mouseDist holds the squared x step of the last sample, so the first unmoved
    // sample after a move still runs through mouseMovement, which resets it to 0.
    if (left || right || pos != _prevPos || m_mouseDist != 0.0
        || !qFuzzyCompare(m_mouseX, float(pos.x())) || !qFuzzyCompare(m_mouseY, float(pos.y())))
        return false;
    if (fullCursorTurn()) {
        // Without displacement the heading is atan2(0, 0) = 0.
        if (std::fabs(m_prevAngle) > 3.0f)
            return false;
        m_prevAngle = 0;
    }
    // mouseMovement would clear dragging too, since no button is down.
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
    // Only the horizontal step enters mouseDist, squared. A move from x 10 to x 13 gives 9.
    const double dx = p.x() - c.x();
    setMouseDist(dx * dx);

    if (fullCursorTurn()) {
        // The heading of the step is in degrees from -180 to 180, with y growing downward; from
        // (0, 0) to (10, 10) it is 45. move(-1, angle) is raised only when the heading turns by
        // more than 3 degrees.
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

    // The left button is read from the source here rather than passed in, so direct mouseMovement
    // calls see it as well. No source means the button is up.
    const bool left = _sampler->source() && _sampler->source()->leftButtonDown();
    const bool moved = p != c;
    // A drag lasts as long as the left button stays down, even without further motion. A press
    // without motion is a click, raised on each sample the button is held still.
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

    // Stored last, so every rule above compares against the previous sample.
    _prevPos = c;
}

void HeroController::eventTapError()
{
    // Reached through the queued call in initialize when there is no display or no XInput2.
    emit permissionsError();
}

void HeroController::turnPointerOnOff()
{
    emit pointerOnOff();
}

void HeroController::clickDetected(int btn)
{
    // Button 1 is left and 2 is right; any other number is ignored.
    if (btn == 1)
        emit leftMouseClicked();
    else if (btn == 2)
        emit rightMouseClicked();
}

void HeroController::dragDetected(int btn)
{
    // Only the left button has a drag signal; other numbers are ignored.
    if (btn == 1)
        emit leftMouseDragged();
}

void HeroController::keyInput(int key)
{
    emit keyInputDetected(key);
}
