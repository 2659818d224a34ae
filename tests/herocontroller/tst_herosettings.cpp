#include "herocontroller.h"
#include "herotestsupport.h"

#include <QMetaProperty>
#include <QTest>

using Values = QMap<QString, QString>;

class HeroSettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsStore> store;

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
        QCOMPARE(store->read(), expected);

        // A second start reads back what the first one wrote.
        c = start();
        QCOMPARE(c->heroPunchOffsetY(), -5.0f);
        c.reset();
        QCOMPARE(store->read(), expected);
    }

    void storedValuesAreLoaded()
    {
        store->write({{"heroSettings/currentHero", "12"},
                      {"heroSettings/12/size", "6.5"},
                      {"heroSettings/12/posOffsetX", "-7"},
                      {"heroSettings/12/punchOffsetY", "0"},
                      {"heroSettings/opacity", "4"},
                      {"heroSettings/boredInterval", "2500"},
                      {"heroSettings/fullCursorTurn", "true"},
                      {"heroSettings/movementThreshold", "8.25"}});
        auto c = start();
        QCOMPARE(c->currentHero(), 12);
        QCOMPARE(c->heroSize(), 6.5f);
        QCOMPARE(c->heroPosOffsetX(), -7.0f);
        QCOMPARE(c->heroPosOffsetY(), 20.0f); // knight2's default
        QCOMPARE(c->heroPunchOffsetX(), 2.0f);
        QCOMPARE(c->heroPunchOffsetY(), 0.0f);
        QCOMPARE(c->heroOpacity(), 4.0f);
        QCOMPARE(c->boredInterval(), 2500);
        QCOMPARE(c->fullCursorTurn(), true);
        QCOMPARE(c->movementThreshold(), 8.25);
        QCOMPARE(c->posFollowDelay(), 35);
    }

    void storedTrailReplacesFollowDelay()
    {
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
        c->setTrailMouse(true);
        QCOMPARE(recorder.take(), QStringList({"trailMouseChanged", "posFollowDelayChanged"}));
        QCOMPARE(c->posFollowDelay(), 150);
        c->setTrailMouse(true);
        QCOMPARE(recorder.take(), QStringList());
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
        c->setPosFollowDelay(150);
        flush();
        Values v = store->read();
        v.insert("heroSettings/posFollowDelay", "77");
        store->write(v);
        SignalRecorder recorder(c.get());
        c->setTrailMouse(true);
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

        QTest::newRow("hero 5 after hero 0")
            << 5 << QStringList{"currentHeroChanged",      "heroPosOffsetXChanged",
                                "heroPosOffsetYChanged",   "heroPunchOffsetXChanged",
                                "heroPunchOffsetYChanged", "heroSizeChanged"}
            << Values{{"heroSettings/currentHero", "5"},    {"heroSettings/5/size", "10"},
                      {"heroSettings/5/posOffsetX", "2"},   {"heroSettings/5/posOffsetY", "-2"},
                      {"heroSettings/5/punchOffsetX", "2"}, {"heroSettings/5/punchOffsetY", "0"}}
            << QList<float>{10, 2, -2, 2, 0};
        QTest::newRow("hero 10 after hero 0 writes only what differs")
            << 10 << QStringList{"currentHeroChanged", "heroPunchOffsetYChanged", "heroSizeChanged"}
            << Values{{"heroSettings/currentHero", "10"},
                      {"heroSettings/10/size", "2"},
                      {"heroSettings/10/punchOffsetY", "-12"}}
            << QList<float>{2, 10, 10, 10, -12};
        QTest::newRow("hero outside the roster")
            << 19 << QStringList{"currentHeroChanged",      "heroPosOffsetXChanged",
                                 "heroPosOffsetYChanged",   "heroPunchOffsetXChanged",
                                 "heroPunchOffsetYChanged", "heroSizeChanged"}
            << Values{{"heroSettings/currentHero", "19"},    {"heroSettings/19/size", "5"},
                      {"heroSettings/19/posOffsetX", "0"},   {"heroSettings/19/posOffsetY", "0"},
                      {"heroSettings/19/punchOffsetX", "0"}, {"heroSettings/19/punchOffsetY", "0"}}
            << QList<float>{5, 0, 0, 0, 0};
    }
    void heroSelection()
    {
        QFETCH(int, hero);
        QFETCH(QStringList, signalList);
        QFETCH(Values, written);
        QFETCH(QList<float>, values);

        auto c = start();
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

        Values expected = before;
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(store->read(), expected);

        // The next start finds the same hero with the same values, stored or default.
        c = start();
        QCOMPARE(c->currentHero(), hero);
        const QList<float> reloaded{c->heroSize(), c->heroPosOffsetX(), c->heroPosOffsetY(),
                                    c->heroPunchOffsetX(), c->heroPunchOffsetY()};
        QCOMPARE(reloaded, values);
    }

    void heroKeepsItsOwnValues()
    {
        auto c = start();
        c->setHeroSize(4.5f);
        c->setHeroPosOffsetX(33);
        c->setCurrentHero(3);
        QCOMPARE(c->heroSize(), 7.0f);
        c->setHeroPunchOffsetX(-4);
        c->setCurrentHero(0);
        QCOMPARE(c->heroSize(), 4.5f);
        QCOMPARE(c->heroPosOffsetX(), 33.0f);
        QCOMPARE(c->heroPunchOffsetX(), 10.0f);
        c->setCurrentHero(3);
        QCOMPARE(c->heroPunchOffsetX(), -4.0f);
        QCOMPARE(c->heroPosOffsetX(), 0.0f);
    }

    void reselectingCurrentHeroDoesNothing()
    {
        store->write({{"heroSettings/currentHero", "4"}});
        auto c = start();
        flush();
        Values marked = store->read();
        marked.insert("heroSettings/currentHero", "44");
        store->write(marked);
        SignalRecorder recorder(c.get());
        c->setCurrentHero(4);
        QCOMPARE(recorder.entries, QStringList());
        c.reset();
        QCOMPARE(store->read(), marked);
    }

    void textAsSizeLoadsAsZero_data()
    {
        QTest::addColumn<bool>("selectLater");
        QTest::addColumn<QString>("stored");

        // Selected at start the member already holds 0, so the text stays; selected later the
        // member held 7, so 0 is written back.
        QTest::newRow("hero 3 current at start") << false << "abc";
        QTest::newRow("hero 3 selected later") << true << "0";
    }
    void textAsSizeLoadsAsZero()
    {
        QFETCH(bool, selectLater);
        QFETCH(QString, stored);

        store->write({{"heroSettings/currentHero", selectLater ? "0" : "3"},
                      {"heroSettings/3/size", "abc"}});
        auto c = start();
        if (selectLater) {
            c->setHeroSize(7);
            c->setCurrentHero(3);
        }
        QCOMPARE(c->currentHero(), 3);
        QCOMPARE(c->heroSize(), 0.0f);
        c.reset();
        QCOMPARE(store->read().value("heroSettings/3/size"), stored);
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

        const float fuzzyTen = 10.0f + 10.0f * 5e-7f;
        QVERIFY(fuzzyTen != 10.0f);
        QTest::newRow("heroSize equal") << QByteArray("heroSize") << QVariant(3.0f)
                                        << QVariant(3.0f) << false << "heroSettings/0/size";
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
        QTest::newRow("mouseX 0 to tiny")
            << QByteArray("mouseX") << QVariant(0.0f) << QVariant(1e-30f) << true << QString();
        QTest::newRow("mouseY 0 to 0")
            << QByteArray("mouseY") << QVariant(0.0f) << QVariant(0.0f) << false << QString();
        QTest::newRow("mouseDist 0 to tiny")
            << QByteArray("mouseDist") << QVariant(0.0) << QVariant(1e-300) << true << QString();
    }
    void setters()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, start);
        QFETCH(QVariant, value);
        QFETCH(bool, changes);
        QFETCH(QString, key);

        auto c = this->start();
        const QMetaProperty meta =
            c->metaObject()->property(c->metaObject()->indexOfProperty(property.constData()));
        QVERIFY(meta.isValid());
        QVERIFY(meta.write(c.get(), start));
        QCOMPARE(meta.read(c.get()), start);

        // A marker in the file shows whether the setter wrote its key.
        flush();
        Values marked = store->read();
        if (!key.isEmpty())
            marked.insert(key, "12345");
        store->write(marked);

        SignalRecorder recorder(c.get());
        QVERIFY(meta.write(c.get(), value));
        c.reset();
        const Values after = store->read();

        if (changes) {
            QCOMPARE(recorder.entries, QStringList{QString::fromLatin1(property + "Changed")});
            if (!key.isEmpty()) {
                QVariant stored(after.value(key));
                QVERIFY(stored.convert(value.metaType()));
                QCOMPARE(stored, value);
            }
        } else {
            QCOMPARE(recorder.entries, QStringList());
            QCOMPARE(after, marked);
        }
        if (key.isEmpty())
            QCOMPARE(after, marked);
    }

    void defaultsOutsideTheRoster()
    {
        HeroController c(HeroController::Sampling::Manual);
        QCOMPARE(c.getDefaultSizeForHero(17), 5.0f);
        QCOMPARE(c.getDefaultOffsetsForHero(1, 17), QPointF(40, 55));
        QCOMPARE(c.getDefaultOffsetsForHero(2, 8), QPointF(10, 0));
        QCOMPARE(c.getDefaultSizeForHero(-1), 5.0f);
        QCOMPARE(c.getDefaultSizeForHero(19), 5.0f);
        QCOMPARE(c.getDefaultOffsetsForHero(1, 19), QPointF(0, 0));
        QCOMPARE(c.getDefaultOffsetsForHero(3, 0), QPointF(0, 0));
    }
};

QTEST_MAIN(HeroSettingsTest)
#include "tst_herosettings.moc"
