import QtQuick
import "../Windows"

// Without a system tray the menu lives in a small window, so Zorbulon stays reachable.
Window {
    id: menuWindow

    // The entries of the tray menu: {text, action} or {separator: true}.
    property var entries: []

    title: qsTr("Zorbulon")
    width: 320
    height: menuColumn.implicitHeight + 40
    visible: false
    onClosing: function (close) {
        close.accepted = false;
        menuWindow.showMinimized();
    }

    Column {
        id: menuColumn

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 8

        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("No system tray was found on this desktop, so Zorbulon's menu is in this window.")
        }

        Repeater {
            model: menuWindow.entries

            // The windows' own button: this window must not load QtQuick.Controls (3 MB) for it.
            FlatButton {
                objectName: "menuEntry" + index
                width: menuColumn.width
                height: 28
                visible: !modelData.separator
                text: modelData.text || ""
                onClicked: modelData.action()
            }
        }
    }
}
