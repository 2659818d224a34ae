#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

class QSettings;
class QVariant;

// Where the hero's values live between runs: the user's settings store under "heroSettings/",
// with the defaults of every hero of the roster and the range each value may take. The
// settings file is the user's to edit: every value read is clamped to what the settings
// windows accept, and a store that cannot be written is reported once.
class HeroSettingsStore : public QObject
{
    Q_OBJECT

public:
    // The values that do not depend on the hero, as stored or defaulted.
    struct General
    {
        float opacity;
        float mouseAcceleration;
        float stillnessDistance;
        float dragStartDistance;
        int posFollowDelay;
        int boredInterval;
        bool trailMouse;
        bool fullCursorTurn;
        double movementThreshold;
    };

    explicit HeroSettingsStore(QObject *parent = nullptr);

    static int heroCount();
    static float defaultSize(int hero);
    // `which` 1: the position offset, 2: the punch offset; (0, 0) otherwise or for no hero.
    static QPointF defaultOffsets(int which, int hero);

    // "heroSettings/<name>" and "heroSettings/<hero>/<name>".
    static QString key(const char *name);
    static QString heroKey(int hero, const char *name);

    // While loading, writes are not checked one by one: endLoad() checks once.
    void beginLoad() { _loading = true; }
    void endLoad();
    bool loading() const { return _loading; }

    int currentHero() const;
    General general() const;
    float size(int hero) const;
    // `which` as for defaultOffsets().
    QPointF offsets(int which, int hero) const;

    // Every write to the store goes through here.
    void write(const QString &key, const QVariant &value);
    QSettings &settings() { return *_settings; }

private:
    QSettings *_settings = nullptr;
    bool _loading = false;
    bool _problemReported = false;
};
