import QtQuick

// The windows' grey button: lighter while pressed, clicked by a press and release inside it, or
// by Space or Enter while it has the keyboard focus (Tab reaches it in its place in the window).
Rectangle {
    id: button

    property alias text: caption.text
    readonly property alias pressed: mouse.pressed

    signal clicked

    width: 100
    height: 25
    color: mouse.pressed ? "#9c9c9c" : "#636363"
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? "#3d57b8" : "#292929"
    radius: 3
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Text {
        id: caption

        anchors.centerIn: parent
        color: "#ffffff"
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        // Like any button, it takes the focus from the field being edited.
        onPressed: button.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: button.clicked()
    }
}
