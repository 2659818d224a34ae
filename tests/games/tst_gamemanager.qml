import QtQuick
import QtTest
import "qrc:/qml/Games"

Item {
    id: stage

    width: 1920
    height: 1080

    Component {
        id: managerComponent

        GameManager {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: snakeOverSpy

        target: gameController
        signalName: "snakeGameOver"
    }

    TestCase {
        id: testCase

        // Games play only in a shown window.
        when: windowShown

        readonly property var gameNames: ["avoidCryptonite", "destroyMeteors", "snakeSingle"]

        function makeManager() {
            const manager = createTemporaryObject(managerComponent, stage);
            verify(manager);
            return manager;
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, {
                    "target": target,
                    "signalName": signalName
                });
        }

        // Indices of the games whose `active` is true.
        function activeGames(manager) {
            return gameNames.map((name, i) => findChild(manager, name).active ? i : -1).filter(i => i >= 0);
        }

        function setWeights(cryptonite, meteor, snake) {
            gameController.cryptoGameProb = cryptonite;
            gameController.meteorGameProb = meteor;
            gameController.snakeGameProb = snake;
        }

        function init() {
            gameController.playGames = false;
            gameController.gameInterval = 300000;
            gameController.gameLength = 60000;
            setWeights(1, 1, 1);
            snakeOverSpy.clear();
            testLog.clear();
        }

        // Unequal weights: the first of the largest always wins, whatever the random source says.
        function test_weights_data() {
            return [{
                    "tag": "(0, 0, 1) snake",
                    "weights": [0, 0, 1],
                    "game": 2
                }, {
                    "tag": "(5, 5, 1) cryptonite",
                    "weights": [5, 5, 1],
                    "game": 0
                }, {
                    "tag": "(1, 2, 2) meteors",
                    "weights": [1, 2, 2],
                    "game": 1
                }, {
                    "tag": "(1, 5, 1) meteors",
                    "weights": [1, 5, 1],
                    "game": 1
                }];
        }

        function test_weights(data) {
            const manager = makeManager();
            setWeights(data.weights[0], data.weights[1], data.weights[2]);
            for (const r of [0, 0.5, 0.99]) {
                manager.random = () => r;
                manager.startGame();
                compare(activeGames(manager), [data.game], "random " + r);
                compare(manager.probabilities, data.weights);
                manager.stopGame();
                compare(activeGames(manager), []);
            }
            verify(testLog.count("Not equal... ") >= 3);
        }

        // Equal weights: floor(random x 3) picks the game, so a random source that runs evenly
        // through [0, 1) picks each game a third of the time.
        function test_equalWeightsChooseUniformly() {
            const manager = makeManager();
            setWeights(4, 4, 4);
            const counts = [0, 0, 0];
            const steps = 300;
            for (let i = 0; i < steps; ++i) {
                manager.random = () => i / steps;
                manager.startGame();
                const active = activeGames(manager);
                compare(active.length, 1);
                ++counts[active[0]];
                manager.stopGame();
            }
            compare(counts, [100, 100, 100]);
            compare(testLog.count("They are equal"), steps);
            manager.random = () => 0.3333;
            compare(manager.pickRandomGame(), 0);
            manager.random = () => 0.3334;
            compare(manager.pickRandomGame(), 1);
            manager.random = () => 0.9999;
            compare(manager.pickRandomGame(), 2);
        }

        function test_startWhileRunningDoesNothing() {
            const manager = makeManager();
            const started = spy(manager, "gameStarted");
            setWeights(0, 1, 0);
            manager.startGame();
            compare(started.count, 1);
            manager.secondsPassed = 17;
            setWeights(0, 0, 1);
            manager.startGame();
            compare(started.count, 1);
            compare(activeGames(manager), [1]);
            compare(manager.secondsPassed, 17);
            manager.stopGame();
        }

        function test_countdownShowsWholeSecondsLeft() {
            const manager = makeManager();
            const text = findChild(manager, "timeText");
            verify(!text.visible && !findChild(manager, "timeBox").visible);
            gameController.gameLength = 60000;
            manager.startGame();
            compare(manager.secondsPassed, 60);
            compare(text.text, "Time left: 60");
            verify(text.visible && findChild(manager, "timeBox").visible);
            compare(findChild(manager, "timeBox").x, 1920 - 300);
            tryCompare(text, "text", "Time left: 59", 3000);
            tryCompare(text, "text", "Time left: 58", 3000);
            manager.stopGame();
            verify(!text.visible);
            // A length that is not a whole number of seconds is truncated.
            gameController.gameLength = 2999;
            manager.startGame();
            compare(manager.secondsPassed, 2);
            manager.stopGame();
        }

        function test_automaticStart() {
            const manager = makeManager();
            const timer = findChild(manager, "gameStartTimer");
            const started = spy(manager, "gameStarted");
            gameController.gameInterval = 200;
            gameController.gameLength = 60000;
            verify(!timer.running);
            gameController.playGames = true;
            verify(timer.running);
            compare(testLog.count("RUNNING CHANGED QML true"), 1);
            tryCompare(started, "count", 1, 3000);
            verify(testLog.count("gameStartTimer triggered") >= 1);
            compare(activeGames(manager).length, 1);

            // Switching automatic games off stops further starts, not the running game.
            gameController.playGames = false;
            verify(!timer.running);
            compare(testLog.count("RUNNING CHANGED QML false"), 1);
            compare(activeGames(manager).length, 1);
            manager.stopGame();

            // Not allowed (the hero is off): the timer does not run at all.
            manager.autoStartAllowed = false;
            gameController.playGames = true;
            verify(!timer.running);
            wait(500);
            compare(started.count, 1);
            manager.autoStartAllowed = true;
            verify(timer.running);
            gameController.playGames = false;
        }

        function test_stopGame() {
            const manager = makeManager();
            const finished = spy(manager, "gameFinished");
            // No game running: the snake's cells are forgotten and the snake told, no game ends.
            gameController.addSnakePosition(Qt.point(50, 50));
            manager.stopGame();
            compare(snakeOverSpy.count, 1);
            compare(finished.count, 0);
            gameController.addSnakePosition(Qt.point(50, 50));
            verify(!gameController.checkSnakeBite(Qt.point(50, 50)));
            for (const index of [0, 1, 2]) {
                setWeights(index === 0 ? 1 : 0, index === 1 ? 1 : 0, index === 2 ? 1 : 0);
                manager.startGame();
                compare(activeGames(manager), [index]);
                // The game controller's stop (the stop chord) does the same.
                if (index === 1)
                    gameController.stopGame();
                else
                    manager.stopGame();
                compare(activeGames(manager), []);
                compare(finished.count, index + 1);
            }
        }

        // Switched off with the hero: the game stops, nothing starts, leftovers go.
        function test_disabledLayerRunsNothing() {
            const manager = makeManager();
            const finished = spy(manager, "gameFinished");
            setWeights(0, 1, 0);
            manager.startGame();
            const meteors = findChild(manager, "destroyMeteors");
            verify(meteors.createMeteor());
            const area = findChild(manager, "gameArea");
            verify(area.children.length > 0);
            manager.enabled = false;
            compare(activeGames(manager), []);
            compare(finished.count, 1);
            manager.startGame();
            compare(activeGames(manager), []);
            tryCompare(area.children, "length", 0);
            manager.enabled = true;
            manager.startGame();
            compare(activeGames(manager), [1]);
            manager.stopGame();
        }

        // An overlay that steps aside (hidden) ends its game and starts none until it shows again.
        function test_hiddenOverlayRunsNothing() {
            const manager = makeManager();
            const window = stage.Window.window;
            setWeights(0, 1, 0);
            manager.startGame();
            verify(findChild(manager, "destroyMeteors").createMeteor());
            window.visible = false;
            compare(activeGames(manager), []);
            manager.startGame();
            compare(activeGames(manager), []);
            tryCompare(findChild(manager, "gameArea").children, "length", 0);
            window.visible = true;
            tryVerify(() => window.visible);
            manager.startGame();
            compare(activeGames(manager), [1]);
            manager.stopGame();
        }

        Component {
            id: spyComponent

            SignalSpy {
            }
        }
    }
}
