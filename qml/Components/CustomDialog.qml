import QtQuick

// A message panel with a picture and an OK button. Whoever uses it makes it visible; OK hides it
// and then reports completed().
Item {
    id: root

    property string title: ""
    property string message: ""

    signal completed

    width: 800
    height: 500
    visible: false

    Rectangle {
        id: panel

        objectName: "dialogPanel"
        anchors.fill: parent
        color: "white"
        border.width: 2
        border.color: "#000000"
        radius: 5

        Text {
            objectName: "dialogTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            text: root.title
            font.pixelSize: 25
            color: "#000000"
        }

        Image {
            objectName: "dialogPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 100
            width: 520
            height: 200
            source: "qrc:/res/perm-error.png"
        }

        Text {
            objectName: "dialogMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 350
            text: root.message
            font.pixelSize: 20
            color: "#000000"
        }

        Rectangle {
            id: okButton

            objectName: "okButton"
            anchors.horizontalCenter: parent.horizontalCenter
            y: panel.height - 50
            width: 80
            height: 40
            color: "#0984E3"
            border.width: 1
            border.color: "#000000"
            radius: 5

            Text {
                objectName: "okCaption"
                anchors.centerIn: parent
                text: qsTr("OK")
                font.pixelSize: 22
                color: "#ffffff"
            }

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.visible = false;
                    root.completed();
                }
            }
        }
    }
}
