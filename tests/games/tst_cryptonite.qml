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

    TestCase {
        id: testCase

        // Games play only in a shown window.
        when: windowShown

        readonly property url pieceUrl: "qrc:/qml/Games/AvoidCryptonite/Cryptonite.qml"
        property var manager
        property var game
        property var area

        function inArea(item) {
            for (let i = 0; i < area.children.length; ++i) {
                if (area.children[i] === item)
                    return true;
            }
            return false;
        }

        // A piece of the running game at (x, y), moved only by the test's own steps.
        function piece(x, y) {
            const p = game.spawn(pieceUrl, {
                    "x": x,
                    "y": y,
                    "game": game,
                    "round": game.round
                });
            verify(p);
            findChild(p, "moveTimer").stop();
            return p;
        }

        // Steps a piece until it is destroyed; the number of steps it took.
        function stepsToLeave(p) {
            const before = testLog.count("Destroying entity outside of bounds.");
            for (let steps = 1; steps < 1000; ++steps) {
                p.step();
                if (testLog.count("Destroying entity outside of bounds.") > before)
                    return steps;
            }
            return -1;
        }

        function startCryptonite() {
            gameController.cryptoGameProb = 1;
            gameController.meteorGameProb = 0;
            gameController.snakeGameProb = 0;
            manager.startGame();
            verify(game.active);
        }

        function cursorAt(x, y) {
            heroController.mouseX = x;
            heroController.mouseY = y;
        }

        function init() {
            gameController.gameLength = 60000;
            heroController.heroSize = 1;
            cursorAt(0, 0);
            manager = createTemporaryObject(managerComponent, stage);
            game = findChild(manager, "avoidCryptonite");
            area = findChild(manager, "gameArea");
            testLog.clear();
        }

        function cleanup() {
            manager.stopGame();
            gameController.gameScore = 0;
        }

        // From x -10, 6 px a step: the piece leaves a 1920 px screen (x > 1920) on step 322,
        // 6.44 s of 20 ms steps; the bottom edge itself is inside.
        function test_crossingTheScreen_data() {
            return [{
                    "tag": "middle",
                    "y": 500,
                    "steps": 322
                }, {
                    "tag": "top edge",
                    "y": 0,
                    "steps": 322
                }, {
                    "tag": "just under the bottom edge",
                    "y": 1079.9,
                    "steps": 322
                }, {
                    "tag": "bottom edge",
                    "y": 1080,
                    "steps": 322
                }, {
                    "tag": "below the screen",
                    "y": 1080.5,
                    "steps": 1
                }];
        }

        function test_crossingTheScreen(data) {
            startCryptonite();
            cursorAt(960, 300);
            const p = piece(-10, data.y);
            compare(stepsToLeave(p), data.steps);
            tryVerify(() => !inArea(p), 1000, "piece gone");
            compare(gameController.gameScore, 0);
        }

        function test_spawnsFromTheLeft() {
            startCryptonite();
            tryVerify(() => area.children.length >= 2, 5000, "two pieces");
            for (let i = 0; i < area.children.length; ++i) {
                const p = area.children[i];
                verify(p.x >= -10 && p.x < 200, "x " + p.x);
                verify(p.y >= 0 && p.y < 1080, "y " + p.y);
            }
        }

        // A still cursor at (960, 500): the piece's rectangle touches the hero box from x 910 to
        // 984, that is on the 12 steps from x 914 to 980, and each of them counts.
        function test_onePieceScoresOnEveryTouchingStep() {
            startCryptonite();
            cursorAt(960, 500);
            const p = piece(800, 500);
            for (let i = 0; i < 40; ++i)
                p.step();
            compare(gameController.gameScore, 12);
            verify(p.hit);
            verify(!p.image.visible);
            compare(p.x, 1040);
            tryVerify(() => !inArea(p), 2000, "piece gone 500 ms after its first hit");
            compare(testLog.count("ontriggered"), 1);
        }

        // On its own timer, a hit piece flies on and keeps scoring.
        function test_hitPieceFliesOn() {
            startCryptonite();
            cursorAt(960, 500);
            const p = game.spawn(pieceUrl, {
                    "x": 900,
                    "y": 500,
                    "game": game,
                    "round": game.round
                });
            tryVerify(() => p.hit, 2000, "piece hit");
            const hitAt = p.x;
            tryVerify(() => p.x > hitAt + 30, 2000, "piece moving on after the hit");
            verify(gameController.gameScore > 1, "score " + gameController.gameScore);
        }

        function test_endResetsScoreAndHidesPanel() {
            gameController.gameLength = 800;
            startCryptonite();
            const panel = findChild(game, "scorePanel");
            const text = findChild(game, "scoreText");
            verify(panel.visible && text.visible);
            compare(findChild(game, "infoText").text, "Avoid the cryptonite!\nTry to get the lowest score possible!");
            gameController.gameItemOverlap();
            compare(text.text, "Try to get the lowest score possible! \n1");
            tryCompare(game, "active", false, 3000);
            compare(gameController.gameScore, 0);
            verify(!panel.visible && !text.visible);
            compare(testLog.count(">>> Game system: Avoid cryptonite started!"), 1);
            compare(testLog.count(">>> Game system: Avoid cryptonite finished!"), 1);
        }
    }
}
