import QtQuick
import QtQuick.Controls

// The choice of the hero: one radio button per hero of the roster, checked for the controller's
// current hero. A choice goes to the roster and to the controller, which stores it and loads the
// hero's size and offsets.
Window {
    id: heroManagerWindow

    readonly property var heroNames: [qsTr("Zorbulon"), qsTr("Wraith Emerald"), qsTr("Wraith Purple"), qsTr("Cat"), qsTr("Dog"), qsTr("Knight"), qsTr("Pirate"), qsTr("Snowman"), qsTr("Predator"), qsTr("Alien"), qsTr("Orc"), qsTr("Pirate 2"), qsTr("Knight 2"), qsTr("Troll"), qsTr("Troll 2"), qsTr("Candy"), qsTr("Bird"), qsTr("Kunoichi"), qsTr("Ninja")]

    signal heroChanged(int heroNr)

    width: 400
    height: 300
    minimumWidth: 400
    minimumHeight: 300
    visible: false
    title: qsTr("Hero Manager")
    flags: Qt.Dialog
    // The stored hero reaches the roster when the window is made.
    Component.onCompleted: heroChanged(heroController.currentHero)

    Item {
        id: buttons

        anchors.fill: parent

        Repeater {
            model: heroManagerWindow.heroNames

            RadioButton {
                id: radio

                objectName: "hero" + index
                // Nine heroes in each of the first two columns, the last one alone in the third.
                x: [20, 170, 280][Math.floor(index / 9)]
                y: 20 + 25 * (index % 9)
                padding: 0
                // The buttons share one parent, so checking one unchecks the others.
                checked: heroController.currentHero === index
                onCheckedChanged: {
                    if (checked) {
                        heroManagerWindow.heroChanged(index);
                        heroController.currentHero = index;
                    }
                }

                Text {
                    objectName: "heroLabel"
                    x: 20
                    y: -5
                    font.pixelSize: 15
                    text: modelData

                    TapHandler {
                        onTapped: {
                            if (!radio.checked)
                                radio.toggle();
                        }
                    }
                }
            }
        }
    }

    FlatButton {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        text: qsTr("Hide")
        onClicked: heroManagerWindow.hide()
    }
}
