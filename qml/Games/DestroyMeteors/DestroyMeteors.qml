import QtQuick
import ".."
import "../GameFunctions.js" as GameFunctions

// A meteor appears at a random spot every half second and drifts away, spinning; touching one
// with the cursor blows it up for a point.
GameScreen {
    id: destroyMeteors

    // Meteors spawn over the game's screen.
    readonly property int maxX: width
    readonly property int maxY: height

    function createMeteor() {
        return spawn(Qt.resolvedUrl("Meteor.qml"), {
                "x": GameFunctions.getRandomArbitrary(0, maxX),
                "y": GameFunctions.getRandomArbitrary(0, maxY),
                "game": destroyMeteors,
                "round": round
            });
    }

    logName: "Destroy meteors"
    scoreHeading: qsTr("Try to get the highest score possible! \n")
    info: qsTr("Destroy the meteors!\nTry to get the highest score possible!")

    Timer {
        objectName: "spawnTimer"
        interval: 500
        repeat: true
        running: destroyMeteors.active
        onTriggered: destroyMeteors.createMeteor()
    }
}
