import QtQuick
import ".."

// A snake of cryptonite grows from the screen's centre by one 50 px segment every half second,
// steered by the arrow keys pressed anywhere, wrapping at the edges. It scores a point a second
// and ends when the head comes back to a place the snake has been during this game. Stars
// appear on free cells now and then; eating one is worth 5.
GameScreen {
    id: snakeSingle

    // The newest segment's top-left corner. Direction and head carry over from one game to the
    // next: an arrow pressed between games sets the next game's first direction.
    property real lastSnakePosX: 0
    property real lastSnakePosY: 0
    property int maxX: 0
    property int maxY: 0
    // 1 left, 2 right, 3 down, 4 up (the codes of keyInputDetected).
    property int shift: 1

    // The head has moved to a new place (stars listen).
    signal headMoved(real x, real y)

    function setBounds(boundX, boundY) {
        maxX = boundX;
        maxY = boundY;
        lastSnakePosX = maxX / 2;
        lastSnakePosY = maxY / 2;
    }

    // The opposite of the current direction is refused. The test is against the current
    // direction, which a key earlier in the same step may have changed.
    function shiftSnake(key) {
        if ((shift === 1 && key !== 2) || (shift === 2 && key !== 1) || (shift === 3 && key !== 4) || (shift === 4 && key !== 3))
            shift = key;
    }

    function resetSnakeGame() {
        shift = 1;
        lastSnakePosX = maxX / 2;
        lastSnakePosY = maxY / 2;
    }

    // One step: the head moves 50 px and wraps at the edges onto a shifted grid, and a segment
    // is placed there (it checks the bite itself).
    function snakeAdvance() {
        if (shift === 1)
            lastSnakePosX -= 50;
        else if (shift === 2)
            lastSnakePosX += 50;
        else if (shift === 3)
            lastSnakePosY += 50;
        else if (shift === 4)
            lastSnakePosY -= 50;
        if (lastSnakePosX > maxX - 50)
            lastSnakePosX = 40;
        if (lastSnakePosX < 0)
            lastSnakePosX = maxX - 90;
        if (lastSnakePosY > maxY - 50)
            lastSnakePosY = 35.5;
        if (lastSnakePosY < 0)
            lastSnakePosY = maxY - 85.5;
        const x = lastSnakePosX, y = lastSnakePosY;
        spawn(Qt.resolvedUrl("Snake.qml"), {
                "x": x,
                "y": y
            });
        if (active)
            headMoved(x, y);
    }

    // The cells the head can reach from where it is, one segment apart, within the screen.
    function freeCells() {
        const taken = {};
        for (let i = 0; i < area.children.length; ++i)
            taken[area.children[i].x + "," + area.children[i].y] = true;
        const cells = [];
        for (let x = (lastSnakePosX % 50 + 50) % 50; x <= maxX - 50; x += 50) {
            for (let y = (lastSnakePosY % 50 + 50) % 50; y <= maxY - 50; y += 50) {
                if (!taken[x + "," + y])
                    cells.push(Qt.point(x, y));
            }
        }
        return cells;
    }

    function addCollectable() {
        const cells = freeCells();
        if (cells.length > 0)
            placeCollectable(cells[Math.floor(Math.random() * cells.length)]);
    }

    function placeCollectable(cell) {
        return spawn(Qt.resolvedUrl("Collectable.qml"), {
                "x": cell.x,
                "y": cell.y,
                "game": snakeSingle
            });
    }

    logName: "Snake single"
    scoreHeading: qsTr("Try to get the highest score possible! \n")
    info: qsTr("Use the arrow keys to navigate the snake to stop it eating itself!")
    // The game's screen: the head starts anew in its middle when it changes.
    onWidthChanged: setBounds(width, height)
    onHeightChanged: setBounds(width, height)
    onTimeUp: {
        resetSnakeGame();
        gameController.endSnakeGame();
    }

    Connections {
        function onKeyInputDetected(key) {
            snakeSingle.shiftSnake(key);
        }

        target: heroController
    }

    Connections {
        function onSnakeGameOver() {
            snakeSingle.active = false;
            snakeSingle.resetSnakeGame();
        }

        target: gameController
    }

    Timer {
        objectName: "advanceTimer"
        interval: 500
        repeat: true
        running: snakeSingle.active
        onTriggered: snakeSingle.snakeAdvance()
    }

    Timer {
        objectName: "scoreTimer"
        interval: 1000
        repeat: true
        running: snakeSingle.active
        onTriggered: gameController.gameScore = gameController.gameScore + 1
    }

    Timer {
        objectName: "collectableTimer"
        interval: 5000
        repeat: true
        running: snakeSingle.active
        onTriggered: snakeSingle.addCollectable()
    }
}
