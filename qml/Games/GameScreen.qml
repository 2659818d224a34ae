import QtQuick
import Zorbulon

// What every game shares: the `active` switch and `gameOver()` that the game manager drives,
// the game-length timer, the score panel, the info text shown after each start, and the result
// of each round. Items that appear during a game are created in `area`; the manager clears them
// when the round ends.
Item {
    id: game

    property bool active: false
    // The game's index (0 Avoid Cryptonite, 1 Destroy Meteors, 2 Snake) and its name, shown
    // on the result card.
    property int index: -1
    property string title
    // The game's name in the log lines.
    property string logName
    property string scoreHeading
    property string info
    // How long the info text shows after a start, at most.
    property int infoTime: 2000
    // Why the round ends: "time", "bitten" or "stopped" (anything else that sets `active` to
    // false: the stop chord, the settings, the hide chord).
    property string endReason: "stopped"
    // The last round's result: game, title, score, best, reason, newBest, dizzy.
    property var result: null
    readonly property alias infoShown: infoText.visible
    property Item area: parent
    // The free part of the game's screen, in the game's coordinates; the game manager sets it.
    property rect usable: Qt.rect(0, 0, width, height)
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

    function hideInfo() {
        infoTimer.stop();
        infoText.opacity = 0;
    }

    // The round's result, before the score goes back to 0: the best is recorded first, so that
    // the card shows the best including this round.
    function takeResult() {
        const score = gameController.gameScore;
        const newBest = gameController.recordScore(index, score, endReason !== "stopped");
        // Dizzy only after a bite or a round with nothing to show for it.
        return {
            "game": index,
            "title": title,
            "score": score,
            "best": gameController.bestScore(index),
            "lowerWins": gameController.lowerScoreWins(index),
            "reason": endReason,
            "newBest": newBest,
            "dizzy": endReason === "bitten" || (score === 0 && !gameController.lowerScoreWins(index))
        };
    }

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
            endReason = "stopped";
            infoText.opacity = 1;
            infoTimer.interval = infoTime;
            infoTimer.restart();
            gameOverTimer.start();
            console.log(">>> Game system: " + logName + " started!");
        } else {
            // An early stop ends this game's length too: a game started right after runs its
            // full length.
            gameOverTimer.stop();
            hideInfo();
            result = takeResult();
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
            game.endReason = "time";
            game.active = false;
            game.timeUp();
        }
    }

    Timer {
        id: infoTimer

        interval: 2000
        onTriggered: infoText.opacity = 0
    }

    // The panels stand in the free part of the game's screen (clear of a top panel) and are as
    // large as their text, in the bundled font.
    Rectangle {
        objectName: "scorePanel"
        x: game.usable.x
        y: game.usable.y
        width: scoreText.implicitWidth + 2 * scoreText.x
        height: scoreText.implicitHeight + 2 * scoreText.y
        color: "#80000000"
        radius: 5
        visible: game.active

        GameText {
            id: scoreText

            objectName: "scoreText"
            x: 12
            y: 6
            text: game.scoreHeading + gameController.gameScore
            font.pixelSize: 35
        }
    }

    Rectangle {
        objectName: "infoPanel"
        anchors.centerIn: parent
        width: infoText.width + 2 * infoText.x
        height: infoText.implicitHeight + 2 * infoText.y
        color: "#80000000"
        radius: 5
        opacity: infoText.opacity
        visible: opacity > 0

        GameText {
            id: infoText

            objectName: "infoText"
            x: 16
            y: 8
            // Wrapped within the game's width.
            width: Math.min(implicitWidth, game.width - 80)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: game.info
            font.pixelSize: 35
            opacity: 0
        }
    }
}
