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

        readonly property url meteorUrl: "qrc:/qml/Games/DestroyMeteors/Meteor.qml"
        property var manager
        property var game
        property var area

        // A meteor of the running game (or of the last one) at (x, y) moving (dx, dy) a step.
        function meteor(x, y, dx, dy) {
            const m = game.spawn(meteorUrl, {
                    "x": x,
                    "y": y,
                    "randX": dx,
                    "randY": dy,
                    "game": game,
                    "round": game.round
                });
            verify(m);
            return m;
        }

        function inArea(item) {
            for (let i = 0; i < area.children.length; ++i) {
                if (area.children[i] === item)
                    return true;
            }
            return false;
        }

        function startMeteors() {
            gameController.meteorGameProb = 1;
            gameController.cryptoGameProb = 0;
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
            game = findChild(manager, "destroyMeteors");
            area = findChild(manager, "gameArea");
            testLog.clear();
        }

        function cleanup() {
            manager.stopGame();
            gameController.gameScore = 0;
        }

        function test_aboutTwoMeteorsASecond() {
            const seen = new Set();
            const note = () => {
                for (let i = 0; i < area.children.length; ++i)
                    seen.add(area.children[i]);
            };
            area.childrenChanged.connect(note);
            gameController.gameLength = 2750;
            startMeteors();
            tryCompare(game, "active", false, 8000);
            // Spawns at 0.5, 1, 1.5, 2 and 2.5 s; a busy machine may push the last one past the end.
            verify(seen.size >= 4 && seen.size <= 5, seen.size + " meteors");
            const atEnd = seen.size;
            wait(1200);
            compare(seen.size, atEnd, "no meteor after the end");
            area.childrenChanged.disconnect(note);
        }

        function test_leavingTheBounds() {
            startMeteors();
            const inside = meteor(900, 500, 1, 1);
            const leaving = [meteor(5, 500, -3, 1), meteor(1915, 500, 3, 1), meteor(900, 4, 1, -3), meteor(900, 1076, 1, 3)];
            tryVerify(() => leaving.every(m => !inArea(m)), 2000, "the four leaving meteors gone");
            compare(testLog.count("Destroying entity outside of bounds."), 4);
            verify(inArea(inside));
            verify(inside.x > 900 && inside.y > 500);
        }

        function test_hitScoresOnceAndStops() {
            startMeteors();
            cursorAt(1000, 500);
            // Touches the hero box at (1000, 500) once its right edge reaches x 1000: at x 952.
            const m = meteor(940, 500, 3, 0);
            tryCompare(gameController, "gameScore", 1, 2000);
            compare(m.x, 952);
            compare(testLog.count("overlap"), 1);
            verify(m.hit);
            verify(!m.image.visible);
            wait(250);
            compare(m.x, 952);
            compare(gameController.gameScore, 1);
            tryVerify(() => !inArea(m), 2000, "exploded meteor gone");
            compare(testLog.count("ontriggered"), 1);
            compare(gameController.gameScore, 1);
        }

        function test_endResetsScoreAndHidesPanel() {
            gameController.gameLength = 1000;
            startMeteors();
            const panel = findChild(game, "scorePanel");
            const text = findChild(game, "scoreText");
            verify(panel.visible && text.visible);
            gameController.gameItemOverlap();
            gameController.gameItemOverlap();
            compare(text.text, "Try to get the highest score possible! \n2");
            tryCompare(game, "active", false, 3000);
            compare(gameController.gameScore, 0);
            compare(text.text, "Try to get the highest score possible! \n0");
            verify(!panel.visible && !text.visible);
            compare(testLog.count(">>> Game system: Destroy meteors finished!"), 1);
        }

        function test_earlyStopThenFullLength() {
            gameController.gameLength = 1500;
            startMeteors();
            wait(1000);
            manager.stopGame();
            startMeteors();
            // Past the first game's end: the new game runs on.
            wait(1000);
            verify(game.active);
            tryCompare(game, "active", false, 3000);
        }

        function test_infoTextForTwoSeconds() {
            const info = findChild(game, "infoText");
            compare(info.opacity, 0);
            startMeteors();
            compare(info.opacity, 1);
            compare(info.text, "Destroy the meteors!\nTry to get the highest score possible!");
            compare(testLog.count(">>> Game system: Destroy meteors started!"), 1);
            wait(1500);
            compare(info.opacity, 1);
            tryCompare(info, "opacity", 0, 2000);
        }
    }
}
