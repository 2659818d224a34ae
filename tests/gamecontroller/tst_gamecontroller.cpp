/*
 * Unit tests for GameController, each run against a real settings file in a temporary folder of
 * its own. init creates a fresh SettingsStore before every test function, and cleanup destroys it
 * afterwards, so every controller starts on an empty file or on one the test has just written with
 * writeStore. A typical test builds a controller, drives its properties and slots, calls flush so
 * that pending writes reach the disk, then compares SettingsStore::read with the keys it expects.
 * Data-driven cases pair a _data function with the test of the same name and read each row through
 * QFETCH.
 */
#include "games/gamecontroller.h"
#include "herotestsupport.h"

#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Values = QMap<QString, QString>;

class GameControllerTest : public QObject
{
    Q_OBJECT

private:
    // Must exist before any GameController is built, because its constructor points
    // XDG_CONFIG_HOME and the QSettings user path at the temporary folder that the controller then
    // reads.
    std::unique_ptr<SettingsStore> store;

    // Lets the controller's settings handle write its pending changes to the file.
    static void flush() { QCoreApplication::processEvents(); }

    // Replaces the file by these "group/key" values, written as text.
    void writeStore(const Values &values)
    {
        // Splits each key at its first '/': for example "gameSettings/interval" with "0" becomes
        // the line "interval=0" under the group "gameSettings".
        QMap<QString, QStringList> groups;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            groups[it.key().section(QLatin1Char('/'), 0, 0)]
                << it.key().section(QLatin1Char('/'), 1) + QLatin1Char('=') + it.value();
        // The folder inside the temporary directory may not exist yet, and opening the file for
        // writing would fail without it.
        QDir().mkpath(QFileInfo(store->fileName()).path());
        QFile file(store->fileName());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QTextStream out(&file);
        // QMap iterates in sorted key order, so the groups come out alphabetically, each one a
        // "[name]" line followed by its key lines and a blank line.
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            out << '[' << it.key() << "]\n" << it.value().join(QLatin1Char('\n')) << "\n\n";
    }

private slots:
    // Qt Test calls init before every test function, and before every row of a data-driven one, so
    // no row sees another row's file.
    void init() { store = std::make_unique<SettingsStore>(); }
    // Deleting the store removes its temporary folder together with the file.
    void cleanup() { store.reset(); }

    void freshStoreDefaults()
    {
        {
            GameController c;
            QCOMPARE(c.playGames(), false);
            QCOMPARE(c.gameInterval(), 300000);
            QCOMPARE(c.gameLength(), 60000);
            QCOMPARE(c.meteorGameProb(), 1);
            QCOMPARE(c.cryptoGameProb(), 1);
            QCOMPARE(c.snakeGameProb(), 1);
            QCOMPARE(c.gameScore(), 0);
            // Flushed inside the scope so that any pending write would already be on disk when the
            // store is read below.
            flush();
        }
        // Defaults are not written back: a fresh store stays empty.
        QCOMPARE(store->read(), Values());
    }

    // Each property, its settings key (none for the score) and a value other than its default.
    void settersSignalAndStoreOnChangeOnly_data()
    {
        // The Q_PROPERTY name, its settings key, a new value, and the text that value should leave
        // in the file.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("playGames")
            << QByteArray("playGames") << "gameSettings/active" << QVariant(true) << "true";
        QTest::newRow("gameInterval") << QByteArray("gameInterval") << "gameSettings/interval"
                                      << QVariant(120000) << "120000";
        QTest::newRow("gameLength")
            << QByteArray("gameLength") << "gameSettings/gameLength" << QVariant(90000) << "90000";
        QTest::newRow("meteorGameProb")
            << QByteArray("meteorGameProb") << "gameProbability/meteor" << QVariant(5) << "5";
        QTest::newRow("cryptoGameProb")
            << QByteArray("cryptoGameProb") << "gameProbability/cryptonite" << QVariant(0) << "0";
        QTest::newRow("snakeGameProb")
            << QByteArray("snakeGameProb") << "gameProbability/snake" << QVariant(3) << "3";
        // An empty key and text mean that nothing may appear in the file, and a new controller
        // reads 0.
        QTest::newRow("gameScore (never stored)")
            << QByteArray("gameScore") << QString() << QVariant(7) << QString();
    }

