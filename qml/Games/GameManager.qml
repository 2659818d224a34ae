import QtQuick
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
    // Whether anything of a game is on show: the one playing, or what still flies after it ended.
    readonly property bool drawsInScene: visible && (gameActive || area.children.length > 0)
    // Whether the automatic timer may start games; the main scene binds it.
    property bool autoStartAllowed: true
    // Whether a compositing manager shows the overlay's transparency; the main scene binds it.
    property bool composited: true
    // Games play only on a shown overlay that a compositor shows: one that steps aside (a
    // full-screen window, the screen saver) or loses its compositor ends its game, like a
    // disabled layer, and starts none.
    readonly property bool onScreen: composited && Window.window !== null && Window.window.visible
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
        for (let i = area.children.length - 1; i >= 0; --i)
            area.children[i].destroy();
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
        onGameOver: gameManager.gameFinished()
    }

    DestroyMeteors {
        id: destroyMeteors

        objectName: "destroyMeteors"
        anchors.fill: parent
        area: area
        onGameOver: gameManager.gameFinished()
    }

    SnakeSingle {
        id: snakeSingle

        objectName: "snakeSingle"
        anchors.fill: parent
        area: area
        onGameOver: gameManager.gameFinished()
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

    Rectangle {
        id: timeBox

        objectName: "timeBox"
        x: gameManager.width - 300
        width: 300
        height: 60
        color: "#000000"
        opacity: 0.5
        visible: gameManager.gameActive
    }

    Text {
        objectName: "timeText"
        x: timeBox.x + 10
        y: 5
        text: qsTr("Time left: ") + gameManager.secondsPassed
        font.pixelSize: 40
        color: "#ffffff"
        visible: gameManager.gameActive
    }
}
