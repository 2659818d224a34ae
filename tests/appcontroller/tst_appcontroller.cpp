/*
 * Checks AppController in a running application. Given a real QML engine, it puts itself, a hero
 * controller and a game controller into the engine's root context. It passes the hero's stopGame
 * on to the game. It also records the primary screen's size and the application's identity, and
 * emits jodTextChanged only when the text changes. Each case builds its own controller, so no
 * state passes between cases.
 */
#include "app/appcontroller.h"
#include "games/gamecontroller.h"
#include "hero/herocontroller.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestAppController : public QObject
{
    Q_OBJECT

private slots:
    void publishesControllersOnlyToARealEngine()
    {
        AppController controller;
        QQmlApplicationEngine engine;
        QQmlContext *context = engine.rootContext();

        // A null engine must be accepted and must leave all three names unset in the root context.
        controller.initializeQmlContext(nullptr);
        QVERIFY(!context->contextProperty("appController").isValid());
        QVERIFY(!context->contextProperty("heroController").isValid());
        QVERIFY(!context->contextProperty("gameController").isValid());

        controller.initializeQmlContext(&engine);
        QCOMPARE(context->contextProperty("appController").value<QObject *>(), &controller);
        auto *hero = context->contextProperty("heroController").value<QObject *>();
        QVERIFY(hero);
        // Both controllers are children of the AppController, so they are destroyed with it.
        QCOMPARE(hero->parent(), &controller);
        auto *game = context->contextProperty("gameController").value<GameController *>();
        QVERIFY(game);
        QCOMPARE(game->parent(), &controller);

        // The hero controller's stop chord stops the running game.
        QSignalSpy stop(game, &GameController::stopGame);
        // The spy must count exactly one forwarded stopGame, so a duplicate connection would show
        // up as two.
        emit static_cast<HeroController *>(hero)->stopGame();
        QCOMPARE(stop.count(), 1);
    }

    void recordsThePrimaryScreensFullSize()
    {
        // The screen of offscreen-screen.json.
        AppController controller;
        // The controller holds these values as soon as it is built; no signal or later call is
        // needed.
        QCOMPARE(controller.mainScreenWidth(), 1234);
        QCOMPARE(controller.mainScreenHeight(), 567);
        QCOMPARE(controller.appVer(), QStringLiteral("0.4"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Quenwick"));
    }

    void settersSignalOnlyOnChange()
    {
        AppController controller;
        QSignalSpy spy(&controller, &AppController::jodTextChanged);
        controller.setJodText(QStringLiteral("a joke"));
        // The second, identical text must not emit, so the spy ends at one.
        controller.setJodText(QStringLiteral("a joke"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(controller.jodText(), QStringLiteral("a joke"));
    }
};

QTEST_MAIN(TestAppController)
#include "tst_appcontroller.moc"
