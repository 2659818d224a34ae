import QtQuick

// The windows' grey button: lighter while pressed, clicked by a press and release inside it.
Rectangle {
    id: button

    property alias text: caption.text
    readonly property alias pressed: mouse.pressed

    signal clicked

    width: 100
    height: 25
    color: mouse.pressed ? "#9c9c9c" : "#636363"
    border.width: 1
    border.color: "#292929"
    radius: 3

    Text {
        id: caption

        anchors.centerIn: parent
        color: "#ffffff"
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        onClicked: button.clicked()
    }
}
