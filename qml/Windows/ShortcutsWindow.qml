import QtQuick
import Zorbulon

// The two global key chords: one hides and shows the hero, the other stops a running game.
// While a chord field has the focus, the next chord pressed anywhere shows in it; "Save New"
// makes it the chord at once and stores it.
Window {
    id: shortcutsWindow

    readonly property real fieldX: Math.max(110, 20 + Math.max(pointerLabel.implicitWidth, stopLabel.implicitWidth) + 6)
    // What the last button did, or how to change a chord.
    property string message: appController.desktopKind === "plasma" ? qsTr("Click a field, press the new chord, then Save New. On KDE Plasma the chords are KWin shortcuts: left and right modifiers are not told apart there.") : qsTr("Click a field, press the new chord, then Save New.")
    property bool refused: false

    function say(text, isRefusal) {
        message = text;
        refused = isRefusal;
    }

    function save(field) {
        if (field.pending === "") {
            say(qsTr("Click the field and press the new chord first."), true);
            return;
        }
        switch (heroController.saveChord(field.action, field.pending)) {
        case HeroController.ChordSaved:
            field.pending = "";
            say(qsTr("Saved: %1.").arg(field.text), false);
            break;
        case HeroController.ChordWithoutModifier:
            say(qsTr("%1 has no modifier: a chord needs Shift, Ctrl, Alt or Super besides its key.").arg(field.pending), true);
            break;
        case HeroController.ChordTaken:
            say(qsTr("%1 is already the other chord.").arg(field.pending), true);
            break;
        default:
            say(qsTr("%1 is no chord.").arg(field.pending), true);
        }
    }

    // Room for a field, its button and a margin, also when a label is long.
    width: minimumWidth
    height: 300
    minimumWidth: Math.max(485, fieldX + 250 + 10 + 100 + 20)
    minimumHeight: 300
    visible: false
    title: qsTr("Shortcuts")
    flags: Qt.Dialog
    // A field that goes with its window no longer takes chords.
    Component.onDestruction: heroController.capturingChord = false

    component ChordField: Rectangle {
        id: field

        // "pointerOnOff" or "stopGame".
        property string action
        // A chord pressed in the field and not saved yet.
        property string pending: ""
        readonly property string text: chordInput.text
        readonly property bool capturing: chordInput.activeFocus

        x: shortcutsWindow.fieldX
        width: 250
        height: 20
        border.width: 1
        border.color: capturing ? "#3d57b8" : "#000000"
        radius: 3
        onCapturingChanged: heroController.capturingChord = pointerField.capturing || stopField.capturing

        TextInput {
            id: chordInput

            objectName: "chordInput"
            anchors.fill: parent
            padding: 5
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignHCenter
            clip: true
            readOnly: true
            activeFocusOnTab: true
            text: field.pending !== "" ? field.pending : heroController[field.action + "Chord"]
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            acceptedButtons: Qt.NoButton
        }

        Connections {
            // Tab and Shift+Tab move the keyboard focus between the fields; they are no chord.
            function onChordCaptured(chord) {
                if (field.capturing && !/^((Left|Right) Shift \+ )?Tab$/.test(chord))
                    field.pending = chord;
            }

            target: heroController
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
        action: "pointerOnOff"
    }

    FlatButton {
        objectName: "savePointerOnOff"
        x: pointerField.x + pointerField.width + 10
        y: 15
        height: 20
        text: qsTr("Save New")
        onClicked: shortcutsWindow.save(pointerField)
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
        action: "stopGame"
    }

    FlatButton {
        objectName: "saveStopGame"
        x: stopField.x + stopField.width + 10
        y: 45
        height: 20
        text: qsTr("Save New")
        onClicked: shortcutsWindow.save(stopField)
    }

    Text {
        objectName: "message"
        x: 20
        y: 80
        width: parent.width - 40
        wrapMode: Text.Wrap
        color: shortcutsWindow.refused ? "#b00020" : "#000000"
        text: shortcutsWindow.message
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        spacing: 5

        FlatButton {
            objectName: "defaultButton"
            text: qsTr("Default")
            onClicked: {
                pointerField.pending = "";
                stopField.pending = "";
                heroController.restoreDefaultChords();
                shortcutsWindow.say(qsTr("Both chords are back to their defaults."), false);
            }
        }

        FlatButton {
            objectName: "hideButton"
            text: qsTr("Hide")
            onClicked: shortcutsWindow.hide()
        }
    }
}
