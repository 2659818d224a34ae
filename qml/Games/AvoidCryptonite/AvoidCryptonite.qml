import QtQuick
import ".."
import "../GameFunctions.js" as GameFunctions

// A piece of cryptonite enters from the left every half second at a random height and crosses
// the screen; every step on which it touches the cursor counts against the player.
GameScreen {
    id: avoidCryptonite

    readonly property int maxY: height

    function createCryptonite() {
        return spawn(Qt.resolvedUrl("Cryptonite.qml"), {
                "x": -10,
                "y": GameFunctions.getRandomArbitrary(0, maxY),
                "game": avoidCryptonite,
                "round": round
            });
    }

    logName: "Avoid cryptonite"
    scoreHeading: qsTr("Try to get the lowest score possible! \n")
    info: qsTr("Avoid the cryptonite!\nTry to get the lowest score possible!")

    Timer {
        objectName: "spawnTimer"
        interval: 500
        repeat: true
        running: avoidCryptonite.active
        onTriggered: avoidCryptonite.createCryptonite()
    }
}
