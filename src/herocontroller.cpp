/*
 * Turns cursor samples into signals for the hero and keeps the hero's settings in QSettings. In
 * live sampling a timer reads the cursor source every 20 ms and hands each position to
 * mouseMovement. mouseMovement compares it with the previous sample to pick a turn, strafe or move
 * signal and to tell clicks from drags. Each setter goes through assign, which signals and stores
 * only on a real change. The per-hero keys depend on m_currentHero, so the hero must be set before
 * its size and offsets are read.
 */
#include "herocontroller.h"

#include "cursorsource.h"
#include "logmodule.h"
#include "platform/inputhook.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <cmath>
#include <type_traits>

namespace {

// 20 ms between samples, 50 per second; this is also the interval restored when sampling is turned
// back on.
const int SampleIntervalMs = 20;
// The follow delays setTrailMouse writes into posFollowDelay; the longer one applies while
// trailing.
const int TrailFollowDelay = 150;
const int PlainFollowDelay = 20;

// One hero's defaults: the scale, plus the two offsets getDefaultOffsetsForHero returns for which
// 1 (position) and 2 (punch).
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

const HeroDefaults &defaultsFor(int hero)
{
    const int count = int(sizeof(heroDefaults) / sizeof(heroDefaults[0]));
    // The index check sends unknown heroes to the fallback: hero 3 gives size 7 and position (0,
    // 10), while -1 or 19 (one past the 19 entries) gives size 5 and zero offsets.
    return hero >= 0 && hero < count ? heroDefaults[hero] : otherHeroDefaults;
}

QString key(const char *name)
{
    // Global keys live under heroSettings/, so key("opacity") is "heroSettings/opacity".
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
    // The hook layer keeps a pointer to us; it must not outlive this object.
    if (_hookInstalled)
        InputHook::releaseHook();
}

void HeroController::initialize(Sampling sampling)
{
    // The store is parented to the controller, so it is deleted with it; it must exist before
    // getAppSettings runs, since every setter writes through it.
    _appSettings = new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this);

    // The previous position starts at the origin, so the first sample is compared with (0, 0) and
    // usually yields a movement signal.
    _prevPos = QPointF(0, 0);
    dragging = false;
    m_prevAngle = 0;
    setMouseX(0);
    setMouseY(0);

    getAppSettings();

    // Manual sampling stops here: no hook, timer or desktop cursor source, so setSamplingEnabled
    // does nothing and the destructor releases no hook.
    if (sampling == Sampling::Manual)
        return;

    InputHook::setHook(this);
    _hookInstalled = true;

    // The controller owns the desktop source but reads it through the plain _cursorSource pointer,
    // which setCursorSource may redirect.
    _desktopCursorSource.reset(InputHook::createCursorSource());
    _cursorSource = _desktopCursorSource.get();
    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, &HeroController::updateMousePos);
    _timer->start(SampleIntervalMs);
}

void HeroController::setSamplingEnabled(bool enabled)
{
    // Nothing happens without a timer (manual sampling) or when the timer is already in the
    // requested state.
    if (!_timer || enabled == _timer->isActive())
        return;
    if (enabled)
        _timer->start(SampleIntervalMs);
    else
        _timer->stop();
}

void HeroController::setCursorSource(CursorSource *source)
{
    _cursorSource = source;
    // The owned desktop source is dropped as soon as another source takes its place; handing the
    // desktop source back in keeps it.
    if (source != _desktopCursorSource.get())
        _desktopCursorSource.reset();
}

QPointF HeroController::setHeroPos() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // With no screen, the position comes from QCursor::pos() alone; otherwise it is read for the
    // first screen.
    return screens.isEmpty() ? QPointF(QCursor::pos()) : QPointF(QCursor::pos(screens.first()));
}

float HeroController::getDefaultSizeForHero(int hero) const
{
    return defaultsFor(hero).size;
}

QPointF HeroController::getDefaultOffsetsForHero(int which, int hero) const
{
    // which 1 picks the position offset and 2 the punch offset; any other value gives (0, 0).
    if (which == 1)
        return defaultsFor(hero).position;
    if (which == 2)
        return defaultsFor(hero).punch;
    return QPointF(0, 0);
}

void HeroController::getAppSettings()
{
    QSettings &s = *_appSettings;
    // The hero comes first, because heroKey("size") and the offsets below are keyed by
    // m_currentHero.
    setCurrentHero(s.value(key("currentHero"), 0).toInt());
    setHeroSize(s.value(heroKey("size"), getDefaultSizeForHero(m_currentHero)).toFloat());

    // Each setter writes its value back to the store when it differs from the member, so defaults
    // read here can end up written on the first start.
    setHeroOpacity(s.value(key("opacity"), 10.0f).toFloat());
    setMouseAcceleration(s.value(key("mouseAcceleration"), 1.0f).toFloat());
    setStillnessDistance(s.value(key("stillnessDistance"), 1.0f).toFloat());
    setDragStartDistance(s.value(key("dragStartDistance"), 1.0f).toFloat());
    setPosFollowDelay(s.value(key("posFollowDelay"), 35).toInt());
    setBoredInterval(s.value(key("boredInterval"), 10000).toInt());
    // After the follow delay on purpose: a stored trail switch sets the delay to its own value.
    setTrailMouse(s.value(key("trailMouse"), false).toBool());
    setFullCursorTurn(s.value(key("fullCursorTurn"), false).toBool());
    setMovementThreshold(double(s.value(key("movementThreshold"), 4.5f).toFloat()));

    // If the hero changed, setCurrentHero above already loaded these; the repeated reads then
    // equal the members and signal nothing.
    reloadHeroValues();
}

