import QtQuick

// A star on a free cell of the snake's grid for five seconds: the head landing on it scores 5.
Image {
    id: star

    objectName: "collectable"

    property Item game: null

    width: 50
    height: 50
    sourceSize: Qt.size(50, 50)
    source: "qrc:/res/star.png"

    Connections {
        function onHeadMoved(x, y) {
            if (x !== star.x || y !== star.y || !star.visible)
                return;
            star.visible = false;
            gameController.gameScore = gameController.gameScore + 5;
            console.log("Collectable eaten");
            star.destroy();
        }

        target: star.game
    }

    Connections {
        function onSnakeGameOver() {
            star.visible = false;
            star.destroy();
        }

        target: gameController
    }

    Timer {
        interval: 5000
        running: true
        onTriggered: star.destroy()
    }
}
