/*
 * Drives a HeroController through a fake cursor and checks the signals it raises for each cursor
 * sample. Most tests use manual sampling. A test writes position and button state into the fake
 * cursor and calls updateMousePos once per sample. A SignalRecorder attached to the controller
 * lists what was raised, and feed() trims that list to the last sample. The rows pin down four-way
 * directions, full-turn headings, clicks versus drags and the order of signals within one sample.
 * The last two tests build a timed controller with a cursor that counts its reads and keeps the
 * controller's wake-up callback, to check how sampling rests and wakes.
 */
#include "hero/herocontroller.h"
#include "herotestsupport.h"

#include <QCursor>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

// One cursor reading: where the cursor is and which buttons are held. A row written as {p} has
// both buttons up.
struct Sample
{
    QPointF pos;
    bool left = false;
    bool right = false;
};

// Name filters passed to recorder.only(). The comparisons show that the kept entries still carry
// their arguments, so "move(4,0)" passes the "move" filter.
const QStringList motionSignals = {QStringLiteral("move"), QStringLiteral("strafe")};
const QStringList buttonSignals = {QStringLiteral("leftMouseClicked"),
                                   QStringLiteral("leftMouseDragged"),
                                   QStringLiteral("rightMouseClicked")};

// A point at `distance` from `from` with the given heading in degrees, measured the way the
// controller measures it.
QPointF towards(QPointF from, double degrees, double distance = 1000)
{
    // The angle convention the rows expect: 0 degrees points along +x, and because screen y grows
    // downwards, 90 degrees points down, so towards(o, 90) lies below o.
    const double radians = degrees * 3.14159265359 / 180.0;
    return from + QPointF(distance * std::cos(radians), distance * std::sin(radians));
}

// Counts the samples taken and holds the controller's wish to be woken.
struct WakingCursor : FakeCursor
{
    // Incremented on each position() read, so the timed tests can count how often the controller
    // sampled during a wait.
    int samples = 0;
    // Empty until the controller asks to be woken; the timed tests wait for it to be set as the
    // sign that the controller has gone to rest.
    std::function<void()> wake;

    QPointF position() override
    {
        ++samples;
        return pos;
    }
    // Replaces rather than appends, so a later call with an empty function clears the wish; the
    // timed tests check that emptiness.
    void wakeOnActivity(std::function<void()> w) override { wake = std::move(w); }
};

} // namespace

// Registers Sample with the meta-type system, so QList<Sample> can be a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(Sample)

class HeroMotionTest : public QObject
{
    Q_OBJECT

private:
    // Created before the controller and destroyed after it, because the controller reads its
    // settings at construction and has written them by the time it is destroyed.
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<HeroController> controller;
    // Held by value and handed to the controller by address in init(). Whatever a test writes to
    // cursor.pos and the buttons is therefore what the next updateMousePos reads.
    FakeCursor cursor;

    // Runs one updateMousePos per sample and returns only the last sample's signals, because the
    // recorder is cleared before each sample. recorder.entries is left holding that same last
    // sample, which callers then filter with only().
    QStringList feed(const QList<Sample> &samples, SignalRecorder &recorder)
    {
        QStringList last;
        for (const Sample &s : samples) {
            recorder.entries.clear();
            cursor.pos = s.pos;
            cursor.left = s.left;
            cursor.right = s.right;
            controller->updateMousePos();
            last = recorder.entries;
        }
        return last;
    }

private slots:
    void init()
    {
        store = std::make_unique<SettingsStore>();
        // Manual sampling: the cursor is read only inside updateMousePos, so each test decides
        // exactly when a sample happens.
        controller = std::make_unique<HeroController>(HeroController::Sampling::Manual);
        // Clears the position and buttons left by the previous test function before the controller
        // is pointed at the cursor.
        cursor = FakeCursor();
        controller->setCursorSource(&cursor);
    }
    void cleanup()
    {
        // Controller first, so anything it writes on destruction still finds the store.
        controller.reset();
        store.reset();
    }

