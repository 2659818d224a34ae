import QtQuick

// What every game shares: the `active` switch and `gameOver()` that the game manager drives,
// the game-length timer, the score panel, and the info text shown for two seconds after each
// start. Items that appear during a game are created in `area` and remove themselves.
Item {
    id: game

    property bool active: false
    // The game's name in the log lines.
    property string logName
    property string scoreHeading
    property string info
    property Item area: parent
    // Where the game's screen lies on the desktop: the cursor is in desktop coordinates, the
    // pieces in the game's.
    readonly property point origin: parent ? Qt.point(parent.x, parent.y) : Qt.point(0, 0)
    // Counts the starts. Items remember the round they came in and score only while that round
    // plays, so leftovers of an ended game add nothing and each game starts at 0.
    property int round: 0
    // Component descriptions by address, loaded on first use.
    property var components: ({})

    signal gameOver
    // The game-length timer ran out (raised after `active` became false).
    signal timeUp

    function scores(itemRound) {
        return active && itemRound === round;
    }

    // Creates an item of the component at `url` in the area once the component is ready; a
    // failure is logged and the spawn skipped.
    function spawn(url, properties) {
        let component = components[url];
        if (!component) {
            component = Qt.createComponent(url, Component.PreferSynchronous);
            components[url] = component;
        }
        const create = function () {
            if (component.status === Component.Error) {
                console.log("Error loading component:", component.errorString());
                delete components[url];
                return null;
            }
            const item = component.createObject(area, properties);
            if (item === null)
                console.log("Error creating object");
            return item;
        };
        if (component.status !== Component.Loading)
            return create();
        const finished = function () {
            component.statusChanged.disconnect(finished);
            create();
        };
        component.statusChanged.connect(finished);
        return null;
    }

    onActiveChanged: {
        if (active) {
            ++round;
            infoText.opacity = 1;
            infoTimer.restart();
            gameOverTimer.start();
            console.log(">>> Game system: " + logName + " started!");
        } else {
            // An early stop ends this game's length too: a game started right after runs its
            // full length.
            gameOverTimer.stop();
            gameController.gameScore = 0;
            console.log(">>> Game system: " + logName + " finished!");
            gameOver();
        }
    }

    Timer {
        id: gameOverTimer

        objectName: "gameOverTimer"
        interval: gameController.gameLength
        onTriggered: {
            game.active = false;
            game.timeUp();
        }
    }

    Timer {
        id: infoTimer

        interval: 2000
        onTriggered: infoText.opacity = 0
    }

    Rectangle {
        objectName: "scorePanel"
        width: 600
        height: 115
        color: "#000000"
        opacity: 0.5
        radius: 5
        visible: game.active
    }

    Text {
        objectName: "scoreText"
        x: 10
        y: 10
        text: game.scoreHeading + gameController.gameScore
        font.pixelSize: 35
        color: "#ffffff"
        visible: game.active
    }

    Text {
        id: infoText

        objectName: "infoText"
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: game.info
        font.pixelSize: 35
        color: "#ffffff"
        opacity: 0
        visible: opacity > 0
    }
}
