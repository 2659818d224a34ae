import QtQuick
import QtTest
import "qrc:/qml/Games"

WindowTestCase {
    id: testCase

    name: "GameProbabilityWindow"
    windowName: "GameProbabilityWindow"

    readonly property var boxes: ["cryptoGameProb", "meteorGameProb", "snakeGameProb"]

    function init() {
        openWindow();
    }

    function cleanup() {
        for (const name of boxes)
            gameController[name] = 1;
    }

    function test_freshStoreShowsOnes() {
        compare(boxes.map(name => field(name).text), ["1", "1", "1"]);
    }

    function test_typingWrites_data() {
        return [{
                "tag": "meteors 0",
                "box": "meteorGameProb",
                "typed": "0",
                "key": "gameProbability/meteor",
                "stored": 0
            }, {
                "tag": "cryptonite 10",
                "box": "cryptoGameProb",
                "typed": "10",
                "key": "gameProbability/cryptonite",
                "stored": 10
            }, {
                "tag": "snake over 10 refused",
                "box": "snakeGameProb",
                "typed": "11",
                "key": "gameProbability/snake",
                "stored": 1
            }, {
                "tag": "snake empty",
                "box": "snakeGameProb",
                "typed": "",
                "key": "gameProbability/snake",
                "stored": 1
            }];
    }

    function test_typingWrites(data) {
        typeInto(field(data.box), data.typed);
        compare(gameController[data.box], data.stored);
        // An absent key holds the default, 1.
        compare(store.contains(data.key) ? Number(store.value(data.key)) : 1, data.stored);
    }

    // The weights typed here decide the game the manager starts: the largest wins.
    function test_weightsDriveTheChoice_data() {
        return [{
                "tag": "snake 3",
                "typed": ["1", "1", "3"],
                "game": 2
            }, {
                "tag": "cryptonite 5, meteors 5",
                "typed": ["5", "5", "1"],
                "game": 0
            }, {
                "tag": "meteors 2, snake 2",
                "typed": ["1", "2", "2"],
                "game": 1
            }];
    }

    function test_weightsDriveTheChoice(data) {
        boxes.forEach((name, i) => typeInto(field(name), data.typed[i]));
        // As the window's help says: of equal highest numbers, the upper row's game is played.
        const highest = Math.max(...data.typed.map(Number));
        const tied = boxes.filter((name, i) => Number(data.typed[i]) === highest);
        compare(tied.reduce((upper, name) => field(name).y < field(upper).y ? name : upper), boxes[data.game]);
        const manager = createTemporaryObject(managerComponent, testCase);
        for (let round = 0; round < 3; ++round) {
            manager.startGame();
            verify(manager.game(data.game).active, "game " + data.game + " chosen");
            manager.stopGame();
            tryVerify(() => !manager.gameActive);
        }
    }

    Component {
        id: managerComponent

        GameManager {
            width: 1280
            height: 1000
        }
    }
}