    // Each row feeds the points in order; the motion signals of the last sample are compared.
    void motion_data()
    {
        QTest::addColumn<bool>("fullTurn");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QStringList>("expected");
        // In every row, mouseDist equals the square of the x change alone. For example, (-2,-3)
        // gives 4, (0,-3) gives 0, and the first sample (500,300) against the origin gives 500² =
        // 250000.
        QTest::addColumn<double>("mouseDist");

        // Four-way rows: an axis counts only when its change exceeds 2 px. move(1..4,0) means up,
        // down, left and right, and strafe(1..4) means up-left, down-left, up-right and
        // down-right. The first sample is measured against (0,0), so (500,300) is down-right.
        const QPointF o(100, 100);
        QTest::newRow("4way first sample against origin")
            << false << QList<QPointF>{{500, 300}} << QStringList{"strafe(4)"} << 250000.0;
        QTest::newRow("4way (3,2) is right")
            << false << QList<QPointF>{o, o + QPointF(3, 2)} << QStringList{"move(4,0)"} << 9.0;
        QTest::newRow("4way (3,3) is down-right")
            << false << QList<QPointF>{o, o + QPointF(3, 3)} << QStringList{"strafe(4)"} << 9.0;
        QTest::newRow("4way (2,2) is nothing")
            << false << QList<QPointF>{o, o + QPointF(2, 2)} << QStringList{} << 4.0;
        QTest::newRow("4way (-2,-2) is nothing")
            << false << QList<QPointF>{o, o + QPointF(-2, -2)} << QStringList{} << 4.0;
        // Only dy = -3 exceeds 2 px here, so this is a plain up move rather than a strafe.
        QTest::newRow("4way (-2,-3) is up")
            << false << QList<QPointF>{o, o + QPointF(-2, -3)} << QStringList{"move(1,0)"} << 4.0;
        QTest::newRow("4way (-3,-3) is up-left")
            << false << QList<QPointF>{o, o + QPointF(-3, -3)} << QStringList{"strafe(1)"} << 9.0;
        QTest::newRow("4way (-3,3) is down-left")
            << false << QList<QPointF>{o, o + QPointF(-3, 3)} << QStringList{"strafe(2)"} << 9.0;
        QTest::newRow("4way (3,-3) is up-right")
            << false << QList<QPointF>{o, o + QPointF(3, -3)} << QStringList{"strafe(3)"} << 9.0;
        QTest::newRow("4way (0,-3) is up, dist 0")
            << false << QList<QPointF>{o, o + QPointF(0, -3)} << QStringList{"move(1,0)"} << 0.0;
        QTest::newRow("4way (-2,3) is down")
            << false << QList<QPointF>{o, o + QPointF(-2, 3)} << QStringList{"move(2,0)"} << 4.0;
        QTest::newRow("4way (-10,1) is left")
            << false << QList<QPointF>{o, o + QPointF(-10, 1)} << QStringList{"move(3,0)"} << 100.0;
        // The bound is strict and works on fractions: 2.5 counts where 2 does not.
        QTest::newRow("4way (2.5,0) counts beyond 2 px")
            << false << QList<QPointF>{o, o + QPointF(2.5, 0)} << QStringList{"move(4,0)"} << 6.25;

        // Full-turn rows raise move(-1, degrees) with the heading of the change. atan2(300, 500)
        // is about 30.96 degrees and is raised as 30.
        QTest::newRow("full first sample against origin")
            << true << QList<QPointF>{{500, 300}} << QStringList{"move(-1,30)"} << 250000.0;
        // -30.96 becomes -30, not -31: the fraction is dropped towards zero rather than floored.
        QTest::newRow("full heading up truncates towards zero")
            << true << QList<QPointF>{{500, -300}} << QStringList{"move(-1,-30)"} << 250000.0;
        QTest::newRow("full heading left")
            << true << QList<QPointF>{o, o + QPointF(-5, 0)} << QStringList{"move(-1,180)"} << 25.0;
        QTest::newRow("full 1 px down is 90 degrees")
            << true << QList<QPointF>{o, o + QPointF(0, 1)} << QStringList{"move(-1,90)"} << 0.0;
        // The first sample sets heading 0 against the origin, and the second lies exactly 3
        // degrees away. A difference of exactly 3 raises nothing, while 3.1 in the row below
        // raises move(-1,3).
        QTest::newRow("full headings exactly 3 degrees apart")
            << true << QList<QPointF>{{1000, 0}, towards({1000, 0}, 3.0)} << QStringList{}
            << std::pow(1000 * std::cos(3.0 * 3.14159265359 / 180.0), 2);
        QTest::newRow("full headings minus 3 degrees apart")
            << true << QList<QPointF>{{1000, 0}, towards({1000, 0}, -3.0)} << QStringList{}
            << std::pow(1000 * std::cos(3.0 * 3.14159265359 / 180.0), 2);
        QTest::newRow("full headings 3.1 degrees apart")
            << true << QList<QPointF>{{1000, 0}, towards({1000, 0}, 3.1)}
            << QStringList{"move(-1,3)"}
            << std::pow(1000 * std::cos(3.1 * 3.14159265359 / 180.0), 2);
        // o against the origin is 45 degrees; the following sample with no change sets heading 0
        // and raises it.
        QTest::newRow("full first still sample after movement is heading 0")
            << true << QList<QPointF>{o, o} << QStringList{"move(-1,0)"} << 0.0;
        // After the still sample the stored heading is 0, so a move at 2.5 degrees stays inside
        // the 3-degree band and raises nothing.
        QTest::newRow("full still sample leaves heading 0 behind")
            << true << QList<QPointF>{o, o, towards(o, 2.5)} << QStringList{}
            << std::pow(1000 * std::cos(2.5 * 3.14159265359 / 180.0), 2);
    }
    // Each point becomes a sample with both buttons up. Besides the motion signals, the last
    // sample must start with mouseMoved and leave mouseX, mouseY and mouseDist at the expected
    // values.
    void motion()
    {
        QFETCH(bool, fullTurn);
        QFETCH(QList<QPointF>, path);
        QFETCH(QStringList, expected);
        QFETCH(double, mouseDist);

        controller->setFullCursorTurn(fullTurn);
        SignalRecorder recorder(controller.get());
        QList<Sample> samples;
        for (const QPointF &p : path)
            samples << Sample{p};
        const QStringList last = feed(samples, recorder);

        QCOMPARE(recorder.only(motionSignals), expected);
        // value(0) gives an empty string when the last sample raised nothing, so this also checks
        // that the sample raised something.
        QVERIFY(last.value(0).startsWith(QStringLiteral("mouseMoved(")));
        QCOMPARE(controller->mouseX(), float(path.last().x()));
        QCOMPARE(controller->mouseY(), float(path.last().y()));
        // Uses an absolute tolerance because the trigonometric rows produce distances such as
        // (1000·cos 3°)², which are not exact.
        QVERIFY2(qAbs(controller->mouseDist() - mouseDist) < 1e-6,
                 qPrintable(QString::number(controller->mouseDist())));
    }