// The four offsets of the current hero, each from its own key or the hero's default.
void HeroController::reloadHeroValues()
{
    QSettings &s = *_appSettings;
    // Defaults are taken for m_currentHero, so callers set the hero before reloading.
    const QPointF position = getDefaultOffsetsForHero(1, m_currentHero);
    const QPointF punch = getDefaultOffsetsForHero(2, m_currentHero);
    setHeroPosOffsetX(s.value(heroKey("posOffsetX"), float(position.x())).toFloat());
    setHeroPosOffsetY(s.value(heroKey("posOffsetY"), float(position.y())).toFloat());
    setHeroPunchOffsetX(s.value(heroKey("punchOffsetX"), float(punch.x())).toFloat());
    setHeroPunchOffsetY(s.value(heroKey("punchOffsetY"), float(punch.y())).toFloat());
}

template <typename T>
void HeroController::assign(T &member, T value, Compare compare, void (HeroController::*changed)(),
                            const QString &storeKey)
{
    // Ints and bools always compare exactly; only floating members can take the fuzzy comparison.
    bool equal = member == value;
    // Qt's relative comparison treats a stored 0 as equal only to an exact 0.
    if constexpr (std::is_floating_point_v<T>)
        equal = compare == Compare::Fuzzy ? qFuzzyCompare(member, value) : equal;
    if (equal)
        return;
    member = value;
    // The signal goes out before storing; an empty storeKey (mouse position and distance) keeps
    // the value out of the settings file.
    emit(this->*changed)();
    if (!storeKey.isEmpty())
        _appSettings->setValue(storeKey, value);
}

QString HeroController::heroKey(const char *suffix) const
{
    // Per-hero keys carry the hero number, so hero 4's size is "heroSettings/4/size".
    return QLatin1String("heroSettings/") + QString::number(m_currentHero) + QLatin1Char('/')
           + QLatin1String(suffix);
}

void HeroController::setCurrentHero(int value)
{
    if (m_currentHero == value)
        return;
    // The hero is assigned before reloading, so heroKey and the defaults below address the new
    // hero.
    m_currentHero = value;
    emit currentHeroChanged();
    _appSettings->setValue(key("currentHero"), value);

    // Only values that differ from the previous hero's are signalled and written.
    reloadHeroValues();
    // The size is read for the new hero, falling back to its default scale.
    setHeroSize(
        _appSettings->value(heroKey("size"), getDefaultSizeForHero(m_currentHero)).toFloat());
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
    // Written explicitly because setPosFollowDelay stores nothing when the delay already holds
    // this value.
    _appSettings->setValue(key("posFollowDelay"), delay);
    _appSettings->setValue(key("trailMouse"), value);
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
    // Without a source, no sample is taken and no signal is emitted.
    if (!_cursorSource)
        return;
    mouseMovement(_cursorSource->position());
    // A held right button emits rightMouseClicked on every sample while it is down, so a 100 ms
    // press gives about five signals.
    if (_cursorSource->rightButtonDown())
        emit rightMouseClicked();
}

void HeroController::mouseMovement(QPointF pos)
{
    // p is the previous sample and c the current one; the tests below compare them in screen
    // coordinates, where y grows downward.
    const QPointF p = _prevPos;
    const QPointF c = pos;

    emit mouseMoved(float(c.x()), float(c.y()));
    setMouseX(float(c.x()));
    setMouseY(float(c.y()));
    const double dx = p.x() - c.x();
    // Only the horizontal distance counts, squared: from x 100 to x 97 the distance set is 9.
    setMouseDist(dx * dx);

    if (fullCursorTurn()) {
        // The angle of the step in degrees, from -180 to 180, with 0 pointing right and 90 down
        // the screen.
        const float angle = float(std::atan2(c.y() - p.y(), c.x() - p.x()) * 180.0 / 3.14159265359);
        // A turn is signalled only past 3 degrees of change, but the angle is remembered on every
        // sample, so a steady turn of 2 degrees per sample emits nothing.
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
    // A drag starts on the first sample that both moves and holds the left button, and it lasts
    // while the button stays down, moving or not. A held button that never moved emits
    // leftMouseClicked on every sample. Releasing ends the drag.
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

    // Stored last, so the next sample is compared with this one.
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
    // Code 1 is the left button and 2 the right; other codes are ignored.
    if (btn == 1)
        emit leftMouseClicked();
    else if (btn == 2)
        emit rightMouseClicked();
}

void HeroController::dragDetected(int btn)
{
    // Only the left button drags.
    if (btn == 1)
        emit leftMouseDragged();
}

void HeroController::keyInput(int key)
{
    emit keyInputDetected(key);
}
