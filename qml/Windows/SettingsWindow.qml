import QtQuick
import QtQuick.Controls
import "../Components"

// The main settings window: the hero's and the games' numbers and switches, written to the
// controllers as they are typed, and buttons to play, stop, pause, hide and quit.
Window {
    id: settingsWindow

    property bool heroPaused: false
    // Boxes stand at their columns unless a label is wider than the room left for it.
    readonly property real leftBoxX: Math.max(120, 20 + Math.max(sizeLabel.implicitWidth, opacityLabel.implicitWidth, boredLabel.implicitWidth, lengthLabel.implicitWidth, thresholdLabel.implicitWidth, intervalLabel.implicitWidth) + 6)
    readonly property real rightBoxX: Math.max(360, 220 + Math.max(accelerationLabel.implicitWidth, stillnessLabel.implicitWidth, dragLabel.implicitWidth, trailLabel.implicitWidth, turnLabel.implicitWidth, playLabel.implicitWidth) + 6, 20 + Math.max(autostartLabel.implicitWidth, fullScreenLabel.implicitWidth, noUpdateLabel.implicitWidth) + 6)

    signal playGames
    signal stopGame
    signal pauseHero

    width: 440
    height: 400
    minimumWidth: 440
    minimumHeight: 400
    visible: false
    title: qsTr("Settings")
    flags: Qt.Window

    FieldLabel {
        id: sizeLabel

        x: 20
        y: 20
        text: qsTr("Hero size: ")
    }

    NumberBox {
        id: sizeBox

        objectName: "heroSize"
        x: settingsWindow.leftBoxX
        y: 19
        decimals: 1
        maximumLength: 3
        value: heroController.heroSize
        help: qsTr("(1-10) Modifies the hero size.")
        onEdited: v => heroController.heroSize = v
    }

    CustomTooltip {
        objectName: "heroSizeHelp"
        x: settingsWindow.leftBoxX + 55
        y: 20
        z: 10
        tooltipText: qsTr("(1-10) Modifies the hero size.")
        tooltipImage: "qrc:/res/zorbulon/bored.gif"
        varLink: heroController.heroSize
    }

    FieldLabel {
        id: opacityLabel

        x: 20
        y: 45
        text: qsTr("Hero opacity: ")
    }

    NumberBox {
        objectName: "heroOpacity"
        x: settingsWindow.leftBoxX
        y: 44
        value: heroController.heroOpacity
        help: qsTr("(1-10) Modifies the hero opacity. Without a compositing manager the hero shows fully opaque at any value above 0.")
        onEdited: v => heroController.heroOpacity = v
    }

    FieldLabel {
        id: boredLabel

        x: 20
        y: 70
        text: qsTr("Boredom\nthreshold (s.): ")
    }

    NumberBox {
        objectName: "boredInterval"
        x: settingsWindow.leftBoxX
        y: 79
        divisor: 1000
        value: heroController.boredInterval
        help: qsTr("(1-10) Specifies how much time has to pass in seconds without mouse activity before the hero switches to bored state.")
        onEdited: v => heroController.boredInterval = v
    }

    FieldLabel {
        id: lengthLabel

        x: 20
        y: 110
        text: qsTr("Games last: ")
    }

    NumberBox {
        objectName: "gameLength"
        x: settingsWindow.leftBoxX
        y: 109
        divisor: 60000
        value: gameController.gameLength
        help: qsTr("(1-10) Specifies in minutes how long games will last.")
        onEdited: v => gameController.gameLength = v
    }

    FieldLabel {
        id: thresholdLabel

        x: 20
        y: 135
        text: qsTr("Movement\nthreshold: ")
    }

    NumberBox {
        objectName: "movementThreshold"
        x: settingsWindow.leftBoxX
        y: 144
        decimals: 1
        value: heroController.movementThreshold
        help: qsTr("(1-10) Controls the mouse velocity at which the hero movements go from the cocked leg to the extended leg view (This option only works for the Zorbulon hero).")
        onEdited: v => heroController.movementThreshold = v
    }

    FieldLabel {
        id: intervalLabel

        x: 20
        y: 175
        text: qsTr("Game interval: ")
    }

    NumberBox {
        objectName: "gameInterval"
        x: settingsWindow.leftBoxX
        y: 174
        divisor: 60000
        value: gameController.gameInterval
        onEdited: v => gameController.gameInterval = v
    }

    FieldLabel {
        id: accelerationLabel

        x: 220
        y: 20
        text: qsTr("Mouse Acceleration: ")
    }

    NumberBox {
        objectName: "mouseAcceleration"
        x: settingsWindow.rightBoxX
        y: 19
        value: heroController.mouseAcceleration
        onEdited: v => heroController.mouseAcceleration = v
    }

    FieldLabel {
        id: stillnessLabel

        x: 220
        y: 45
        text: qsTr("Stillness distance: ")
    }

    NumberBox {
        objectName: "stillnessDistance"
        x: settingsWindow.rightBoxX
        y: 44
        value: heroController.stillnessDistance
        onEdited: v => heroController.stillnessDistance = v
    }

    FieldLabel {
        id: dragLabel

        x: 220
        y: 70
        text: qsTr("Drag start distance: ")
    }

    NumberBox {
        objectName: "dragStartDistance"
        x: settingsWindow.rightBoxX
        y: 69
        value: heroController.dragStartDistance
        onEdited: v => heroController.dragStartDistance = v
    }

    FieldLabel {
        id: trailLabel

        x: 220
        y: 95
        text: qsTr("Trail mouse cursor")
    }

    CheckBox {
        objectName: "trailMouse"
        x: settingsWindow.rightBoxX
        y: trailLabel.y + (trailLabel.height - height) / 2
        padding: 0
        checked: heroController.trailMouse
        onToggled: heroController.trailMouse = checked
    }

    FieldLabel {
        id: turnLabel

        x: 220
        y: 120
        text: qsTr("Full cursor turn")
    }

    CheckBox {
        objectName: "fullCursorTurn"
        x: settingsWindow.rightBoxX
        y: turnLabel.y + (turnLabel.height - height) / 2
        padding: 0
        checked: heroController.fullCursorTurn
        onToggled: heroController.fullCursorTurn = checked
    }

    FieldLabel {
        id: playLabel

        x: 220
        y: 145
        text: qsTr("Play games ")
    }

    CheckBox {
        objectName: "playGames"
        x: settingsWindow.rightBoxX
        y: playLabel.y + (playLabel.height - height) / 2
        padding: 0
        checked: gameController.playGames
        onToggled: gameController.playGames = checked
    }

    // Games draw all over the desktop, which only a compositing manager can show through.
    Text {
        objectName: "gamesNeedCompositor"
        x: 220
        y: playLabel.y + playLabel.height + 4
        width: parent.width - x - 10
        visible: appController.shapedMode
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#a03000"
        text: qsTr("Games need a compositing manager (such as picom); none runs on this desktop.")
    }

    FieldLabel {
        id: autostartLabel

        x: 20
        y: 215
        text: qsTr("Start with the desktop")
    }

    CheckBox {
        objectName: "startWithDesktop"
        x: settingsWindow.rightBoxX
        y: autostartLabel.y + (autostartLabel.height - height) / 2
        padding: 0
        checked: appController.startWithDesktop
        onToggled: appController.startWithDesktop = checked
    }

    FieldLabel {
        id: fullScreenLabel

        x: 20
        y: 240
        text: qsTr("Hide over full-screen windows")
    }

    CheckBox {
        objectName: "hideOverFullScreen"
        x: settingsWindow.rightBoxX
        y: fullScreenLabel.y + (fullScreenLabel.height - height) / 2
        padding: 0
        checked: appController.hideOverFullScreen
        onToggled: appController.hideOverFullScreen = checked
    }

    FieldLabel {
        id: noUpdateLabel

        x: 20
        y: 265
        text: qsTr("Tell me when no update is available")
    }

    CheckBox {
        objectName: "tellNoUpdate"
        x: settingsWindow.rightBoxX
        y: noUpdateLabel.y + (noUpdateLabel.height - height) / 2
        padding: 0
        checked: appController.tellNoUpdate
        onToggled: appController.tellNoUpdate = checked
    }

    // Below every field and above the buttons, where it covers nothing.
    HelpLine {
        objectName: "helpLine"
        x: 20
        y: 295
        width: parent.width - 40
        height: buttonRow.y - y - 5
        elide: Text.ElideRight
    }

    Row {
        id: buttonRow

        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        spacing: 5

        FlatButton {
            objectName: "playButton"
            width: 90
            text: qsTr("Play Game")
            onClicked: settingsWindow.playGames()
        }

        FlatButton {
            objectName: "stopButton"
            width: 90
            text: qsTr("Stop Game")
            onClicked: settingsWindow.stopGame()
        }

        FlatButton {
            objectName: "hideButton"
            width: 60
            text: qsTr("Hide")
            onClicked: settingsWindow.hide()
        }

        FlatButton {
            objectName: "pauseButton"
            width: 60
            text: settingsWindow.heroPaused ? qsTr("Unpause") : qsTr("Pause")
            onClicked: {
                settingsWindow.pauseHero();
                settingsWindow.heroPaused = !settingsWindow.heroPaused;
            }
        }

        FlatButton {
            objectName: "exitButton"
            width: 60
            text: qsTr("Exit")
            onClicked: Qt.quit()
        }
    }
}