    // The mode is read at every sample; four-way samples leave the heading alone.
    void modeSwitchTakesEffectAtNextSample()
    {
        SignalRecorder recorder(controller.get());
        const QPointF o(100, 100);
        controller->setFullCursorTurn(true);
        // From the origin to (100,100) is a heading of 45 degrees.
        feed({{o}}, recorder); // heading 45
        controller->setFullCursorTurn(false);
        // In four-way mode this is a plain down move. Had it replaced the stored heading with 90,
        // the 44.5-degree sample below would differ by 45.5 and raise a move.
        feed({{o + QPointF(0, 10)}}, recorder);
        QCOMPARE(recorder.only(motionSignals), QStringList{"move(2,0)"});
        controller->setFullCursorTurn(true);
        // Still heading 45 from the last full-turn sample, so 44.5 raises nothing.
        feed({{towards(o + QPointF(0, 10), 44.5)}}, recorder);
        QCOMPARE(recorder.only(motionSignals), QStringList{});
    }

    // Each sample lists its own expected button signals. A press raises leftMouseClicked while the
    // cursor stays put, and leftMouseDragged once the cursor has moved 1 px with the button held.
    // The drag then holds through still samples until release, and the next press is a click
    // again. The right button raises rightMouseClicked at every held sample, after any left
    // signal.
    void buttons_data()
    {
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<QList<QStringList>>("expected");

        const QPointF a(10, 10), b(11, 10), c(11, 11);
        QTest::newRow("click, drag on 1 px, hold still, release")
            << QList<Sample>{{a},       {a, true}, {a, true}, {b, true},
                             {b, true}, {c, true}, {c},       {c, true}}
            << QList<QStringList>{{},
                                  {"leftMouseClicked"},
                                  {"leftMouseClicked"},
                                  {"leftMouseDragged"},
                                  {"leftMouseDragged"},
                                  {"leftMouseDragged"},
                                  {},
                                  {"leftMouseClicked"}};
        QTest::newRow("1 px down while held starts the drag")
            << QList<Sample>{{a}, {a, true}, {a + QPointF(0, 1), true}, {a + QPointF(0, 1), true}}
            << QList<QStringList>{
                   {}, {"leftMouseClicked"}, {"leftMouseDragged"}, {"leftMouseDragged"}};
        QTest::newRow("press while moving drags at once")
            << QList<Sample>{{a}, {b, true}, {b, true}, {b}}
            << QList<QStringList>{{}, {"leftMouseDragged"}, {"leftMouseDragged"}, {}};
        QTest::newRow("right button every sample, after left")
            << QList<Sample>{{a}, {a, false, true}, {b, false, true}, {b, true, true}, {b}}
            << QList<QStringList>{{},
                                  {"rightMouseClicked"},
                                  {"rightMouseClicked"},
                                  {"leftMouseClicked", "rightMouseClicked"},
                                  {}};
    }
    void buttons()
    {
        QFETCH(QList<Sample>, samples);
        QFETCH(QList<QStringList>, expected);
        // Catches a row whose two lists differ in length, which would otherwise index past the end
        // of expected.
        QCOMPARE(samples.size(), expected.size());

        SignalRecorder recorder(controller.get());
        for (int i = 0; i < samples.size(); ++i) {
            // One sample per feed, so each comparison sees exactly that sample's signals.
            feed({samples.at(i)}, recorder);
            QCOMPARE(recorder.only(buttonSignals), expected.at(i));
        }
    }

