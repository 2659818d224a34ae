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

    Component {
        id: spyComponent

        SignalSpy {
        }
    }

    TestCase {
        id: testCase

        // Games play only in a shown window.
        when: windowShown

        property var manager
        property var snake
        property var area

        function children(objectName) {
            const found = [];
            for (let i = 0; i < area.children.length; ++i) {
                if (area.children[i].visible && (!objectName || area.children[i].objectName === objectName))
                    found.push(area.children[i]);
            }
            return found;
        }

        // Starts a snake game whose steps, score and stars only the test drives.
        function startSnake() {
            gameController.cryptoGameProb = 0;
            gameController.meteorGameProb = 0;
            gameController.snakeGameProb = 1;
            manager.startGame();
            verify(snake.active);
            for (const name of ["advanceTimer", "scoreTimer", "collectableTimer"])
                findChild(snake, name).stop();
        }

        // The head after each of `steps` steps.
        function advance(steps) {
            const heads = [];
            for (let i = 0; i < steps; ++i) {
                snake.snakeAdvance();
                heads.push([snake.lastSnakePosX, snake.lastSnakePosY]);
            }
            return heads;
        }

        function init() {
            gameController.gameLength = 60000;
            manager = createTemporaryObject(managerComponent, stage);
            snake = findChild(manager, "snakeSingle");
            area = findChild(manager, "gameArea");
            testLog.clear();
        }

        function cleanup() {
            manager.stopGame();
            gameController.gameScore = 0;
        }

        // On a 1920 x 1080 screen, from the centre (960, 540).
        function test_pathAndWrap_data() {
            const run = (from, to, by) => {
                const out = [];
                for (let v = from; by > 0 ? v <= to : v >= to; v += by)
                    out.push(v);
                return out;
            };
            return [{
                    "tag": "left",
                    "key": 1,
                    "heads": run(910, 10, -50).map(x => [x, 540]).concat([[1830, 540], [1780, 540]])
                }, {
                    "tag": "right",
                    "key": 2,
                    "heads": run(1010, 1860, 50).map(x => [x, 540]).concat([[40, 540], [90, 540]])
                }, {
                    "tag": "down",
                    "key": 3,
                    "heads": run(590, 990, 50).map(y => [960, y]).concat([[960, 35.5], [960, 85.5]])
                }, {
                    "tag": "up",
                    "key": 4,
                    "heads": run(490, 40, -50).map(y => [960, y]).concat([[960, 994.5], [960, 944.5]])
                }];
        }

        function test_pathAndWrap(data) {
            // Right is refused while moving left (the start direction): reset to left first.
            snake.resetSnakeGame();
            heroController.keyInput(data.key === 2 ? 4 : data.key);
            heroController.keyInput(data.key);
            compare(snake.shift, data.key);
            compare(advance(data.heads.length), data.heads);
            // Every segment sits where the head was, with its log line.
            const placed = children("").map(s => [s.x, s.y]);
            compare(placed, data.heads);
            compare(testLog.count("Snake part added: " + data.heads[0][0] + " " + data.heads[0][1]), 1);
            compare(testLog.count("SNAKE BITED ITSELF!"), 0);
        }

        function test_steering_data() {
            return [{
                    "tag": "right while moving left",
                    "keys": [2],
                    "shift": 1
                }, {
                    "tag": "left while moving left",
                    "keys": [1],
                    "shift": 1
                }, {
                    "tag": "down",
                    "keys": [3],
                    "shift": 3
                }, {
                    "tag": "up while moving down",
                    "keys": [3, 4],
                    "shift": 3
                }, {
                    "tag": "up then right: a reversal in two turns",
                    "keys": [4, 2],
                    "shift": 2
                }, {
                    "tag": "down then up",
                    "keys": [3, 4, 1],
                    "shift": 1
                }];
        }

        function test_steering(data) {
            snake.resetSnakeGame();
            for (const key of data.keys)
                heroController.keyInput(key);
            compare(snake.shift, data.shift);
        }

        // Up and right within one step send the head back onto the place it just left.
        function test_reversalBitesAndEndsOnce() {
            const finished = createTemporaryObject(spyComponent, testCase, {
                    "target": manager,
                    "signalName": "gameFinished"
                });
            startSnake();
            advance(2);
            gameController.gameScore = 5;
            heroController.keyInput(4);
            heroController.keyInput(2);
            advance(1);
            compare(testLog.count("SNAKE BITED ITSELF!"), 1);
            verify(!snake.active);
            compare(finished.count, 1);
            compare(gameController.gameScore, 0);
            compare(testLog.count(">>> Game system: Snake single finished!"), 1);
            // Direction and head are back at the start, every segment is gone.
            compare(snake.shift, 1);
            compare([snake.lastSnakePosX, snake.lastSnakePosY], [960, 540]);
            tryCompare(area.children, "length", 0);
            wait(100);
            compare(finished.count, 1);
        }

        function test_arrowBetweenGamesSetsTheFirstDirection() {
            heroController.keyInput(3);
            startSnake();
            compare(advance(1), [[960, 590]]);
        }

        function test_starUnderTheNextCellScoresFiveOnce() {
            startSnake();
            advance(1);
            verify(snake.placeCollectable(Qt.point(860, 540)));
            verify(snake.placeCollectable(Qt.point(860, 590)));
            compare(children("collectable").length, 2);
            advance(1);
            compare(gameController.gameScore, 5);
            compare(testLog.count("Collectable eaten"), 1);
            tryVerify(() => area.children.length === 3, 1000, "two segments and one star left");
            advance(2);
            compare(gameController.gameScore, 5);
            compare(testLog.count("Collectable eaten"), 1);
        }

        // Stars land on free cells of the head's grid. On a 200 x 150 screen the head starts at
        // (100, 75): its grid is x 0, 50, 100, 150 and y 25, 75, eight cells; after two steps
        // left, six are free.
        function test_starsOnFreeCells() {
            snake.setBounds(200, 150);
            startSnake();
            compare(advance(2), [[50, 75], [0, 75]]);
            for (let i = 0; i < 7; ++i)
                snake.addCollectable();
            const cells = children("collectable").map(s => s.x + "," + s.y).sort();
            compare(cells, ["0,25", "100,25", "100,75", "150,25", "150,75", "50,25"]);
        }

        function test_starsStayFiveSeconds() {
            startSnake();
            snake.placeCollectable(Qt.point(10, 40));
            wait(4000);
            compare(children("collectable").length, 1);
            tryVerify(() => children("collectable").length === 0, 3000, "star gone after 5 s");
        }

        // Running on its own timers: a point a second, and at the end nothing is left.
        function test_timeUpLeavesNothing() {
            gameController.gameLength = 1600;
            gameController.cryptoGameProb = 0;
            gameController.meteorGameProb = 0;
            gameController.snakeGameProb = 1;
            manager.startGame();
            snake.placeCollectable(Qt.point(10, 40));
            tryCompare(gameController, "gameScore", 1, 2000);
            verify(children("snakeSegment").length >= 1);
            tryCompare(snake, "active", false, 3000);
            compare(gameController.gameScore, 0);
            compare(snake.shift, 1);
            tryCompare(area.children, "length", 0);
            // The cells are forgotten: the start place is free again.
            gameController.addSnakePosition(Qt.point(910, 540));
            verify(!gameController.checkSnakeBite(Qt.point(910, 540)));
        }
    }
}