    void settersSignalAndStoreOnChangeOnly()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, text);

        GameController c;
        // indexOfProperty returns -1 for an unknown name, and the resulting invalid property fails
        // the check below instead of crashing later.
        const QMetaProperty p = c.metaObject()->property(c.metaObject()->indexOfProperty(name));
        QVERIFY(p.isValid());
        // Spying on the property's own notify signal lets this one test cover every property.
        QSignalSpy changed(&c, p.notifySignal());

        // The current value again: no signal, nothing written.
        QVERIFY(p.write(&c, p.read(&c)));
        flush();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store->read(), Values());

        QVERIFY(p.write(&c, value));
        // The second write repeats the value, so only the first may emit a signal, which is why
        // exactly one is expected.
        QVERIFY(p.write(&c, value));
        flush();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(p.read(&c), value);
        // Either the single key with its text, or an empty file for the score.
        const Values written = key.isEmpty() ? Values() : Values{{key, text}};
        QCOMPARE(store->read(), written);

        // A new controller reads it back; the score always starts at 0.
        GameController again;
        // Built on the same store, so it loads whatever the first controller wrote.
        QCOMPARE(p.read(&again), key.isEmpty() ? QVariant(0) : value);
    }

    // The best of each game: higher wins, but for Avoid Cryptonite (counting touches) lower
    // wins, and only a full round counts there. Stored at once, without a turn of the loop.
    void bestScoreIsRecordedAndStored_data()
    {
        // Game 0 is cryptonite, 1 meteors and 2 snake, as the keys in the rows show; a before of
        // -1 means that no best is stored yet.
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("fullRound");
        QTest::addColumn<int>("best");
        QTest::addColumn<QString>("key");
        // With no stored best the controller reports -1, so 0 differs from it: recordScore returns
        // true and 0 is stored.
        QTest::newRow("meteors, first round") << 1 << -1 << 0 << true << 0 << "bestMeteorScore";
        QTest::newRow("meteors, higher") << 1 << 5 << 6 << true << 6 << "bestMeteorScore";
        QTest::newRow("meteors, equal") << 1 << 5 << 5 << true << 5 << "bestMeteorScore";
        QTest::newRow("meteors, stopped but higher")
            << 1 << 5 << 9 << false << 9 << "bestMeteorScore";
        // Snake keeps the higher score, so 4 leaves 5 in place and recordScore returns false.
        QTest::newRow("snake, lower") << 2 << 5 << 4 << true << 5 << "bestSnakeScore";
        QTest::newRow("cryptonite, lower") << 0 << 5 << 4 << true << 4 << "bestCryptoScore";
        QTest::newRow("cryptonite, higher") << 0 << 5 << 6 << true << 5 << "bestCryptoScore";
        QTest::newRow("cryptonite, stopped") << 0 << 5 << 1 << false << 5 << "bestCryptoScore";
        // A first full cryptonite round without a single touch is recorded as 0.
        QTest::newRow("cryptonite, first round, no touch")
            << 0 << -1 << 0 << true << 0 << "bestCryptoScore";
    }

    void bestScoreIsRecordedAndStored()
    {
        QFETCH(int, game);
        QFETCH(int, before);
        QFETCH(int, score);
        QFETCH(bool, fullRound);
        QFETCH(int, best);
        QFETCH(QString, key);
        // For before = -1 nothing is written, so the file stays empty.
        if (before >= 0)
            writeStore({{QStringLiteral("gameSettings/") + key, QString::number(before)}});
        GameController c;
        QCOMPARE(c.bestScore(game), before);
        // recordScore returns true exactly when the best changes: meteors 5 to 6 gives true, 5 and
        // 5 gives false.
        QCOMPARE(c.recordScore(game, score, fullRound), best != before);
        QCOMPARE(c.bestScore(game), best);
        // Each best is also a property named after its settings key, for example
        // "bestMeteorScore".
        QCOMPARE(c.property(key.toLatin1()).toInt(), best);
        // On disk already: a program ended right after the round keeps its best.
        const Values expected =
            best >= 0 ? Values{{QStringLiteral("gameSettings/") + key, QString::number(best)}}
                      : Values();
        // No flush comes before this read: the value must have been written without any pending
        // events being processed.
        QCOMPARE(store->read(), expected);
        GameController again;
        QCOMPARE(again.bestScore(game), best);
    }

    void scoreRisesWithEveryItemHit()
    {
        GameController c;
        QSignalSpy changed(&c, &GameController::gameScoreChanged);
        // Each call adds 1 to the score and emits gameScoreChanged once.
        c.gameItemOverlap();
        c.gameItemOverlap();
        QCOMPARE(c.gameScore(), 2);
        QCOMPARE(changed.count(), 2);
    }

    void heroOverlap_data()
    {
        QTest::addColumn<float>("heroSize");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<QRect>("item");
        QTest::addColumn<bool>("overlaps");
        // The box side is 24 x heroSize truncated: 24, 60 and 23 (23.76).
        QTest::newRow("size 1, item touching the right edge")
            << 1.0f << QPointF(0, 0) << QRect(24, 0, 50, 50) << true;
        // With the corner at (0, 0) and side 24, an item starting at x 24 counts as overlapping,
        // so shared edges overlap; one pixel further there is a gap.
        QTest::newRow("size 1, item one column further")
            << 1.0f << QPointF(0, 0) << QRect(25, 0, 50, 50) << false;
        QTest::newRow("size 1, item one row below")
            << 1.0f << QPointF(0, 0) << QRect(0, 25, 50, 50) << false;
        // 24 × 2.5 = 60, so an item whose corner is at (60, 60) touches the box's far corner.
        QTest::newRow("size 2.5, side 60") << 2.5f << QPointF(0, 0) << QRect(60, 60, 5, 5) << true;
        QTest::newRow("size 2.5, not 61") << 2.5f << QPointF(0, 0) << QRect(61, 0, 5, 5) << false;
        QTest::newRow("size 0.99, side 23") << 0.99f << QPointF(0, 0) << QRect(23, 0, 5, 5) << true;
        QTest::newRow("size 0.99, not 24") << 0.99f << QPointF(0, 0) << QRect(24, 0, 5, 5) << false;
        // The corner of the box is the cursor truncated: (100.9, 50.2) gives (100, 50).
        QTest::newRow("corner (100, 50): item ending at x 100")
            << 1.0f << QPointF(100.9, 50.2) << QRect(50, 50, 50, 50) << true;
        // The box spans x from 100 to 124, so an item starting at 125 misses it.
        QTest::newRow("corner (100, 50): item from x 125")
            << 1.0f << QPointF(100.9, 50.2) << QRect(125, 50, 50, 50) << false;
        // The box spans y from 50 to 74, so an item starting at 75 misses it.
        QTest::newRow("corner (100, 50): item from y 75")
            << 1.0f << QPointF(100.9, 50.2) << QRect(100, 75, 50, 50) << false;
        // Truncation goes toward zero: -0.5 becomes 0, not -1, so the box reaches 24 and touches
        // the item at (24, 24).
        QTest::newRow("corner (-0.5, -0.5) is (0, 0)")
            << 1.0f << QPointF(-0.5, -0.5) << QRect(24, 24, 10, 10) << true;
        QTest::newRow("item holds the whole box")
            << 1.0f << QPointF(50, 50) << QRect(0, 0, 200, 200) << true;
        // A side of 240 from (0, 0) contains the item that lies from 100 to 110.
        QTest::newRow("box holds the whole item")
            << 10.0f << QPointF(0, 0) << QRect(100, 100, 10, 10) << true;
        QTest::newRow("far apart") << 1.0f << QPointF(500, 500) << QRect(0, 0, 50, 50) << false;
    }

    void heroOverlap()
    {
        QFETCH(float, heroSize);
        QFETCH(QPointF, pos);
        QFETCH(QRect, item);
        QFETCH(bool, overlaps);
        GameController c;
        QCOMPARE(c.heroOverlap(pos, heroSize, item), overlaps);
    }

    void snakeBiteIsASecondVisit()
    {
        GameController c;
        QSignalSpy over(&c, &GameController::snakeGameOver);
        c.endSnakeGame(); // on an empty list it still signals
        QCOMPARE(over.count(), 1);

        // Judging by these calls, a bite is a position already visited at least twice; positions
        // are compared exactly, fractions included.
        c.addSnakePosition(QPointF(910, 540));
        c.addSnakePosition(QPointF(860, 35.5));
        QVERIFY(!c.checkSnakeBite(QPointF(910, 540)));
        QVERIFY(!c.checkSnakeBite(QPointF(10, 10)));
        c.addSnakePosition(QPointF(860, 35.5));
        QVERIFY(c.checkSnakeBite(QPointF(860, 35.5)));
        // (910, 540) was visited only once, so it is still not a bite.
        QVERIFY(!c.checkSnakeBite(QPointF(910, 540)));

        // The end forgets every cell.
        c.endSnakeGame();
        QCOMPARE(over.count(), 2);
        // After the end, a single visit is again no bite.
        c.addSnakePosition(QPointF(860, 35.5));
        QVERIFY(!c.checkSnakeBite(QPointF(860, 35.5)));
    }

    void stopChordRaisesStopGame()
    {
        GameController c;
        QSignalSpy stop(&c, &GameController::stopGame);
        // A single activation must raise stopGame exactly once.
        c.stopGameActivated();
        QCOMPARE(stop.count(), 1);
    }

    // Values a hand-edited or older file may hold, what each loads as, and the warning.
    void loadFloors_data()
    {
        // The file key, the text stored there, the property that loads it, the value it loads as,
        // and the start of the expected warning reason; an empty reason means that no warning is
        // allowed.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("warning");
        // Intervals below the floor of 1000 are raised to 1000.
        QTest::newRow("interval 0") << "gameSettings/interval"
                                    << "0" << QByteArray("gameInterval") << 1000 << "out of range";
        QTest::newRow("interval -5")
            << "gameSettings/interval"
            << "-5" << QByteArray("gameInterval") << 1000 << "out of range";
        QTest::newRow("interval 1000") << "gameSettings/interval"
                                       << "1000" << QByteArray("gameInterval") << 1000 << "";
        // Text that is not a number falls back to the default of 300000.
        QTest::newRow("interval not a number")
            << "gameSettings/interval"
            << "soon" << QByteArray("gameInterval") << 300000 << "not a number";
        // The length has the same floor of 1000: 999 is raised, while 1001 is kept.
        QTest::newRow("length 999") << "gameSettings/gameLength"
                                    << "999" << QByteArray("gameLength") << 1000 << "out of range";
        QTest::newRow("length 1001") << "gameSettings/gameLength"
                                     << "1001" << QByteArray("gameLength") << 1001 << "";
        // Probabilities have a floor of 0.
        QTest::newRow("meteor -3") << "gameProbability/meteor"
                                   << "-3" << QByteArray("meteorGameProb") << 0 << "out of range";
        QTest::newRow("cryptonite -1")
            << "gameProbability/cryptonite"
            << "-1" << QByteArray("cryptoGameProb") << 0 << "out of range";
        QTest::newRow("snake 0") << "gameProbability/snake"
                                 << "0" << QByteArray("snakeGameProb") << 0 << "";
        // "yes" is rejected and false is used; read through toInt, false is 0.
        QTest::newRow("active not a switch")
            << "gameSettings/active"
            << "yes" << QByteArray("playGames") << 0 << "not true or false";
        QTest::newRow("snake not a number")
            << "gameProbability/snake"
            << "many" << QByteArray("snakeGameProb") << 1 << "not a number";
    }

    void loadFloors()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QByteArray, name);
        QFETCH(int, loaded);
        QFETCH(QString, warning);
        // The file must hold the value before the controller is built, because the controller
        // loads its settings from it.
        writeStore({{key, stored}});
        if (warning.isEmpty()) {
            // The pattern "." matches any non-empty message, so any warning at all fails this row.
            // In the other branch the exact message is expected, for example: Settings:
            // "gameSettings/interval" holds "0" (out of range…); using 1000. For playGames the
            // used value is printed as true or false.
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        } else {
            // The warning names the key, the stored and the used value.
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral("^Settings: \"%1\" holds \"%2\" "
                                                  "\\(%3.*\\); using %4$")
                                       .arg(QRegularExpression::escape(key), stored, warning)
                                       .arg(name == "playGames"
                                                ? QString::fromLatin1(loaded ? "true" : "false")
                                                : QString::number(loaded))));
        }
        GameController c;
        // toInt turns a bool property into 0 or 1, so playGames fits the same int column.
        QCOMPARE(c.property(name).toInt(), loaded);
        // Lets a raised value be written back before the file is read.
        flush();
        // A raised value is stored, so the file holds a value that works; a value that is not a
        // number is left as it is for the user to see, and the default applies.
        const QString expected =
            warning.startsWith(QLatin1String("not ")) ? stored : QString::number(loaded);
        // For example, "interval -5" must leave "1000" in the file, "snake many" must keep "many",
        // and "snake 0" stays "0".
        QCOMPARE(store->read().value(key), expected);
    }
};

// QTEST_MAIN creates the application object whose event loop flush turns, then runs every private
// slot as a test.
QTEST_MAIN(GameControllerTest)
#include "tst_gamecontroller.moc"