    // Every signal of one sample, change signals included, in the order the scene relies on.
    void orderWithinOneSample_data()
    {
        QTest::addColumn<bool>("fullTurn");
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<QStringList>("expected");

        // (110,90) against (100,100) is dx 10 and dy -10. Both exceed 2 px, and the direction is
        // up-right, hence strafe(3). The press arrives with a moved cursor, so it is a drag at
        // once.
        QTest::newRow("4way move with both buttons")
            << false << QList<Sample>{{{100, 100}}, {{110, 90}, true, true}}
            << QStringList{"mouseMoved(110,90)", "mouseXChanged", "mouseYChanged",
                           "mouseDistChanged",   "strafe(3)",     "leftMouseDragged",
                           "rightMouseClicked"};
        // y does not change, so mouseYChanged is absent while the other signals keep their places.
        QTest::newRow("4way horizontal move, y unchanged")
            << false << QList<Sample>{{{100, 100}}, {{97, 100}, true}}
            << QStringList{"mouseMoved(97,100)", "mouseXChanged", "mouseDistChanged", "move(3,0)",
                           "leftMouseDragged"};
        // The distance falls from 10000 (the first sample's 100²) to 0, so mouseDistChanged is
        // raised even though nothing moved. With no motion signal, the buttons follow it directly.
        QTest::newRow("4way still after movement, both buttons")
            << false << QList<Sample>{{{100, 100}}, {{100, 100}, true, true}}
            << QStringList{"mouseMoved(100,100)", "mouseDistChanged", "leftMouseClicked",
                           "rightMouseClicked"};
        // (90,110) against (100,100) is dx -10 and dy 10, whose heading is 135 degrees.
        QTest::newRow("full turn with both buttons")
            << true << QList<Sample>{{{100, 100}}, {{90, 110}, true, true}}
            << QStringList{"mouseMoved(90,110)", "mouseXChanged", "mouseYChanged",
                           "mouseDistChanged",   "move(-1,135)",  "leftMouseDragged",
                           "rightMouseClicked"};
    }
    void orderWithinOneSample()
    {
        QFETCH(bool, fullTurn);
        QFETCH(QList<Sample>, samples);
        QFETCH(QStringList, expected);

        controller->setFullCursorTurn(fullTurn);
        SignalRecorder recorder(controller.get());
        // feed returns the last sample's full entry list, so every signal is compared in order,
        // not a filtered subset.
        QCOMPARE(feed(samples, recorder), expected);
    }

    void platformEntries_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QStringList>("expected");

