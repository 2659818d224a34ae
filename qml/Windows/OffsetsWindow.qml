import QtQuick

// The current hero's offsets: where it sits from the cursor and where its punch lands. Each box
// follows the controller, so another hero's offsets show as soon as it is chosen.
Window {
    id: offsetsWindow

    readonly property real boxX: Math.max(135, 20 + Math.max(posXLabel.implicitWidth, posYLabel.implicitWidth, punchXLabel.implicitWidth, punchYLabel.implicitWidth) + 6)

    width: 350
    height: 300
    minimumWidth: 350
    minimumHeight: 300
    visible: false
    title: qsTr("Offsets")
    flags: Qt.Dialog

    component OffsetBox: NumberBox {
        x: offsetsWindow.boxX
        minimum: -999
        maximum: 100
    }

    FieldLabel {
        id: posXLabel

        x: 20
        y: 20
        text: qsTr("Position offset X: ")
    }

    OffsetBox {
        objectName: "heroPosOffsetX"
        y: 19
        value: heroController.heroPosOffsetX
        onEdited: v => heroController.heroPosOffsetX = v
    }

    FieldLabel {
        id: posYLabel

        x: 20
        y: 45
        text: qsTr("Position offset Y: ")
    }

    OffsetBox {
        objectName: "heroPosOffsetY"
        y: 44
        value: heroController.heroPosOffsetY
        onEdited: v => heroController.heroPosOffsetY = v
    }

    FieldLabel {
        id: punchXLabel

        x: 20
        y: 70
        text: qsTr("Punch offset X: ")
    }

    OffsetBox {
        objectName: "heroPunchOffsetX"
        y: 69
        value: heroController.heroPunchOffsetX
        onEdited: v => heroController.heroPunchOffsetX = v
    }

    FieldLabel {
        id: punchYLabel

        x: 20
        y: 95
        text: qsTr("Punch offset Y: ")
    }

    OffsetBox {
        objectName: "heroPunchOffsetY"
        y: 94
        value: heroController.heroPunchOffsetY
        onEdited: v => heroController.heroPunchOffsetY = v
    }

    HelpLine {
        objectName: "helpLine"
        x: 20
        y: 130
        width: parent.width - 40
        fallback: qsTr("In pixels. Position: how far left of and above the cursor the hero stands. Punch: how far right and down the hero moves to punch, times the hero size.")
    }

    FlatButton {
        objectName: "hideButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        text: qsTr("Hide")
        onClicked: offsetsWindow.hide()
    }
}
