import QtQuick
import QtQuick.Window

// A "?" button that shows a dark help box with a text and an optional picture for three seconds.
// The box is a small window of its own beside the window that holds the button (right of it where
// the screen has room, else left), so it covers none of that window's controls; clicks pass
// through it.
Item {
    id: root

    property string tooltipText: ""
    // Resource URL of a picture under the text; empty for none.
    property string tooltipImage: ""
    // Accepted from callers; not read here.
    property int varLink: 0

    readonly property bool hasImage: tooltipImage !== ""
    // Whether the box shows.
    property bool boxShown: false

    // Shows or hides the box. A click while the box is up does not give it more time.
    function toggle() {
        boxShown = !boxShown;
        if (!hideTimer.running)
            hideTimer.start();
    }

    implicitWidth: button.width
    implicitHeight: button.height

    Rectangle {
        id: button

        objectName: "tooltipButton"
        width: caption.height
        height: caption.height
        color: "#ffffff"
        border.width: activeFocus ? 2 : 1
        border.color: "#3d57b8"
        radius: 10
        activeFocusOnTab: true
        Keys.onSpacePressed: root.toggle()

        Text {
            id: caption

            anchors.centerIn: parent
            text: "?"
            font.pixelSize: 13
        }

        MouseArea {
            anchors.fill: parent
            onPressed: button.forceActiveFocus(Qt.MouseFocusReason)
            onClicked: root.toggle()
        }
    }

    Window {
        id: boxWindow

        // The window holding the button, and where the button is in it.
        readonly property var host: root.Window.window
        readonly property real buttonY: host ? root.mapToItem(null, 0, 0).y : 0
        readonly property real screenWidth: root.Screen.desktopAvailableWidth
        readonly property real screenHeight: root.Screen.desktopAvailableHeight

        objectName: "tooltipWindow"
        flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | Qt.WindowTransparentForInput
        visible: root.boxShown
        width: Math.ceil(box.width)
        height: Math.ceil(box.height)
        color: box.color
        x: {
            if (!host)
                return 0;
            const right = host.x + host.width + 8;
            if (right + width <= screenWidth)
                return right;
            return Math.max(0, host.x - 8 - width);
        }
        y: host ? Math.max(0, Math.min(host.y + buttonY, screenHeight - height)) : 0

        Rectangle {
            id: box

            objectName: "tooltipBox"
            width: root.hasImage ? Math.max(boxText.width, picture.width) + 10 : boxText.width + 10
            height: root.hasImage ? boxText.height + picture.height + 15 : boxText.height + 10
            color: "#242424"
            border.width: 1
            border.color: "#e6e6e6"

            Text {
                id: boxText

                objectName: "tooltipText"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: root.hasImage ? undefined : parent.verticalCenter
                anchors.top: root.hasImage ? parent.top : undefined
                anchors.topMargin: 5
                text: root.tooltipText
                color: "#e6e6e6"
            }

            Image {
                id: picture

                objectName: "tooltipPicture"
                visible: root.hasImage
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: boxText.bottom
                anchors.topMargin: 5
                // The size the hero itself would have at the current hero size.
                width: sourceSize.width / 10 * heroController.heroSize
                height: sourceSize.height / 10 * heroController.heroSize
                source: root.tooltipImage
            }
        }
    }

    Timer {
        id: hideTimer

        objectName: "tooltipTimer"
        interval: 3000
        repeat: false
        onTriggered: root.boxShown = false
    }
}