        // An argument of -1 marks an entry called with no argument. The click 3 and drag 2 rows
        // show that other argument values raise nothing.
        QTest::newRow("eventTapError")
            << QByteArray("eventTapError") << -1 << QStringList{"permissionsError"};
        QTest::newRow("turnPointerOnOff")
            << QByteArray("turnPointerOnOff") << -1 << QStringList{"pointerOnOff"};
        QTest::newRow("click 1") << QByteArray("clickDetected") << 1
                                 << QStringList{"leftMouseClicked"};
        QTest::newRow("click 2") << QByteArray("clickDetected") << 2
                                 << QStringList{"rightMouseClicked"};
        QTest::newRow("click 3") << QByteArray("clickDetected") << 3 << QStringList{};
        QTest::newRow("drag 1") << QByteArray("dragDetected") << 1
                                << QStringList{"leftMouseDragged"};
        QTest::newRow("drag 2") << QByteArray("dragDetected") << 2 << QStringList{};
        QTest::newRow("key 3") << QByteArray("keyInput") << 3 << QStringList{"keyInputDetected(3)"};
    }
    // Called queued by name, as the input layer calls them from its event handling.
    void platformEntries()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, argument);
        QFETCH(QStringList, expected);

        SignalRecorder recorder(controller.get());
        // Queued, so the call only lands when the event loop runs. invokeMethod returns false if
        // no invokable of that name and argument type exists, which the QVERIFY below catches.
        const bool invoked =
            argument < 0 ? QMetaObject::invokeMethod(controller.get(), entry.constData(),
                                                     Qt::QueuedConnection)
                         : QMetaObject::invokeMethod(controller.get(), entry.constData(),
                                                     Qt::QueuedConnection, Q_ARG(int, argument));
        QVERIFY(invoked);
        // Still empty because the queued call has not run yet.
        QVERIFY(recorder.entries.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(recorder.entries, expected);
    }

    // A compositor's shortcuts reach the same signals as the keys do; while the user records a
    // new chord they raise nothing.
    void compositorShortcuts_data()
    {
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<bool>("capturing");
        QTest::addColumn<QStringList>("expected");
        using S = KeySink::Shortcut;
        // The arrow shortcuts map to the codes 1 to 4 in the order left, right, down, up; these
        // are the same numbers keyInputDetected carries.
        QTest::newRow("pointerOnOff")
            << int(S::PointerOnOff) << false << QStringList{"pointerOnOff"};
        QTest::newRow("stopGame") << int(S::StopGame) << false << QStringList{"stopGame"};
        QTest::newRow("left") << int(S::Left) << false << QStringList{"keyInputDetected(1)"};
        QTest::newRow("right") << int(S::Right) << false << QStringList{"keyInputDetected(2)"};
        QTest::newRow("down") << int(S::Down) << false << QStringList{"keyInputDetected(3)"};
        QTest::newRow("up") << int(S::Up) << false << QStringList{"keyInputDetected(4)"};
        QTest::newRow("pointerOnOff while capturing")
            << int(S::PointerOnOff) << true << QStringList{};
    }
    void compositorShortcuts()
    {
        QFETCH(int, shortcut);
        QFETCH(bool, capturing);
        QFETCH(QStringList, expected);

        // Set before the recorder is attached, so no signal raised by the setter itself enters the
        // comparison.
        controller->setCapturingChord(capturing);
        SignalRecorder recorder(controller.get());
        // The shortcut entry is reached through the KeySink base, the type the caller of
        // shortcut() holds.
        static_cast<KeySink *>(controller.get())->shortcut(KeySink::Shortcut(shortcut));
        QCOMPARE(recorder.entries, expected);
    }

    void traceIsOffByDefaultAndCarriesBothPositions()
    {
        // Static because the handler lambda captures nothing, which lets it convert to the plain
        // function pointer that qInstallMessageHandler takes. It is cleared so a rerun starts
        // empty.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &msg) {
                messages << QString::fromLatin1(context.category) + QLatin1Char(' ') + msg;
            });
        cursor.pos = QPointF(500, 300);
        controller->updateMousePos();
        // Under the default filter rules the trace category's debug output is off, so the first
        // sample logs nothing.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

        QLoggingCategory::setFilterRules(QStringLiteral("zorbulon.hero.trace.debug=true"));
        cursor.pos = QPointF(501, 302);
        controller->updateMousePos();
        // The filter rules and the handler are restored before the comparison, so a failure does
        // not leave tracing on or the capture installed for later tests.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);

        // One line for the sample, holding both the previous position (500,300) from the first
        // sample and the new one.
        QCOMPARE(messages, QStringList{"zorbulon.hero.trace Prevpos:  QPointF(500,300)     pos:  "
                                       "QPointF(501,302)"});
    }

    void setHeroPosReadsTheCursor()
    {
        // Moves the real pointer through QCursor; setHeroPos does not go through the fake cursor
        // source.
        QCursor::setPos(40, 50);
        QCOMPARE(controller->setHeroPos(), QPointF(40, 50));
        QCursor::setPos(700, 20);
        QCOMPARE(controller->setHeroPos(), QPointF(700, 20));
    }

    // A sample that changes nothing raises nothing; everything else is raised as ever. Each row
    // lists every signal of every sample.
    void stillSamples_data()
    {
        QTest::addColumn<bool>("fullTurn");
        // quiet is passed to setQuietWhenStill. With it on, a sample that changes nothing and
        // holds no button raises nothing, not even mouseMoved.
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<QList<QStringList>>("expected");

        const QPointF o(100, 100), right(110, 100), down(100, 110);
        // The second sample at (110,100) is 10 px right of the first, so its distance is 100. The
        // next still sample drops the distance to 0, which still counts as a change, and only the
        // fourth sample raises nothing.
        QTest::newRow("4way: distance drops once, then silence")
            << false << true << QList<Sample>{{o}, {right}, {right}, {right}}
            << QList<QStringList>{
                   {"mouseMoved(100,100)", "mouseXChanged", "mouseYChanged", "mouseDistChanged",
                    "strafe(4)"},
                   {"mouseMoved(110,100)", "mouseXChanged", "mouseDistChanged", "move(4,0)"},
                   {"mouseMoved(110,100)", "mouseDistChanged"},
                   {}};
        // With quiet off, the third sample still raises mouseMoved although every value is
        // unchanged.
        QTest::newRow("4way, quiet off: every still sample raises mouseMoved")
            << false << false << QList<Sample>{{o}, {o}, {o}}
            << QList<QStringList>{{"mouseMoved(100,100)", "mouseXChanged", "mouseYChanged",
                                   "mouseDistChanged", "strafe(4)"},
                                  {"mouseMoved(100,100)", "mouseDistChanged"},
                                  {"mouseMoved(100,100)"}};
        // The still sample at (100,110) turns the heading from 90 to 0 and so raises move(-1,0).
        // The distance was already 0 because x did not change, so mouseDistChanged is absent.
        QTest::newRow("full turn: a still sample after heading down turns to 0")
            << true << true << QList<Sample>{{o}, {down}, {down}, {down}}
            << QList<QStringList>{
                   {"mouseMoved(100,100)", "mouseXChanged", "mouseYChanged", "mouseDistChanged",
                    "move(-1,45)"},
                   {"mouseMoved(100,110)", "mouseYChanged", "mouseDistChanged", "move(-1,90)"},
                   {"mouseMoved(100,110)", "move(-1,0)"},
                   {}};
        // A held button keeps a sample from being quiet even while the cursor is at rest.
        QTest::newRow("held buttons raise at every still sample")
            << false << true << QList<Sample>{{o}, {o}, {o, true}, {o, true}, {o, false, true}, {o}}
            << QList<QStringList>{{"mouseMoved(100,100)", "mouseXChanged", "mouseYChanged",
                                   "mouseDistChanged", "strafe(4)"},
                                  {"mouseMoved(100,100)", "mouseDistChanged"},
                                  {"mouseMoved(100,100)", "leftMouseClicked"},
                                  {"mouseMoved(100,100)", "leftMouseClicked"},
                                  {"mouseMoved(100,100)", "rightMouseClicked"},
                                  {}};
        // The fifth sample, with the button released, still raises signals because the distance
        // falls from 100 to 0; no drag signal follows once the button is up.
        QTest::newRow("a drag ends at the first still sample without the button")
            << false << true << QList<Sample>{{o}, {o}, {o, true}, {right, true}, {right}, {right}}
            << QList<QStringList>{{"mouseMoved(100,100)", "mouseXChanged", "mouseYChanged",
                                   "mouseDistChanged", "strafe(4)"},
                                  {"mouseMoved(100,100)", "mouseDistChanged"},
                                  {"mouseMoved(100,100)", "leftMouseClicked"},
                                  {"mouseMoved(110,100)", "mouseXChanged", "mouseDistChanged",
                                   "move(4,0)", "leftMouseDragged"},
                                  {"mouseMoved(110,100)", "mouseDistChanged"},
                                  {}};
    }
    // Each sample is fed on its own, so that sample's whole list is compared.
    void stillSamples()
    {
        QFETCH(bool, fullTurn);
        QFETCH(bool, quiet);
        QFETCH(QList<Sample>, samples);
        QFETCH(QList<QStringList>, expected);
        QCOMPARE(samples.size(), expected.size());

        controller->setFullCursorTurn(fullTurn);
        controller->setQuietWhenStill(quiet);
        SignalRecorder recorder(controller.get());
        for (int i = 0; i < samples.size(); ++i)
            QCOMPARE(feed({samples.at(i)}, recorder), expected.at(i));
    }

    // The timed controller: 20 ms while the cursor changes, a slow poll and a wake-up wish while
    // it rests, back to 20 ms at the wake-up or at the first changed slow sample.
    void restsAndWakes()
    {
        WakingCursor source;
        source.pos = QPointF(10, 10);
        HeroController timed(HeroController::Sampling::Timed);
        timed.setCursorSource(&source);
        QSignalSpy moved(&timed, &HeroController::mouseMoved);

        // Waits until the controller has asked to be woken, meaning it has gone to rest.
        QTRY_VERIFY_WITH_TIMEOUT(bool(source.wake), 2000);
        QCOMPARE(moved.count(), 2); // the first sample and the distance dropping to 0
        int before = source.samples;
        // Over one second at rest the slow poll may read the cursor at most 10 times; the 20 ms
        // rhythm would give about 50 reads.
        QTest::qWait(1000);
        QVERIFY2(source.samples - before <= 10,
                 qPrintable(QString::number(source.samples - before)));
        QCOMPARE(moved.count(), 2);

        // Pointer activity: one sample at once, then the fast rhythm.
        source.pos = QPointF(20, 10);
        before = source.samples;
        const std::function<void()> wake = std::move(source.wake);
        source.wake = nullptr; // a source tells once
        // Calling the stored wish runs one sample synchronously: exactly one more position read,
        // and a third mouseMoved for (20,10).
        wake();
        QCOMPARE(source.samples, before + 1);
        QCOMPARE(moved.count(), 3);
        QTest::qWait(300);
        // 300 ms at 20 ms intervals allows about 15 reads. Requiring 6 leaves room for a slow
        // machine while still ruling out the slow poll.
        QVERIFY2(source.samples - before >= 6,
                 qPrintable(QString::number(source.samples - before)));

        // A warp that no event tells of is found by the slow poll.
        QTRY_VERIFY_WITH_TIMEOUT(bool(source.wake), 2000);
        // The position changes without the wake wish being called.
        source.pos = QPointF(30, 40);
        // moved.at(4) is the fifth mouseMoved, the first one raised after this change.
        QTRY_VERIFY_WITH_TIMEOUT(moved.count() >= 5, 1000);
        QCOMPARE(moved.at(4).at(0).toFloat(), 30.0f);
        // The wish is empty again, which can only come from the controller calling wakeOnActivity
        // with an empty function once it found the change.
        QVERIFY(!source.wake);
    }

    void samplingEnabledRestsEverything()
    {
        WakingCursor source;
        HeroController timed(HeroController::Sampling::Timed);
        timed.setCursorSource(&source);
        QSignalSpy moved(&timed, &HeroController::mouseMoved);
        QTRY_VERIFY_WITH_TIMEOUT(bool(source.wake), 2000);

        // Turning sampling off also withdraws the wake wish and stops the slow poll: there are no
        // reads over 600 ms although the position moved.
        timed.setSamplingEnabled(false);
        QVERIFY(!timed.samplingEnabled());
        QVERIFY(!source.wake);
        const int before = source.samples;
        source.pos = QPointF(200, 100);
        QTest::qWait(600);
        QCOMPARE(source.samples, before);
        QCOMPARE(moved.count(), 0);

        // Re-enabling sampling soon picks up the position set while sampling was off, then runs at
        // the fast rhythm, with at least 5 reads within a second.
        timed.setSamplingEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(moved.count() >= 1, 1000);
        QCOMPARE(moved.at(0).at(0).toFloat(), 200.0f);
        QTRY_VERIFY_WITH_TIMEOUT(source.samples - before >= 5, 1000);
    }
};

QTEST_MAIN(HeroMotionTest)
#include "tst_heromotion.moc"
