import QtQuick

// A "?" button that shows a dark help box with a text and an optional picture for three seconds.
Item {
    id: root

    property string tooltipText: ""
    // Resource URL of a picture under the text; empty for none.
    property string tooltipImage: ""
    // Accepted from callers; not read here.
    property int varLink: 0

    readonly property bool hasImage: tooltipImage !== ""

    implicitWidth: button.width
    implicitHeight: button.height

    Rectangle {
        id: button

        objectName: "tooltipButton"
        width: caption.height
        height: caption.height
        color: "#ffffff"
        border.width: 1
        border.color: "#3d57b8"
        radius: 10

        Text {
            id: caption

            anchors.centerIn: parent
            text: "?"
            font.pixelSize: 13
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                box.visible = !box.visible;
                // A click while the box is up does not give it more time.
                if (!hideTimer.running)
                    hideTimer.start();
            }
        }
    }

    Rectangle {
        id: box

        objectName: "tooltipBox"
        z: 1
        visible: false
        width: root.hasImage ? Math.max(boxText.width, picture.width) + 10 : boxText.width + 10
        height: root.hasImage ? boxText.height + picture.height + 10 : boxText.height + 10
        color: "#242424"
        border.width: 1
        border.color: "#e6e6e6"
        radius: 5

        Text {
            id: boxText

            objectName: "tooltipText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: root.hasImage ? undefined : parent.verticalCenter
            anchors.top: root.hasImage ? parent.top : undefined
            text: root.tooltipText
            color: "#e6e6e6"
        }

        Image {
            id: picture

            objectName: "tooltipPicture"
            visible: root.hasImage
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: boxText.top
            anchors.topMargin: 20
            // The size the hero itself would have at the current hero size.
            width: sourceSize.width / 10 * heroController.heroSize
            height: sourceSize.height / 10 * heroController.heroSize
            source: root.tooltipImage
        }
    }

    Timer {
        id: hideTimer

        objectName: "tooltipTimer"
        interval: 3000
        repeat: false
        onTriggered: box.visible = false
    }
}
