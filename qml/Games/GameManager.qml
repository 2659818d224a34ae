import QtQuick
import Zorbulon
import "AvoidCryptonite"
import "DestroyMeteors"
import "SnakeSingle"

// Starts a mini-game at the game interval or on request, runs one at a time, shows the seconds
// left and tells the scene when a game starts and ends. Covers the screen a game plays on.
Item {
    id: gameManager

    // Seconds left in the running game, as shown.
    property int secondsPassed: 0
    readonly property bool gameActive: avoidCryptonite.active || destroyMeteors.active || snakeSingle.active
    // Whether anything of a game is on show: the one playing, its result card, or pieces not yet
    // gone.
    readonly property bool drawsInScene: visible && (gameActive || resultCard.visible || area.children.length > 0)
    readonly property bool resultShown: resultCard.visible
    // The result of the round that ended last (see GameScreen.takeResult), or null.
    property var lastResult: null
    // Whether the automatic timer may start games; the main scene binds it.
    property bool autoStartAllowed: true
    // Whether a compositing manager shows the overlay's transparency; the main scene binds it.
    property bool composited: true
    // Games play only on a shown overlay that a compositor shows: one that steps aside (a
    // full-screen window, the screen saver) or loses its compositor ends its game, like a
    // disabled layer, and starts none.
    readonly property bool onScreen: composited && Window.window !== null && Window.window.visible
    // The free part (clear of a top panel) of the screen the game plays on, in this item's
    // coordinates: the panels and the card stand in it.
    readonly property rect usable: {
        ScreenAreas.revision;
        const free = ScreenAreas.availableAt(x + width / 2, y + height / 2);
        return Qt.rect(free.x - x, free.y - y, free.width, free.height);
    }
    // Game indices: 0 Avoid Cryptonite, 1 Destroy Meteors, 2 Snake.
    readonly property var games: [0, 1, 2]
    property var probabilities: [1, 1, 1]
    // The scene's uniform random source in [0, 1) (tests put their own sequence here).
    property var random: Math.random

    // A game is about to start: the scene places the manager on the cursor's screen.
    signal aboutToStart
    signal gameStarted
    signal gameFinished

    function game(index) {
        return [avoidCryptonite, destroyMeteors, snakeSingle][index];
    }

    // Whole seconds of a length in milliseconds, truncated toward zero.
    function wholeSeconds(ms) {
        return Math.trunc(ms / 1000);
    }

    // A disabled game layer, or one not on screen, starts nothing.
    function startGame() {
        if (gameActive || !enabled || !onScreen)
            return;
        aboutToStart();
        probabilities = [gameController.cryptoGameProb, gameController.meteorGameProb, gameController.snakeGameProb];
        game(pickRandomGame()).active = true;
        secondsPassed = wholeSeconds(gameController.gameLength);
        gameStarted();
    }

    function stopGame() {
        avoidCryptonite.active = false;
        destroyMeteors.active = false;
        snakeSingle.active = false;
        gameController.endSnakeGame();
    }

    // Equal weights choose uniformly; otherwise the first of the largest weights always wins.
    function pickRandomGame() {
        if (probabilities[1] === probabilities[0] && probabilities[2] === probabilities[0]) {
            console.log("They are equal");
            return games[Math.floor(random() * 3)];
        }
        console.log("Not equal... ");
        const index = probabilities.indexOf(Math.max(...probabilities));
        console.log(index);
        return index;
    }

    // Stops the game and drops what is still flying.
    function clear() {
        stopGame();
        clearPieces();
    }

    // Every piece goes at once: hidden now, destroyed at the next turn of the event loop (the
    // segment that bit is still being made).
    function clearPieces() {
        for (let i = 0; i < area.children.length; ++i)
            area.children[i].visible = false;
        Qt.callLater(dropHiddenPieces);
    }

    function dropHiddenPieces() {
        for (let i = area.children.length - 1; i >= 0; --i) {
            if (!area.children[i].visible)
                area.children[i].destroy();
        }
    }

    // The end of a round: its pieces go, its result shows, then the scene hears of it.
    function finish(game) {
        clearPieces();
        lastResult = game.result;
        resultCard.show(game.result);
        gameFinished();
    }

    onEnabledChanged: {
        if (!enabled)
            clear();
    }
    onOnScreenChanged: {
        if (!onScreen)
            clear();
    }

    Connections {
        function onStopGame() {
            gameManager.stopGame();
        }

        target: gameController
    }

    // Meteors, pieces and segments: below the panels of the games.
    Item {
        id: area

        objectName: "gameArea"
        anchors.fill: parent
    }

    AvoidCryptonite {
        id: avoidCryptonite

        objectName: "avoidCryptonite"
        anchors.fill: parent
        area: area
        usable: gameManager.usable
        onGameOver: gameManager.finish(avoidCryptonite)
    }

    DestroyMeteors {
        id: destroyMeteors

        objectName: "destroyMeteors"
        anchors.fill: parent
        area: area
        usable: gameManager.usable
        onGameOver: gameManager.finish(destroyMeteors)
    }

    SnakeSingle {
        id: snakeSingle

        objectName: "snakeSingle"
        anchors.fill: parent
        area: area
        usable: gameManager.usable
        onGameOver: gameManager.finish(snakeSingle)
    }

    Timer {
        id: gameStartTimer

        objectName: "gameStartTimer"
        interval: gameController.gameInterval
        repeat: true
        // A repeating timer of 0 ms never runs.
        running: gameController.playGames && gameManager.autoStartAllowed && interval > 0
        onRunningChanged: console.log("RUNNING CHANGED QML " + running)
        onTriggered: {
            console.log("gameStartTimer triggered");
            gameManager.startGame();
        }
    }

    Timer {
        objectName: "countdownTimer"
        interval: 1000
        repeat: true
        running: gameManager.gameActive
        onTriggered: {
            if (gameManager.secondsPassed === 0)
                gameManager.secondsPassed = gameManager.wholeSeconds(gameController.gameLength);
            gameManager.secondsPassed -= 1;
        }
    }

    // At the top right of the primary screen's free part: clear of a top panel and its tray.
    Rectangle {
        id: timeBox

        objectName: "timeBox"
        x: gameManager.usable.x + gameManager.usable.width - width
        y: gameManager.usable.y
        width: Math.max(300, timeText.implicitWidth + 2 * timeText.x)
        height: timeText.implicitHeight + 2 * timeText.y
        color: "#80000000"
        visible: gameManager.gameActive

        GameText {
            id: timeText

            objectName: "timeText"
            x: 12
            y: 2
            text: qsTr("Time left: ") + gameManager.secondsPassed
            font.pixelSize: 40
        }
    }

    ResultCard {
        id: resultCard

        x: gameManager.usable.x + (gameManager.usable.width - width) / 2
        y: gameManager.usable.y + gameManager.usable.height / 3 - height / 2
    }
}
