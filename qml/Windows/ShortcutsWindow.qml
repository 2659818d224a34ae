import QtQuick

// The two global key chords: one hides and shows the hero, the other stops a running game.
Window {
    id: shortcutsWindow

    readonly property real fieldX: Math.max(110, 20 + Math.max(pointerLabel.implicitWidth, stopLabel.implicitWidth) + 6)

    width: 485
    height: 300
    minimumWidth: 485
    minimumHeight: 300
    visible: false
    title: qsTr("Shortcuts")
    flags: Qt.Dialog

    component ChordField: Rectangle {
        property alias text: chordInput.text

        x: shortcutsWindow.fieldX
        width: 250
        height: 20
        border.width: 1
        border.color: "#000000"
        radius: 3

        TextInput {
            id: chordInput

            anchors.fill: parent
            padding: 5
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignHCenter
            clip: true
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            acceptedButtons: Qt.NoButton
        }
    }

    FieldLabel {
        id: pointerLabel

        x: 20
        y: 15
        text: qsTr("Disable hero: ")
    }

    ChordField {
        id: pointerField

        objectName: "pointerOnOffField"
        y: 15
        text: qsTr("Left Shift + Left Ctrl + Left Alt + X")
    }

    FlatButton {
        x: pointerField.x + pointerField.width + 10
        y: 15
        height: 20
        text: qsTr("Save New")
    }

    FieldLabel {
        id: stopLabel

        x: 20
        y: 45
        text: qsTr("Stop game: ")
    }

    ChordField {
        id: stopField

        objectName: "stopGameField"
        y: 45
        text: qsTr("Left Shift + Left Ctrl + Left Alt + S")
    }

    FlatButton {
        x: stopField.x + stopField.width + 10
        y: 45
        height: 20
        text: qsTr("Save New")
    }

    FlatButton {
        id: hideBtn

        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        text: qsTr("Hide")
        onClicked: shortcutsWindow.hide()
    }
}
