import QtQuick
import "GameFunctions.js" as GameFunctions

// A game piece: one of two pictures, spinning, moved by its own 20 ms timer (`step`), and an
// explosion where the hero box at the cursor touched it. The item itself has no size;
// everything is placed from its top-left corner.
Item {
    id: item

    // The game that created it, and the round it came in (GameScreen.scores).
    property Item game: null
    property int round: 0
    property var pictures: []
    property alias image: image
    readonly property bool hit: explosion.visible

    signal step

    // Whether the hero box at the cursor touches the picture's rectangle.
    function touchesHero() {
        const origin = game ? game.origin : Qt.point(0, 0);
        return gameController.heroOverlap(Qt.point(heroController.mouseX - origin.x, heroController.mouseY - origin.y), heroController.heroSize, Qt.rect(x, y, image.width, image.height));
    }

    function spin() {
        rotation += 1;
        image.rotation += 1;
    }

    // Adds a point while the game it came in plays.
    function score() {
        if (game && game.scores(round))
            gameController.gameItemOverlap();
    }

    // Shows the explosion in place of the picture; the item goes 500 ms after the first hit.
    function explode() {
        explosion.x = image.x - 50;
        explosion.y = image.y;
        explosion.visible = true;
        image.visible = false;
        if (!explosionTimer.running)
            explosionTimer.start();
    }

    function stop() {
        moveTimer.stop();
    }

    function leave() {
        console.log("Destroying entity outside of bounds.");
        moveTimer.stop();
        destroy();
    }

    Component.onCompleted: moveTimer.start()

    Image {
        id: image

        width: 50
        height: 50
        // Decoded once at the size drawn, shared by every piece.
        sourceSize: Qt.size(50, 50)
        source: item.pictures[GameFunctions.randomPosRot() === 1 ? 0 : 1]
    }

    AnimatedImage {
        id: explosion

        width: 137.5
        height: 137.5
        visible: false
        // Loaded only when it shows; ten frames played once need no frame cache.
        source: visible ? "qrc:/res/explosion.gif" : ""
        cache: false
        playing: visible
    }

    Timer {
        id: moveTimer

        objectName: "moveTimer"
        interval: 20
        repeat: true
        onTriggered: item.step()
    }

    Timer {
        id: explosionTimer

        interval: 500
        onTriggered: {
            console.log("ontriggered");
            item.destroy();
        }
    }
}
