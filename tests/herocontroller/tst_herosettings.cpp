/*
 * Checks how HeroController loads, checks, keeps and writes its settings through a SettingsStore
 * that each test function recreates. A test seeds the store with write(), constructs a manually
 * sampled controller and reads its properties. After destroying the controller it uses read() to
 * see what was written; flush() runs the event loop where the file must be current while the
 * controller is still alive. WarningCapture collects warnings raised during loading or selection,
 * and SignalRecorder collects change signals. The tests cover first-start defaults, per-hero
 * values and defaults, the trail switch and its follow delay, rejected stored values and chords,
 * an unusable store, and when a setter counts a value as changed.
 */
#include "hero/herocontroller.h"
#include "herotestsupport.h"

#include <QFileInfo>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTest>

using Values = QMap<QString, QString>;

class HeroSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for each test function. Controllers are locals of the test functions, so they are
    // gone before cleanup resets the store.
    std::unique_ptr<SettingsStore> store;

    // Manual sampling, so no timer reads the cursor while settings are under test.
    static std::unique_ptr<HeroController> start()
    {
        return std::make_unique<HeroController>(HeroController::Sampling::Manual);
    }
    // Lets the controller's settings handle write its pending changes to the file.
    static void flush() { QCoreApplication::processEvents(); }

