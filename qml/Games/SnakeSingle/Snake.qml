import QtQuick
import "../GameFunctions.js" as GameFunctions

// One segment of the snake. Placed, it records its cell with the game controller and ends the
// game when the snake has been there before; it goes with the end of the game.
Image {
    id: segment

    objectName: "snakeSegment"

    width: 50
    height: 50
    sourceSize: Qt.size(50, 50)
    source: GameFunctions.randomPosRot() === 1 ? "qrc:/res/cryptonite1.png" : "qrc:/res/cryptonite2.png"
    Component.onCompleted: {
        console.log("Snake part added: " + x + " " + y);
        gameController.addSnakePosition(Qt.point(x, y));
        if (gameController.checkSnakeBite(Qt.point(x, y))) {
            console.log("SNAKE BITED ITSELF!");
            gameController.endSnakeGame();
        }
    }

    Connections {
        // Later: the segment that bit is still being created, and cannot be destroyed yet.
        function onSnakeGameOver() {
            segment.visible = false;
            Qt.callLater(() => segment.destroy());
        }

        target: gameController
    }
}
