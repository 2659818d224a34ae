import QtQuick
import QtTest
import "qrc:/qml/Games"

// The end of every round, whatever ends it (its time, a bite, the stop chord, the hide chord):
// every piece goes at once, the result card shows the score, the best so far and why it ended,
// and the best is kept by the game controller. And every text of the games fits its panel.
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

        when: windowShown

        readonly property var gameNames: ["avoidCryptonite", "destroyMeteors", "snakeSingle"]
        readonly property var bestNames: ["bestCryptoScore", "bestMeteorScore", "bestSnakeScore"]
        property Item manager: null

        function init() {
            gameController.playGames = false;
            gameController.gameLength = 60000;
            for (const name of bestNames)
                gameController[name] = -1;
            manager = createTemporaryObject(managerComponent, stage);
        }

        function start(index) {
            gameController.cryptoGameProb = index === 0 ? 1 : 0;
            gameController.meteorGameProb = index === 1 ? 1 : 0;
            gameController.snakeGameProb = index === 2 ? 1 : 0;
            manager.startGame();
            const game = findChild(manager, gameNames[index]);
            verify(game.active);
            return game;
        }

        function pieces() {
            return findChild(manager, "gameArea").children;
        }

        // A snake segment lands on a cell it has been on: the next step bites.
        function biteNextStep(snake) {
            gameController.addSnakePosition(Qt.point(snake.lastSnakePosX - 50, snake.lastSnakePosY));
        }

        function test_end_data() {
            return [{
                    "tag": "meteors, time, a new best",
                    "game": 1,
                    "end": "time",
                    "before": 10,
                    "score": 12,
                    "best": 12,
                    "newBest": true,
                    "dizzy": false
                }, {
                    "tag": "meteors, stop chord, nothing hit",
                    "game": 1,
                    "end": "chord",
                    "before": 10,
                    "score": 0,
                    "best": 10,
                    "reason": "stopped",
                    "newBest": false,
                    "dizzy": true
                }, {
                    "tag": "cryptonite, time, fewer touches win",
                    "game": 0,
                    "end": "time",
                    "before": 10,
                    "score": 4,
                    "best": 4,
                    "newBest": true,
                    "dizzy": false
                }, {
                    "tag": "cryptonite, stop chord, a short round does not win",
                    "game": 0,
                    "end": "chord",
                    "before": 10,
                    "score": 2,
                    "best": 10,
                    "reason": "stopped",
                    "newBest": false,
                    "dizzy": false
                }, {
                    "tag": "cryptonite, first round without a touch",
                    "game": 0,
                    "end": "time",
                    "before": -1,
                    "score": 0,
                    "best": 0,
                    "newBest": true,
                    "dizzy": false
                }, {
                    "tag": "snake, bitten, first round",
                    "game": 2,
                    "end": "bitten",
                    "before": -1,
                    "score": 3,
                    "best": 3,
                    "newBest": true,
                    "dizzy": true
                }, {
                    "tag": "snake, time, below the best",
                    "game": 2,
                    "end": "time",
                    "before": 5,
                    "score": 3,
                    "best": 5,
                    "newBest": false,
                    "dizzy": false
                }, {
                    "tag": "snake, hide chord",
                    "game": 2,
                    "end": "hide",
                    "before": 1,
                    "score": 3,
                    "best": 3,
                    "reason": "stopped",
                    "newBest": true,
                    "dizzy": false
                }];
        }

        function test_end(data) {
            gameController[bestNames[data.game]] = data.before;
            const game = start(data.game);
            const card = findChild(manager, "resultCard");
            verify(!card.visible);
            // Pieces on the screen.
            if (data.game === 2) {
                tryVerify(() => pieces().length >= 2, 3000, "snake segments");
            } else {
                verify(game.index === 0 ? game.createCryptonite() : game.createMeteor());
                verify(game.index === 0 ? game.createCryptonite() : game.createMeteor());
            }
            const before = pieces().length;
            verify(before >= 2);
            gameController.gameScore = data.score;
            if (data.end === "bitten") {
                // The next step, taken now rather than by the step timer.
                biteNextStep(game);
                game.snakeAdvance();
                verify(!game.active);
            } else {
                if (data.end === "time")
                    findChild(game, "gameOverTimer").triggered();
                else if (data.end === "chord")
                    gameController.stopGame();
                else
                    manager.enabled = false;
                verify(!game.active);
            }
            // Every piece is off the screen at once, and gone at the next turn of the loop.
            const left = [];
            for (let i = 0; i < pieces().length; ++i) {
                if (pieces()[i].visible)
                    left.push(pieces()[i].objectName);
            }
            compare(left, []);
            tryCompare(pieces(), "length", 0, 100);

            // The card.
            verify(card.visible);
            compare(card.result.score, data.score);
            compare(card.result.best, data.best);
            compare(card.result.reason, data.reason || data.end);
            compare(card.result.newBest, data.newBest);
            compare(card.result.dizzy, data.dizzy);
            compare(findChild(card, "cardTitle").text, ["Avoid Cryptonite", "Destroy Meteors", "Snake"][data.game]);
            compare(findChild(card, "cardScore").text, "Score: " + data.score);
            const bestText = findChild(card, "cardBest").text;
            verify(bestText.indexOf(String(data.best)) >= 0 && (bestText.indexOf("New best") >= 0) === data.newBest, bestText);
            compare(findChild(card, "cardReason").text, {
                    "time": "Time is up",
                    "bitten": "The snake bit itself",
                    "stopped": "Stopped"
                }[data.reason || data.end]);
            compare(manager.lastResult.score, data.score);
            // The best is the controller's, and the score is back to 0.
            compare(gameController[bestNames[data.game]], data.best);
            compare(gameController.gameScore, 0);
            // About three seconds later the card goes.
            wait(2500);
            verify(card.visible);
            tryVerify(() => !card.visible, 1500);
        }

        // The snake's instructions name the star and stay until the first arrow key, at most 6 s;
        // the other games' for 2 s.
        function test_snakeInstructionsUntilTheFirstArrow() {
            const snake = start(2);
            const info = findChild(snake, "infoText");
            verify(snake.infoShown);
            verify(info.text.indexOf("star") >= 0, info.text);
            wait(2500);
            verify(snake.infoShown, "gone before the first arrow");
            heroController.keyInputDetected(3);
            verify(!snake.infoShown);
            manager.stopGame();
            // Without a key: gone after 6 s.
            const again = start(2);
            wait(5500);
            verify(again.infoShown);
            tryVerify(() => !again.infoShown, 1500);
            manager.stopGame();
            const meteors = start(1);
            tryVerify(() => !meteors.infoShown, 2500);
        }

        function fits(panel, text) {
            const inner = text.mapToItem(panel, 0, 0, text.contentWidth, text.contentHeight);
            return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= panel.width + 0.5 && inner.y + inner.height <= panel.height + 0.5;
        }

        // Each text lies inside its panel, in the bundled font, and the panels keep off each
        // other and stay in the screen's free part.
        function test_textsFitTheirPanels_data() {
            return [0, 1, 2].map(i => ({
                            "tag": gameNames[i],
                            "game": i
                        }));
        }

        function test_textsFitTheirPanels(data) {
            const game = start(data.game);
            gameController.gameScore = 1234;
            const panel = findChild(game, "scorePanel"), text = findChild(game, "scoreText");
            const info = findChild(game, "infoText"), infoPanel = findChild(game, "infoPanel");
            const timeBox = findChild(manager, "timeBox"), timeText = findChild(manager, "timeText");
            verify(text.font.family.indexOf("Kalam") >= 0, text.font.family);
            verify(fits(panel, text), "score text " + text.contentWidth + " in " + panel.width);
            verify(fits(infoPanel, info), "info " + info.contentWidth + "x" + info.contentHeight + " in " + infoPanel.width + "x" + infoPanel.height);
            verify(info.contentWidth <= stage.width, "info wider than the screen");
            verify(fits(timeBox, timeText), "time text " + timeText.contentWidth + " in " + timeBox.width);
            // The time box at the top right, clear of the score panel.
            compare(timeBox.x + timeBox.width, 1920);
            compare(timeBox.y, 0);
            verify(panel.x + panel.width < timeBox.x, "the panels overlap");
            manager.stopGame();
            const card = findChild(manager, "resultCard");
            gameController.gameScore = 0;
            // Laid out before the next frame.
            waitForRendering(card);
            for (const name of ["cardTitle", "cardScore", "cardBest", "cardReason"])
                verify(fits(card, findChild(card, name)), name + " runs out of the card");
        }
    }
}
