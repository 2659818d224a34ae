/*
 * Reads and writes the hero's settings in a QSettings object owned by this store, with defaults
 * taken from a fixed table of heroes. Each read passes a key, a default and an allowed range to
 * StoredSetting::number or StoredSetting::flag. Keys are built by key() and heroKey(). Each write
 * goes through write(), which checks the store with StoredSetting::checkAccess after every write
 * made outside a load. Between beginLoad() and endLoad(), endLoad() makes a single check instead.
 * The same _problemReported flag is passed to every check.
 */
#include "hero/herosettingsstore.h"

#include "hero/storedsetting.h"

#include <QSettings>

namespace {

// One hero's row: its default size and its default position and punch offsets.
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
// The hero count follows the table's length, so adding a row raises both heroCount() and the top
// of heroRange.
const int Heroes = int(sizeof(heroDefaults) / sizeof(heroDefaults[0]));

// A hero outside the table, such as -1 or Heroes, gets otherHeroDefaults instead of a read past
// the array.
const HeroDefaults &defaultsFor(int hero)
{
    return hero >= 0 && hero < Heroes ? heroDefaults[hero] : otherHeroDefaults;
}

// What the settings windows accept; a stored value outside is replaced at load.
const StoredSetting::Range heroRange = {0, Heroes - 1, true};
const StoredSetting::Range sizeRange = {1, 10};
const StoredSetting::Range oneToTen = {1, 10}; // opacity in tenths and the tuning values
const StoredSetting::Range followDelayRange = {0, 1000, true};
const StoredSetting::Range boredRange = {1000, 10000, true};
const StoredSetting::Range offsetRange = {-999, 100};

} // namespace

// The QSettings object is a child of this QObject, so Qt deletes it along with the store.
HeroSettingsStore::HeroSettingsStore(QObject *parent)
    : QObject(parent),
      _settings(new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this))
{}

int HeroSettingsStore::heroCount()
{
    return Heroes;
}

float HeroSettingsStore::defaultSize(int hero)
{
    return defaultsFor(hero).size;
}

// For example, which 2 for hero 3 gives that row's punch offset (0, -2), and which 0 gives (0, 0)
// for any hero.
QPointF HeroSettingsStore::defaultOffsets(int which, int hero)
{
    if (which == 1)
        return defaultsFor(hero).position;
    if (which == 2)
        return defaultsFor(hero).punch;
    return QPointF(0, 0);
}

QString HeroSettingsStore::key(const char *name)
{
    // For example, key("opacity") gives "heroSettings/opacity".
    return QLatin1String("heroSettings/") + QLatin1String(name);
}

QString HeroSettingsStore::heroKey(int hero, const char *name)
{
    // For example, heroKey(3, "size") gives "heroSettings/3/size".
    return QLatin1String("heroSettings/") + QString::number(hero) + QLatin1Char('/')
           + QLatin1String(name);
}

// Clears the flag first, so later writes are checked one by one again, then makes one check for
// all the writes of the load.
void HeroSettingsStore::endLoad()
{
    _loading = false;
    StoredSetting::checkAccess(*_settings, _problemReported);
}

int HeroSettingsStore::currentHero() const
{
    // Hero 0 is the default when nothing is stored.
    return int(StoredSetting::number(*_settings, key("currentHero"), 0, heroRange));
}

HeroSettingsStore::General HeroSettingsStore::general() const
{
    const QSettings &s = *_settings;
    General g;
    // In this order, so that warnings about bad values read as the settings window does.
    g.opacity = float(StoredSetting::number(s, key("opacity"), 10, oneToTen));
    g.mouseAcceleration = float(StoredSetting::number(s, key("mouseAcceleration"), 1, oneToTen));
    g.stillnessDistance = float(StoredSetting::number(s, key("stillnessDistance"), 1, oneToTen));
    g.dragStartDistance = float(StoredSetting::number(s, key("dragStartDistance"), 1, oneToTen));
    g.posFollowDelay = int(StoredSetting::number(s, key("posFollowDelay"), 35, followDelayRange));
    g.boredInterval = int(StoredSetting::number(s, key("boredInterval"), 10000, boredRange));
    g.trailMouse = StoredSetting::flag(s, key("trailMouse"), false);
    g.fullCursorTurn = StoredSetting::flag(s, key("fullCursorTurn"), false);
    // The cast through float rounds the value to float precision before it is widened back to
    // double.
    g.movementThreshold =
        double(float(StoredSetting::number(s, key("movementThreshold"), 4.5, oneToTen)));
    return g;
}

// The fallback differs by hero. Hero 0 falls back to 3.0, and an index past the table falls back
// to 5.0.
float HeroSettingsStore::size(int hero) const
{
    return float(
        StoredSetting::number(*_settings, heroKey(hero, "size"), defaultSize(hero), sizeRange));
}

// Which 1 reads the position keys and any other value reads the punch keys. Each coordinate is
// read separately with its own fallback, so a stored x can come back paired with a default y.
QPointF HeroSettingsStore::offsets(int which, int hero) const
{
    const QPointF fallback = defaultOffsets(which, hero);
    const char *x = which == 1 ? "posOffsetX" : "punchOffsetX";
    const char *y = which == 1 ? "posOffsetY" : "punchOffsetY";
    // One after the other: a bad x is reported before a bad y.
    const double storedX =
        StoredSetting::number(*_settings, heroKey(hero, x), fallback.x(), offsetRange);
    const double storedY =
        StoredSetting::number(*_settings, heroKey(hero, y), fallback.y(), offsetRange);
    return QPointF(storedX, storedY);
}

// Each write outside a load is checked at once. Because every check shares _problemReported, a
// store that stays unwritable is reported only once.
void HeroSettingsStore::write(const QString &key, const QVariant &value)
{
    _settings->setValue(key, value);
    // The load checks once at its end.
    if (!_loading)
        StoredSetting::checkAccess(*_settings, _problemReported);
}
