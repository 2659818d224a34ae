import QtQuick
import QtQuick.Controls

// The choice of the hero: one radio button per hero of the roster, checked for the controller's
// current hero. A choice goes to the roster and to the controller, which stores it and loads the
// hero's size and offsets.
Window {
    id: heroManagerWindow

    readonly property var heroNames: [qsTr("Zorbulon"), qsTr("Wraith Emerald"), qsTr("Wraith Purple"), qsTr("Cat"), qsTr("Dog"), qsTr("Knight"), qsTr("Pirate"), qsTr("Snowman"), qsTr("Predator"), qsTr("Alien"), qsTr("Orc"), qsTr("Pirate 2"), qsTr("Knight 2"), qsTr("Troll"), qsTr("Troll 2"), qsTr("Candy"), qsTr("Bird"), qsTr("Kunoichi"), qsTr("Ninja")]

    signal heroChanged(int heroNr)

    width: minimumWidth
    height: 300
    minimumWidth: Math.max(400, buttons.width + 40)
    minimumHeight: 300
    visible: false
    title: qsTr("Hero Manager")
    flags: Qt.Dialog
    // The stored hero reaches the roster when the window is made.
    Component.onCompleted: heroChanged(heroController.currentHero)

    // Three balanced columns, read downwards: 7, 7 and 5 heroes, each column as wide as its
    // longest name.
    Grid {
        id: buttons

        x: 20
        y: 15
        flow: Grid.TopToBottom
        rows: Math.ceil(heroManagerWindow.heroNames.length / 3)
        columnSpacing: 20

        Repeater {
            model: heroManagerWindow.heroNames

            RadioButton {
                objectName: "hero" + index
                height: 25
                padding: 0
                spacing: 6
                font.pixelSize: 15
                text: modelData
                // The buttons share one parent, so checking one unchecks the others.
                checked: heroController.currentHero === index
                onCheckedChanged: {
                    if (checked) {
                        heroManagerWindow.heroChanged(index);
                        heroController.currentHero = index;
                    }
                }
            }
        }
    }

    FlatButton {
        objectName: "hideButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        text: qsTr("Hide")
        onClicked: heroManagerWindow.hide()
    }
}
