import QtQuick
import QtQuick.Controls

// Tells the user what the desktop session lacks for Zorbulon and how to give it (the GNOME
// Shell extension to enable, for example).
Window {
    id: sessionNoticeDialog

    property alias text: noticeText.text

    title: qsTr("Zorbulon on this desktop")
    width: 520
    height: noticeColumn.implicitHeight + 40
    visible: false

    Column {
        id: noticeColumn

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        TextEdit {
            id: noticeText

            // Selectable, so that a command in it can be copied.
            width: parent.width
            wrapMode: Text.WordWrap
            readOnly: true
            selectByMouse: true
            color: palette.windowText
        }

        Button {
            anchors.right: parent.right
            text: qsTr("OK")
            onClicked: sessionNoticeDialog.visible = false
        }
    }
}
