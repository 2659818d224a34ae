import QtQuick

// A small card with the end of a round: the game, the score, the best so far and why it ended.
// Shows for about three seconds after each round; the card shows the newest round only.
Rectangle {
    id: card

    // The result of GameScreen.takeResult().
    property var result: null
    readonly property string reasonText: {
        if (!result)
            return "";
        switch (result.reason) {
        case "time":
            return qsTr("Time is up");
        case "bitten":
            return qsTr("The snake bit itself");
        default:
            return qsTr("Stopped");
        }
    }
    readonly property string bestText: {
        if (!result)
            return "";
        if (result.newBest)
            return qsTr("New best: %1!").arg(result.best);
        const best = result.best >= 0 ? String(result.best) : "–";
        return (result.lowerWins ? qsTr("Best (lowest): %1") : qsTr("Best: %1")).arg(best);
    }

    function show(newResult) {
        result = newResult;
        visible = true;
        hideTimer.restart();
    }

    objectName: "resultCard"
    width: column.width + 2 * 24
    height: column.height + 2 * 14
    radius: 8
    color: "#d0101018"
    border.color: "#ffffff"
    border.width: 2
    visible: false

    Column {
        id: column

        x: 24
        y: 14
        spacing: 2

        GameText {
            objectName: "cardTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.result ? card.result.title : ""
            font.pixelSize: 30
        }

        GameText {
            objectName: "cardScore"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.result ? qsTr("Score: %1").arg(card.result.score) : ""
            font.pixelSize: 40
        }

        GameText {
            objectName: "cardBest"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.bestText
            color: card.result && card.result.newBest ? "#ffd75e" : "#ffffff"
            font.pixelSize: 24
        }

        GameText {
            objectName: "cardReason"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.reasonText
            font.pixelSize: 22
            opacity: 0.85
        }
    }

    Timer {
        id: hideTimer

        objectName: "cardTimer"
        interval: 3000
        onTriggered: card.visible = false
    }
}