private slots:
    void init() { store = std::make_unique<SettingsStore>(); }
    void cleanup() { store.reset(); }

    void firstStartOnEmptyStore()
    {
        auto c = start();
        // On an empty store every property takes its default; mouseX, mouseY and mouseDist start
        // at 0, though they are never stored.
        QCOMPARE(c->currentHero(), 0);
        QCOMPARE(c->heroSize(), 3.0f);
        QCOMPARE(c->heroOpacity(), 10.0f);
        QCOMPARE(c->mouseAcceleration(), 1.0f);
        QCOMPARE(c->stillnessDistance(), 1.0f);
        QCOMPARE(c->dragStartDistance(), 1.0f);
        QCOMPARE(c->posFollowDelay(), 35);
        QCOMPARE(c->boredInterval(), 10000);
        QCOMPARE(c->trailMouse(), false);
        QCOMPARE(c->fullCursorTurn(), false);
        QCOMPARE(c->movementThreshold(), 4.5);
        QCOMPARE(c->heroPosOffsetX(), 10.0f);
        QCOMPARE(c->heroPosOffsetY(), 10.0f);
        QCOMPARE(c->heroPunchOffsetX(), 10.0f);
        QCOMPARE(c->heroPunchOffsetY(), -5.0f);
        QCOMPARE(c->mouseX(), 0.0f);
        QCOMPARE(c->mouseY(), 0.0f);
        QCOMPARE(c->mouseDist(), 0.0);
        // The file is read only after destruction, by which time the controller's writes have
        // reached it.
        c.reset();

        // Every default other than 0 or false, the per-hero ones under hero 0.
        const Values expected{{"heroSettings/0/size", "3"},
                              {"heroSettings/opacity", "10"},
                              {"heroSettings/mouseAcceleration", "1"},
                              {"heroSettings/stillnessDistance", "1"},
                              {"heroSettings/dragStartDistance", "1"},
                              {"heroSettings/posFollowDelay", "35"},
                              {"heroSettings/boredInterval", "10000"},
                              {"heroSettings/movementThreshold", "4.5"},
                              {"heroSettings/0/posOffsetX", "10"},
                              {"heroSettings/0/posOffsetY", "10"},
                              {"heroSettings/0/punchOffsetX", "10"},
                              {"heroSettings/0/punchOffsetY", "-5"}};
        // currentHero 0, trailMouse false and fullCursorTurn false do not appear: zero and false
        // defaults stay out of the file.
        QCOMPARE(store->read(), expected);

        // A second start reads back what the first one wrote.
        c = start();
        QCOMPARE(c->heroPunchOffsetY(), -5.0f);
        c.reset();
        // A second start over that file must leave it exactly as it was, so loading alone adds
        // nothing.
        QCOMPARE(store->read(), expected);
    }

    // Every key is stored with a value that is neither its default nor a neighbour's, so a key
    // read under a wrong name shows. The trail switch is on in storedTrailReplacesFollowDelay.
    void storedValuesAreLoaded()
    {
        store->write({{"heroSettings/currentHero", "12"},
                      {"heroSettings/12/size", "6.5"},
                      {"heroSettings/12/posOffsetX", "-7"},
                      {"heroSettings/12/posOffsetY", "31"},
                      {"heroSettings/12/punchOffsetX", "-13"},
                      {"heroSettings/12/punchOffsetY", "0"},
                      {"heroSettings/opacity", "4"},
                      {"heroSettings/mouseAcceleration", "2"},
                      {"heroSettings/stillnessDistance", "3"},
                      {"heroSettings/dragStartDistance", "5"},
                      {"heroSettings/posFollowDelay", "250"},
                      {"heroSettings/boredInterval", "2500"},
                      {"heroSettings/trailMouse", "false"},
                      {"heroSettings/fullCursorTurn", "true"},
                      {"heroSettings/movementThreshold", "8.25"}});
        auto c = start();
        // Size and offsets come from hero 12's own keys, not hero 0's.
        QCOMPARE(c->currentHero(), 12);
        QCOMPARE(c->heroSize(), 6.5f);
        QCOMPARE(c->heroPosOffsetX(), -7.0f);
        QCOMPARE(c->heroPosOffsetY(), 31.0f);
        QCOMPARE(c->heroPunchOffsetX(), -13.0f);
        QCOMPARE(c->heroPunchOffsetY(), 0.0f);
        QCOMPARE(c->heroOpacity(), 4.0f);
        QCOMPARE(c->mouseAcceleration(), 2.0f);
        QCOMPARE(c->stillnessDistance(), 3.0f);
        QCOMPARE(c->dragStartDistance(), 5.0f);
        QCOMPARE(c->posFollowDelay(), 250);
        QCOMPARE(c->boredInterval(), 2500);
        QCOMPARE(c->trailMouse(), false);
        QCOMPARE(c->fullCursorTurn(), true);
        QCOMPARE(c->movementThreshold(), 8.25);
    }

    // The stored chords: a good one is used from the start, a bad one gives way to the default
    // with one warning.
    void storedChords_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("loadedPointer");
        QTest::addColumn<QString>("loadedStop");
        QTest::addColumn<int>("warnings");

        // x and s are the default chords for pointer on/off and for stop game; they are used
        // whenever a stored chord is refused.
        const QString x = "Left Shift + Left Ctrl + Left Alt + X";
        const QString s = "Left Shift + Left Ctrl + Left Alt + S";
        // A null QString stands for a key absent from the store; only non-null values are inserted
        // below.
        QTest::newRow("none stored") << QString() << QString() << x << s << 0;
        QTest::newRow("both rebound") << "Right Ctrl + F5"
                                      << "Left Alt + Left Super + Q"
                                      << "Right Ctrl + F5"
                                      << "Left Alt + Left Super + Q" << 0;
        // Each refused chord gives way to its default with exactly one warning naming a shortcuts/
        // key.
        QTest::newRow("no chord") << "Shift+X" << QString() << x << s << 1;
        QTest::newRow("no modifier") << QString() << "Q" << x << s << 1;
        // The stored stop chord equals the pointer default x, so stop falls back to its own
        // default s and the two chords stay distinct.
        QTest::newRow("equal to the other") << QString() << x << x << s << 1;
    }

    void storedChords()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, stop);
        QFETCH(QString, loadedPointer);
        QFETCH(QString, loadedStop);
        QFETCH(int, warnings);

        QMap<QString, QString> values;
        if (!pointer.isNull())
            values.insert("shortcuts/pointerOnOff", pointer);
        if (!stop.isNull())
            values.insert("shortcuts/stopGame", stop);
        store->write(values);
        std::unique_ptr<HeroController> c;
        // WarningCapture::during returns the warnings raised while the lambda runs; only those
        // mentioning a shortcuts/ key are counted.
        const QStringList raised = WarningCapture::during([&c] { c = start(); });
        QCOMPARE(c->pointerOnOffChord(), loadedPointer);
        QCOMPARE(c->stopGameChord(), loadedStop);
        QCOMPARE(raised.filter("shortcuts/").size(), warnings);
    }

    void missingKeyTakesTheHerosDefault()
    {
        // Only posOffsetX is stored for hero 12. Every other per-hero value falls back to hero
        // 12's own defaults from the roster table below, not to hero 0's.
        store->write({{"heroSettings/currentHero", "12"}, {"heroSettings/12/posOffsetX", "-7"}});
        auto c = start();
        QCOMPARE(c->heroSize(), 4.0f); // knight2's defaults
        QCOMPARE(c->heroPosOffsetY(), 20.0f);
        QCOMPARE(c->heroPunchOffsetX(), 2.0f);
        QCOMPARE(c->heroPunchOffsetY(), -2.0f);
    }

    void storedTrailReplacesFollowDelay()
    {
        // With the trail on, the stored delay of 35 is overruled: the delay becomes 150, and 150
        // is written back.
        store->write({{"heroSettings/trailMouse", "true"}, {"heroSettings/posFollowDelay", "35"}});
        auto c = start();
        QCOMPARE(c->trailMouse(), true);
        QCOMPARE(c->posFollowDelay(), 150);
        c.reset();
        QCOMPARE(store->read().value("heroSettings/posFollowDelay"), QString("150"));
        QCOMPARE(store->read().value("heroSettings/trailMouse"), QString("true"));
    }

    void trailOnThenOffLeavesTwenty()
    {
        auto c = start();
        QCOMPARE(c->posFollowDelay(), 35);
        SignalRecorder recorder(c.get());
        // Switching the trail on sets the delay to 150 and raises trailMouseChanged before
        // posFollowDelayChanged.
        c->setTrailMouse(true);
        QCOMPARE(recorder.take(), QStringList({"trailMouseChanged", "posFollowDelayChanged"}));
        QCOMPARE(c->posFollowDelay(), 150);
        // Setting the same value again raises no signal.
        c->setTrailMouse(true);
        QCOMPARE(recorder.take(), QStringList());
        // Switching the trail off sets the delay to 20, not the 35 the controller started with.
        c->setTrailMouse(false);
        QCOMPARE(recorder.take(), QStringList({"trailMouseChanged", "posFollowDelayChanged"}));
        QCOMPARE(c->posFollowDelay(), 20);
        c.reset();
        QCOMPARE(store->read().value("heroSettings/posFollowDelay"), QString("20"));
        QCOMPARE(store->read().value("heroSettings/trailMouse"), QString("false"));
    }

    // A trail switch change writes the delay even when the delay itself did not change.
    void trailSwitchAlwaysWritesItsDelay()
    {
        auto c = start();
        // The delay is already 150, the value the trail switch sets.
        c->setPosFollowDelay(150);
        flush();
        Values v = store->read();
        // The file is changed without the controller's knowledge, so a later write of 150 can be
        // told apart from the value it last wrote.
        v.insert("heroSettings/posFollowDelay", "77");
        store->write(v);
        SignalRecorder recorder(c.get());
        c->setTrailMouse(true);
        // The delay does not change, so only trailMouseChanged is raised, yet after destruction
        // the file holds 150 again.
        QCOMPARE(recorder.take(), QStringList({"trailMouseChanged"}));
        c.reset();
        QCOMPARE(store->read().value("heroSettings/posFollowDelay"), QString("150"));
    }

    void heroSelection_data()
    {
        QTest::addColumn<int>("hero");
        QTest::addColumn<QStringList>("signalList");
        QTest::addColumn<Values>("written");
        QTest::addColumn<QList<float>>("values"); // size, pos x, pos y, punch x, punch y

        // Hero 5's defaults differ from hero 0's in every value, so every per-hero signal is
        // raised after currentHeroChanged, in the order posX, posY, punchX, punchY, size.
        QTest::newRow("hero 5 after hero 0")
            << 5 << QStringList{"currentHeroChanged",      "heroPosOffsetXChanged",
                                "heroPosOffsetYChanged",   "heroPunchOffsetXChanged",
                                "heroPunchOffsetYChanged", "heroSizeChanged"}
            << Values{{"heroSettings/currentHero", "5"},    {"heroSettings/5/size", "10"},
                      {"heroSettings/5/posOffsetX", "2"},   {"heroSettings/5/posOffsetY", "-2"},
                      {"heroSettings/5/punchOffsetX", "2"}, {"heroSettings/5/punchOffsetY", "0"}}
            << QList<float>{10, 2, -2, 2, 0};
        // Hero 10 shares hero 0's position offsets (10,10) and punch x of 10. Only size (3 to 2)
        // and punch y (-5 to -12) change, so only those keys are written, plus currentHero.
        QTest::newRow("hero 10 after hero 0 writes only what differs")
            << 10 << QStringList{"currentHeroChanged", "heroPunchOffsetYChanged", "heroSizeChanged"}
            << Values{{"heroSettings/currentHero", "10"},
                      {"heroSettings/10/size", "2"},
                      {"heroSettings/10/punchOffsetY", "-12"}}
            << QList<float>{2, 10, 10, 10, -12};
        // No roster entry would show: the selection is refused and nothing is written.
        QTest::newRow("hero 19 outside the roster")
            << 19 << QStringList{} << Values{} << QList<float>{3, 10, 10, 10, -5};
        QTest::newRow("hero -1 outside the roster")
            << -1 << QStringList{} << Values{} << QList<float>{3, 10, 10, 10, -5};
    }
    void heroSelection()
    {
        QFETCH(int, hero);
        QFETCH(QStringList, signalList);
        QFETCH(Values, written);
        QFETCH(QList<float>, values);

        auto c = start();
        // The first start and destruction write the defaults, so before holds the file as any
        // later start finds it.
        c.reset();
        const Values before = store->read();
        c = start();
        SignalRecorder recorder(c.get());
        c->setCurrentHero(hero);
        QCOMPARE(recorder.take(), signalList);
        const QList<float> actual{c->heroSize(), c->heroPosOffsetX(), c->heroPosOffsetY(),
                                  c->heroPunchOffsetX(), c->heroPunchOffsetY()};
        QCOMPARE(actual, values);
        c.reset();

        // The file must equal the earlier one plus exactly the written keys; a refused hero leaves
        // it untouched.
        Values expected = before;
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(store->read(), expected);

        // The next start finds the same hero with the same values, stored or default.
        c = start();
        // A refused selection leaves hero 0 current for the next start.
        QCOMPARE(c->currentHero(), signalList.isEmpty() ? 0 : hero);
        const QList<float> reloaded{c->heroSize(), c->heroPosOffsetX(), c->heroPosOffsetY(),
                                    c->heroPunchOffsetX(), c->heroPunchOffsetY()};
        QCOMPARE(reloaded, values);
    }

    void heroKeepsItsOwnValues()
    {
        auto c = start();
        // These values belong to hero 0 and must survive switching away and back.
        c->setHeroSize(4.5f);
        c->setHeroPosOffsetX(33);
        c->setCurrentHero(3);
        // Hero 3 has no stored size, so its roster default of 7 applies.
        QCOMPARE(c->heroSize(), 7.0f);
        c->setHeroPunchOffsetX(-4);
        c->setCurrentHero(0);
        QCOMPARE(c->heroSize(), 4.5f);
        QCOMPARE(c->heroPosOffsetX(), 33.0f);
        // Hero 3's punch x change does not reach hero 0, which keeps its default of 10.
        QCOMPARE(c->heroPunchOffsetX(), 10.0f);
        c->setCurrentHero(3);
        QCOMPARE(c->heroPunchOffsetX(), -4.0f);
        // Hero 0's posOffsetX of 33 does not reach hero 3 either, which keeps its default of 0.
        QCOMPARE(c->heroPosOffsetX(), 0.0f);
    }

    void reselectingCurrentHeroDoesNothing()
    {
        store->write({{"heroSettings/currentHero", "4"}});
        auto c = start();
        flush();
        // A marker of 44 goes where currentHero lives. If reselecting hero 4 wrote anything, the
        // marker would be gone after destruction.
        Values marked = store->read();
        marked.insert("heroSettings/currentHero", "44");
        store->write(marked);
        SignalRecorder recorder(c.get());
        c->setCurrentHero(4);
        QCOMPARE(recorder.entries, QStringList());
        c.reset();
        QCOMPARE(store->read(), marked);
    }

    // A stored value the settings windows would not accept, or no number at all, loads as the
    // nearest accepted value or as its default, with one warning naming key and both values.
    // Which key then holds what in the file follows the setters (a replaced value that differs
    // from the member's prior one is written back); no key is ever written for a hero index
    // outside the roster.
    void badStoredValues_data()
    {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<int>("selectHero"); // selected after the start, or -1
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("loaded");
        QTest::addColumn<QString>("warning"); // empty: none expected
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("inFile");

        // The exact text of each warning: %1 is the key, %2 the stored text, %3 and %4 the
        // accepted bounds, and %5 the value used.
        const QString range = QStringLiteral("Settings: \"%1\" holds \"%2\" (out of range, "
                                             "accepted %3 to %4); using %5");
        const QString nan =
            QStringLiteral("Settings: \"%1\" holds \"%2\" (not a number); using %3");
        // selectHero defaults to -1, which means no hero is selected after the start.
        auto row = [](const char *name, const Values &stored, const char *property,
                      const QVariant &loaded, const QString &warning, const QString &key,
                      const QString &inFile, int selectHero = -1) {
            QTest::newRow(name) << stored << selectHero << QByteArray(property) << loaded << warning
                                << key << inFile;
        };
        const QString hero = QStringLiteral("heroSettings/currentHero");
        // -1 loads as 0, but 0 is not written back, so the file keeps -1. The same holds for "x"
        // below and for -20 in the follow delay row.
        row("hero -1", {{hero, "-1"}}, "currentHero", 0, range.arg(hero, "-1", "0", "18", "0"),
            hero, "-1");
        // 19 and 999 clamp to the upper bound 18. Because 18 differs from the loaded default, it
        // is written over the stored text.
        row("hero 19", {{hero, "19"}}, "currentHero", 18, range.arg(hero, "19", "0", "18", "18"),
            hero, "18");
        row("hero 999", {{hero, "999"}}, "currentHero", 18, range.arg(hero, "999", "0", "18", "18"),
            hero, "18");
        row("hero x", {{hero, "x"}}, "currentHero", 0, nan.arg(hero, "x", "0"), hero, "x");
        // 2.5 is refused as not whole; 3 is used and written back.
        row("hero 2.5", {{hero, "2.5"}}, "currentHero", 3,
            QStringLiteral("Settings: \"%1\" holds \"2.5\" (not a whole number, accepted 0 to "
                           "18); using 3")
                .arg(hero),
            hero, "3");

        const QString size = QStringLiteral("heroSettings/0/size");
        row("size 0", {{size, "0"}}, "heroSize", 1.0f, range.arg(size, "0", "1", "10", "1"), size,
            "1");
        row("size -3", {{size, "-3"}}, "heroSize", 1.0f, range.arg(size, "-3", "1", "10", "1"),
            size, "1");
        // nan, plain text and an empty value all take the default of 3 rather than a bound.
        row("size nan", {{size, "nan"}}, "heroSize", 3.0f, nan.arg(size, "nan", "3"), size, "3");
        row("size x", {{size, "x"}}, "heroSize", 3.0f, nan.arg(size, "x", "3"), size, "3");
        row("size empty", {{size, ""}}, "heroSize", 3.0f, nan.arg(size, "", "3"), size, "3");
        row("size 100", {{size, "100"}}, "heroSize", 10.0f, range.arg(size, "100", "1", "10", "10"),
            size, "10");
        row("size 1000", {{size, "1000"}}, "heroSize", 10.0f,
            range.arg(size, "1000", "1", "10", "10"), size, "10");
        const QString catSize = QStringLiteral("heroSettings/3/size");
        // Hero 3's default size is 7, so a bad size for hero 3 falls back to 7, whether hero 3 is
        // current at start or selected later.
        row("size text for hero 3 at start", {{hero, "3"}, {catSize, "abc"}}, "heroSize", 7.0f,
            nan.arg(catSize, "abc", "7"), catSize, "7");
        row("size text for hero 3 selected later", {{catSize, "abc"}}, "heroSize", 7.0f,
            nan.arg(catSize, "abc", "7"), catSize, "7", 3);

        const QString opacity = QStringLiteral("heroSettings/opacity");
        row("opacity -5", {{opacity, "-5"}}, "heroOpacity", 1.0f,
            range.arg(opacity, "-5", "1", "10", "1"), opacity, "1");
        row("opacity 11", {{opacity, "11"}}, "heroOpacity", 10.0f,
            range.arg(opacity, "11", "1", "10", "10"), opacity, "10");
        const QString delay = QStringLiteral("heroSettings/posFollowDelay");
        // 1000000000 still fits in an int and clamps to the upper bound of 1000.
        row("follow delay 1000000000", {{delay, "1000000000"}}, "posFollowDelay", 1000,
            range.arg(delay, "1000000000", "0", "1000", "1000"), delay, "1000");
        // -20 clamps to 0, which is not written back, so -20 stays in the file.
        row("follow delay -20", {{delay, "-20"}}, "posFollowDelay", 0,
            range.arg(delay, "-20", "0", "1000", "0"), delay, "-20");
        const QString bored = QStringLiteral("heroSettings/boredInterval");
        row("bored -1", {{bored, "-1"}}, "boredInterval", 1000,
            range.arg(bored, "-1", "1000", "10000", "1000"), bored, "1000");
        row("bored 99999", {{bored, "99999"}}, "boredInterval", 10000,
            range.arg(bored, "99999", "1000", "10000", "10000"), bored, "10000");
        const QString acceleration = QStringLiteral("heroSettings/mouseAcceleration");
        row("acceleration 0", {{acceleration, "0"}}, "mouseAcceleration", 1.0f,
            range.arg(acceleration, "0", "1", "10", "1"), acceleration, "1");
        const QString stillness = QStringLiteral("heroSettings/stillnessDistance");
        // inf counts as out of range, not as "not a number", so it clamps to the upper bound of
        // 10.
        row("stillness inf", {{stillness, "inf"}}, "stillnessDistance", 10.0f,
            range.arg(stillness, "inf", "1", "10", "10"), stillness, "10");
        const QString drag = QStringLiteral("heroSettings/dragStartDistance");
        // "1,5" is not accepted as a number, so the default of 1 applies.
        row("drag start list", {{drag, "1,5"}}, "dragStartDistance", 1.0f,
            nan.arg(drag, "1,5", "1"), drag, "1");
        const QString threshold = QStringLiteral("heroSettings/movementThreshold");
        // movementThreshold is a double, so the loaded value is compared as 1.0 rather than 1.0f.
        row("threshold 0.5", {{threshold, "0.5"}}, "movementThreshold", 1.0,
            range.arg(threshold, "0.5", "1", "10", "1"), threshold, "1");
        const QString trail = QStringLiteral("heroSettings/trailMouse");
        row("trail maybe", {{trail, "maybe"}}, "trailMouse", false,
            QStringLiteral("Settings: \"%1\" holds \"maybe\" (not true or false); using false")
                .arg(trail),
            trail, "maybe");
        const QString posX = QStringLiteral("heroSettings/0/posOffsetX");
        // Offsets accept -999 to 100, so 500 clamps to 100.
        row("position x 500", {{posX, "500"}}, "heroPosOffsetX", 100.0f,
            range.arg(posX, "500", "-999", "100", "100"), posX, "100");
        const QString punchY = QStringLiteral("heroSettings/13/punchOffsetY");
        // A per-hero key for a hero other than 0 uses the same bounds; hero 13 is made current
        // through the stored currentHero.
        row("troll punch y -5000", {{hero, "13"}, {punchY, "-5000"}}, "heroPunchOffsetY", -999.0f,
            range.arg(punchY, "-5000", "-999", "100", "-999"), punchY, "-999");
        const QString posY = QStringLiteral("heroSettings/0/posOffsetY");
        row("position y x", {{posY, "x"}}, "heroPosOffsetY", 10.0f, nan.arg(posY, "x", "10"), posY,
            "10");

        // Values exactly on their bounds raise no warning and stay as stored.
        row("bounds are accepted", {{size, "10"}, {opacity, "1"}, {bored, "1000"}, {delay, "0"}},
            "boredInterval", 1000, QString(), bored, "1000");
    }
    void badStoredValues()
    {
        QFETCH(Values, stored);
        QFETCH(int, selectHero);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, loaded);
        QFETCH(QString, warning);
        QFETCH(QString, key);
        QFETCH(QString, inFile);

        store->write(stored);
        std::unique_ptr<HeroController> c;
        // The start and any later selection both run inside the capture, so a warning raised on
        // selection counts too.
        const QStringList warnings = WarningCapture::during([&] {
            c = start();
            if (selectHero >= 0)
                c->setCurrentHero(selectHero);
        });
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(c->property(property.constData()), loaded);
        c.reset();

        const Values after = store->read();
        QCOMPARE(after.value(key), inFile);
        // Every key left in the file must be a known global key or a per-hero key for heroes 0 to
        // 18. Anything else, such as a key for hero 19 or -1, fails as junk.
        static const QRegularExpression heroKey(QStringLiteral(
            "^heroSettings/((currentHero|opacity|mouseAcceleration|stillnessDistance|"
            "dragStartDistance|posFollowDelay|boredInterval|trailMouse|fullCursorTurn|"
            "movementThreshold)|(1[0-8]|[0-9])/(size|posOffsetX|posOffsetY|punchOffsetX|"
            "punchOffsetY))$"));
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QVERIFY2(heroKey.match(it.key()).hasMatch(), qPrintable("junk key " + it.key()));

        // The replaced values are what the next start works with, without a new word where the
        // file now holds them.
        const QStringList again = WarningCapture::during([&] { c = start(); });
        QCOMPARE(c->property(property.constData()), loaded);
        // A second start warns again exactly when the bad text is still in the file. For hero -1
        // the file still holds -1, so the warning repeats; for hero 19 it now holds 18, and the
        // start is silent.
        QCOMPARE(again.isEmpty(), warning.isEmpty() || after.value(key) != stored.value(key));
    }

    // A store that cannot be read or written is said once; the hero goes on with the values it
    // holds. (A read-only folder, which root could still write, is covered end to end.)
    void unusableStore_data()
    {
        QTest::addColumn<bool>("fromTheStart");
        QTest::addColumn<QString>("warning");
        QTest::newRow("a folder where the file belongs")
            << true << "cannot be read; using the defaults, and changes are not kept";
        QTest::newRow("the file turns into a folder later")
            << false << "cannot be written; changes are kept only until Zorbulon ends";
    }
    void unusableStore()
    {
        QFETCH(bool, fromTheStart);
        QFETCH(QString, warning);

        // Replaces the settings file with a folder of the same name, so the store can neither read
        // nor write it.
        auto blockFile = [this] {
            QFile::remove(store->fileName());
            QVERIFY(QDir().mkpath(store->fileName()));
        };
        if (fromTheStart) {
            // Opacity 4 is stored but then made unreadable, so the start must show the default of
            // 10.
            store->write({{"heroSettings/opacity", "4"}});
            blockFile();
        }
        std::unique_ptr<HeroController> c;
        QStringList warnings = WarningCapture::during([&] { c = start(); });
        QCOMPARE(c->heroOpacity(), 10.0f);
        QCOMPARE(c->heroSize(), 3.0f);
        if (!fromTheStart) {
            // The file is blocked only after a clean start, so the failure first appears on a
            // write.
            QCOMPARE(warnings, QStringList());
            blockFile();
        }
        // Three setters that each want to write; together they must raise exactly one warning.
        warnings += WarningCapture::during([&] {
            c->setHeroSize(5);
            c->setHeroOpacity(4);
            c->setTrailMouse(true);
        });
        // The message holds the store's file name followed by the text for the row.
        QCOMPARE(warnings, QStringList{"Settings: " + store->fileName() + " " + warning});
        QCOMPARE(c->heroSize(), 5.0f);
        // The trail switch still sets the delay to 150 in memory, although nothing could be
        // written.
        QCOMPARE(c->posFollowDelay(), 150);
        QVERIFY(QFileInfo(store->fileName()).isDir());
    }

    // Each row starts from the first-start values, sets one property and checks whether that
    // counted as a change: signal, new value and written key, or nothing at all.
    void setters_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("key");

        // 10 plus 5e-7 of itself is a different float, but it lies inside the relative tolerance
        // that the fuzzy setters use.
        const float fuzzyTen = 10.0f + 10.0f * 5e-7f;
        QVERIFY(fuzzyTen != 10.0f);
        QTest::newRow("heroSize equal") << QByteArray("heroSize") << QVariant(3.0f)
                                        << QVariant(3.0f) << false << "heroSettings/0/size";
        // heroSize compares exactly, so 3 plus 5e-7 of itself counts as a change, where the same
        // step for opacity does not.
        QTest::newRow("heroSize exact, so a tiny change counts")
            << QByteArray("heroSize") << QVariant(3.0f) << QVariant(3.0f + 3.0f * 5e-7f) << true
            << "heroSettings/0/size";
        QTest::newRow("heroSize to 0") << QByteArray("heroSize") << QVariant(3.0f) << QVariant(0.0f)
                                       << true << "heroSettings/0/size";
        QTest::newRow("opacity fuzzily equal")
            << QByteArray("heroOpacity") << QVariant(10.0f) << QVariant(fuzzyTen) << false
            << "heroSettings/opacity";
        QTest::newRow("opacity changed") << QByteArray("heroOpacity") << QVariant(10.0f)
                                         << QVariant(9.5f) << true << "heroSettings/opacity";
        QTest::newRow("opacity to 0") << QByteArray("heroOpacity") << QVariant(10.0f)
                                      << QVariant(0.0f) << true << "heroSettings/opacity";
        // From 0, any non-zero value counts however small, since a relative tolerance leaves no
        // room around zero.
        QTest::newRow("opacity 0 to tiny") << QByteArray("heroOpacity") << QVariant(0.0f)
                                           << QVariant(1e-30f) << true << "heroSettings/opacity";
        QTest::newRow("opacity 0 to 0") << QByteArray("heroOpacity") << QVariant(0.0f)
                                        << QVariant(0.0f) << false << "heroSettings/opacity";
        QTest::newRow("acceleration fuzzily equal")
            << QByteArray("mouseAcceleration") << QVariant(1.0f) << QVariant(1.0f + 5e-7f) << false
            << "heroSettings/mouseAcceleration";
        QTest::newRow("stillness changed")
            << QByteArray("stillnessDistance") << QVariant(1.0f) << QVariant(1.5f) << true
            << "heroSettings/stillnessDistance";
        QTest::newRow("drag start to 0")
            << QByteArray("dragStartDistance") << QVariant(1.0f) << QVariant(0.0f) << true
            << "heroSettings/dragStartDistance";
        // movementThreshold and mouseDist are doubles: 1e-12 above 4.5 is ignored, while 1e-9
        // above counts as a change.
        QTest::newRow("threshold fuzzily equal (double)")
            << QByteArray("movementThreshold") << QVariant(4.5) << QVariant(4.5 + 1e-12) << false
            << "heroSettings/movementThreshold";
        QTest::newRow("threshold changed beyond float fuzz")
            << QByteArray("movementThreshold") << QVariant(4.5) << QVariant(4.5 + 1e-9) << true
            << "heroSettings/movementThreshold";
        QTest::newRow("pos offset x fuzzily equal")
            << QByteArray("heroPosOffsetX") << QVariant(10.0f) << QVariant(fuzzyTen) << false
            << "heroSettings/0/posOffsetX";
        QTest::newRow("pos offset y changed")
            << QByteArray("heroPosOffsetY") << QVariant(10.0f) << QVariant(-3.0f) << true
            << "heroSettings/0/posOffsetY";
        QTest::newRow("punch offset x to 0")
            << QByteArray("heroPunchOffsetX") << QVariant(10.0f) << QVariant(0.0f) << true
            << "heroSettings/0/punchOffsetX";
        QTest::newRow("punch offset y equal")
            << QByteArray("heroPunchOffsetY") << QVariant(-5.0f) << QVariant(-5.0f) << false
            << "heroSettings/0/punchOffsetY";
        QTest::newRow("follow delay equal")
            << QByteArray("posFollowDelay") << QVariant(35) << QVariant(35) << false
            << "heroSettings/posFollowDelay";
        QTest::newRow("bored interval changed")
            << QByteArray("boredInterval") << QVariant(10000) << QVariant(10001) << true
            << "heroSettings/boredInterval";
        QTest::newRow("full turn equal")
            << QByteArray("fullCursorTurn") << QVariant(false) << QVariant(false) << false
            << "heroSettings/fullCursorTurn";
        QTest::newRow("full turn changed")
            << QByteArray("fullCursorTurn") << QVariant(false) << QVariant(true) << true
            << "heroSettings/fullCursorTurn";
        // Mouse properties are not stored, so key is empty and the file must stay exactly as
        // marked.
        QTest::newRow("mouseX 0 to tiny")
            << QByteArray("mouseX") << QVariant(0.0f) << QVariant(1e-30f) << true << QString();
        QTest::newRow("mouseY 0 to 0")
            << QByteArray("mouseY") << QVariant(0.0f) << QVariant(0.0f) << false << QString();
        QTest::newRow("mouseDist 0 to tiny")
            << QByteArray("mouseDist") << QVariant(0.0) << QVariant(1e-300) << true << QString();

        // Every fuzzy setter leaves a value within Qt's relative tolerance alone.
        const struct
        {
            const char *property;
            float start;
            const char *key;
        } fuzzy[] = {
            {"stillnessDistance", 1.0f, "heroSettings/stillnessDistance"},
            {"dragStartDistance", 1.0f, "heroSettings/dragStartDistance"},
            {"heroPosOffsetY", 10.0f, "heroSettings/0/posOffsetY"},
            {"heroPunchOffsetX", 10.0f, "heroSettings/0/punchOffsetX"},
            {"heroPunchOffsetY", -5.0f, "heroSettings/0/punchOffsetY"},
            {"mouseX", 500.0f, nullptr},
            {"mouseY", 500.0f, nullptr},
        };
        for (const auto &f : fuzzy) {
            // 5e-7 of the start value (5e-6 for 10, -2.5e-6 for -5, 2.5e-4 for 500) moves the
            // float but stays within tolerance.
            const float near = f.start + f.start * 5e-7f;
            QVERIFY(near != f.start);
            QTest::addRow("%s fuzzily equal", f.property)
                << QByteArray(f.property) << QVariant(f.start) << QVariant(near) << false
                << (f.key ? QString::fromLatin1(f.key) : QString());
        }
        QTest::newRow("mouseDist fuzzily equal (double)")
            << QByteArray("mouseDist") << QVariant(4.5) << QVariant(4.5 + 1e-12) << false
            << QString();
    }
    void setters()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, start);
        QFETCH(QVariant, value);
        QFETCH(bool, changes);
        QFETCH(QString, key);

        // this->start() is needed because the QFETCHed QVariant named start hides the member
        // function.
        auto c = this->start();
        const QMetaProperty meta =
            c->metaObject()->property(c->metaObject()->indexOfProperty(property.constData()));
        QVERIFY(meta.isValid());
        // The start value is written through the same meta-property setter that the row then
        // tests.
        QVERIFY(meta.write(c.get(), start));
        QCOMPARE(meta.read(c.get()), start);

        // A marker in the file shows whether the setter wrote its key.
        flush();
        Values marked = store->read();
        // 12345 in the property's key shows whether the setter for the new value wrote anything.
        if (!key.isEmpty())
            marked.insert(key, "12345");
        store->write(marked);

        SignalRecorder recorder(c.get());
        QVERIFY(meta.write(c.get(), value));
        c.reset();
        const Values after = store->read();

        if (changes) {
            // A change raises exactly one entry, the property's own change signal. After
            // destruction the key holds the new value, converted to the property's type for
            // comparison.
            QCOMPARE(recorder.entries, QStringList{QString::fromLatin1(property + "Changed")});
            if (!key.isEmpty()) {
                QVariant stored(after.value(key));
                QVERIFY(stored.convert(value.metaType()));
                QCOMPARE(stored, value);
            }
        } else {
            // No change means no signal, and the marker still in place.
            QCOMPARE(recorder.entries, QStringList());
            QCOMPARE(after, marked);
        }
        // Unstored properties must leave the file untouched whether they changed or not.
        if (key.isEmpty())
            QCOMPARE(after, marked);
    }

    void perHeroDefaults_data()
    {
        QTest::addColumn<int>("hero");
        QTest::addColumn<float>("size");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPointF>("punch");
        // Each hero's default size, position offset and punch offset. Indices outside 0 to 18 get
        // size 5 and zero offsets.
        const struct
        {
            int hero;
            const char *name;
            float size;
            QPointF position, punch;
        } rows[] = {
            {0, "zorbulon", 3.0f, {10, 10}, {10, -5}},
            {1, "wraithEmerald", 2.0f, {10, 10}, {0, -5}},
            {2, "wraithPurple", 2.0f, {10, 10}, {0, -5}},
            {3, "cat", 7.0f, {0, 10}, {0, -2}},
            {4, "dog", 7.0f, {0, 10}, {2, 1}},
            {5, "knight", 10.0f, {2, -2}, {2, 0}},
            {6, "pirate", 4.0f, {2, -10}, {2, -10}},
            {7, "snowman", 2.0f, {0, -20}, {5, -8}},
            {8, "predator", 1.5f, {-2, -22}, {10, 0}},
            {9, "alien", 1.5f, {-10, 0}, {15, 0}},
            {10, "orc", 2.0f, {10, 10}, {10, -12}},
            {11, "pirate2", 2.0f, {10, 10}, {20, 5}},
            {12, "knight2", 4.0f, {90, 20}, {2, -2}},
            {13, "troll", 3.0f, {50, 20}, {5, -5}},
            {14, "troll2", 3.0f, {0, 0}, {15, -23}},
            {15, "candy", 3.0f, {-20, 0}, {0, 0}},
            {16, "bird", 7.0f, {0, 10}, {0, -3}},
            {17, "kunoichi", 5.0f, {40, 55}, {7, -2}},
            {18, "ninja", 5.0f, {0, 0}, {6, -2}},
            {-1, "outside: -1", 5.0f, {0, 0}, {0, 0}},
            {19, "outside: 19", 5.0f, {0, 0}, {0, 0}},
        };
        for (const auto &r : rows)
            QTest::addRow("%d %s", r.hero, r.name) << r.hero << r.size << r.position << r.punch;
    }
    void perHeroDefaults()
    {
        QFETCH(int, hero);
        QFETCH(float, size);
        QFETCH(QPointF, position);
        QFETCH(QPointF, punch);
        HeroController c(HeroController::Sampling::Manual);
        QCOMPARE(c.getDefaultSizeForHero(hero), size);
        // The first argument selects the offset kind: 1 gives the position offset and 2 the punch
        // offset, while 0 and 3 give (0,0) for every hero.
        QCOMPARE(c.getDefaultOffsetsForHero(1, hero), position);
        QCOMPARE(c.getDefaultOffsetsForHero(2, hero), punch);
        QCOMPARE(c.getDefaultOffsetsForHero(3, hero), QPointF(0, 0));
        QCOMPARE(c.getDefaultOffsetsForHero(0, hero), QPointF(0, 0));
    }
};

QTEST_MAIN(HeroSettingsTest)
#include "tst_herosettings.moc"
