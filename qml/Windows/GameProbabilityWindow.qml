import QtQuick

// The weights by which the game manager picks a game. The rows stand in the order in which the
// manager breaks a tie between the highest weights.
Window {
    id: probabilityWindow

    readonly property real boxX: Math.max(100, 20 + Math.max(meteorLabel.implicitWidth, cryptoLabel.implicitWidth, snakeLabel.implicitWidth) + 6)

    width: 350
    height: 300
    minimumWidth: 350
    minimumHeight: 300
    visible: false
    title: qsTr("Game Probability")
    flags: Qt.Dialog

    component WeightBox: NumberBox {
        x: probabilityWindow.boxX
        minimum: 0
        maximum: 10
    }

    FieldLabel {
        id: cryptoLabel

        x: 20
        y: 20
        text: qsTr("Cryptonite: ")
    }

    WeightBox {
        objectName: "cryptoGameProb"
        y: 19
        value: gameController.cryptoGameProb
        onEdited: v => gameController.cryptoGameProb = v
    }

    FieldLabel {
        id: meteorLabel

        x: 20
        y: 45
        text: qsTr("Meteors: ")
    }

    WeightBox {
        objectName: "meteorGameProb"
        y: 44
        value: gameController.meteorGameProb
        onEdited: v => gameController.meteorGameProb = v
    }

    FieldLabel {
        id: snakeLabel

        x: 20
        y: 70
        text: qsTr("Snake: ")
    }

    WeightBox {
        objectName: "snakeGameProb"
        y: 69
        value: gameController.snakeGameProb
        onEdited: v => gameController.snakeGameProb = v
    }

    HelpLine {
        objectName: "helpLine"
        x: 20
        y: 105
        width: parent.width - 40
        fallback: qsTr("The game with the highest number is always the one played (of equal highest numbers, the upper one). When all three are equal, each game is picked at random.")
    }

    FlatButton {
        objectName: "hideButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        text: qsTr("Hide")
        onClicked: probabilityWindow.hide()
    }
}
