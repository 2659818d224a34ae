import QtQuick
import QtQuick.Controls

// Tells the user why the overlay stays hidden while no compositing manager runs.
Window {
    id: compositorDialog

    // The user closed it or pressed OK: it stays away until the compositor comes and goes again.
    signal dismissed

    title: qsTr("Zorbulon needs a compositor")
    width: 480
    height: compositorColumn.implicitHeight + 40
    visible: false
    onClosing: dismissed()

    Column {
        id: compositorColumn

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        Label {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("No compositing manager runs on this desktop, so Zorbulon's transparent overlay would paint the whole screen black. The hero stays hidden until a compositor starts (for example picom or xcompmgr, or your desktop's own compositing setting); it then appears by itself.")
        }

        Button {
            objectName: "okButton"
            anchors.right: parent.right
            text: qsTr("OK")
            onClicked: {
                compositorDialog.dismissed();
                compositorDialog.visible = false;
            }
        }
    }
}
