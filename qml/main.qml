import QtQuick
import QtQuick.Window
import QtQuick.Controls
import Qt.labs.platform as Platform
import "Components"
import "Games"

Window {
    id: mainWindow

    // Entries of the tray menu (and of the fallback menu window without a tray), in order.
    readonly property var menuEntries: [{
            "text": qsTr("Quit"),
            "action": function () {
                Qt.quit();
            }
        }]
    property bool permissionsShown: false
    // Windows of their own, not children of the overlay: they must show while it is hidden.
    readonly property Window compositorDialog: compositorDialogComponent.createObject(null)
    readonly property Window menuWindow: menuWindowComponent.createObject(null)

    function updateOverlay() {
        // Without a compositor a transparent window is painted black over the whole desktop.
        visible = appController.compositorRunning || permissionsShown;
        compositorDialog.visible = !appController.compositorRunning && !compositorDialog.dismissed;
    }

    width: Screen.desktopAvailableWidth
    height: Screen.desktopAvailableHeight
    visible: false
    title: qsTr("Zorbulon")
    color: "transparent"
    flags: Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.WindowTransparentForInput | Qt.WindowDoesNotAcceptFocus | Qt.X11BypassWindowManagerHint
    Component.onCompleted: {
        updateOverlay();
        trayCheck.start();
    }

    HeroManager {
        id: heroManager

        // The stored hero shows from the start; later selections come from the hero manager window.
        Component.onCompleted: currHero = heroController.currentHero
    }

    // The game layer goes with the hero: while the pointer chord has it off, the layer is hidden,
    // its game stopped, and the automatic timer starts none.
    GameManager {
        id: gameManager

        anchors.fill: parent
        visible: enabled
        autoStartAllowed: enabled
        onGameStarted: heroManager.gameStarted()
        onGameFinished: heroManager.gameOver()
    }

    CustomDialog {
        id: messageDialog

        x: mainWindow.width / 2 - 400
        y: mainWindow.height / 2 - 250
        z: 5
        title: qsTr("Permissions Error")
        message: qsTr("Zorbulon cannot read the keyboard on this desktop.\nIt needs an X11 session (or XWayland) with the XInput2 extension.")
        visible: false
        onCompleted: Qt.exit(-1)
    }

    Connections {
        function onPermissionsError() {
            console.warn("Global input cannot be captured: showing the permissions dialog");
            mainWindow.flags = Qt.FramelessWindowHint;
            if (!appController.compositorRunning) {
                // No compositor: shrink the window to the dialog instead of blackening the desktop.
                mainWindow.width = messageDialog.width;
                mainWindow.height = messageDialog.height;
                mainWindow.x = (Screen.width - messageDialog.width) / 2;
                mainWindow.y = (Screen.height - messageDialog.height) / 2;
                messageDialog.x = 0;
                messageDialog.y = 0;
            }
            mainWindow.permissionsShown = true;
            messageDialog.visible = true;
            mainWindow.updateOverlay();
        }

        function onPointerOnOff() {
            heroManager.enabled = !heroManager.enabled;
            heroManager.visible = !heroManager.visible;
            gameManager.enabled = !gameManager.enabled;
        }

        target: heroController
    }

    Connections {
        function onCompositorRunningChanged() {
            mainWindow.compositorDialog.dismissed = false;
            mainWindow.updateOverlay();
        }

        target: appController
    }

    Component {
        id: compositorDialogComponent

        Window {
            id: compositorDialog

            property bool dismissed: false

            title: qsTr("Zorbulon needs a compositor")
            width: 480
            height: compositorColumn.implicitHeight + 40
            visible: false
            onClosing: dismissed = true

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
                    anchors.right: parent.right
                    text: qsTr("OK")
                    onClicked: {
                        compositorDialog.dismissed = true;
                        compositorDialog.visible = false;
                    }
                }
            }
        }
    }

    // Without a system tray the menu lives in a small window, so Zorbulon stays reachable.
    Component {
        id: menuWindowComponent

        Window {
            id: menuWindow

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

                Label {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: qsTr("No system tray was found on this desktop, so Zorbulon's menu is in this window.")
                }

                Repeater {
                    model: mainWindow.menuEntries

                    Button {
                        width: menuColumn.width
                        visible: !modelData.separator
                        text: modelData.text || ""
                        onClicked: modelData.action()
                    }
                }
            }
        }
    }

    // A tray host started together with Zorbulon may appear a moment later.
    Timer {
        id: trayCheck

        interval: 3000
        onTriggered: {
            if (!trayIcon.available) {
                console.warn("No system tray available: the menu is shown in its own window");
                mainWindow.menuWindow.show();
            }
        }
    }

    Platform.SystemTrayIcon {
        id: trayIcon

        visible: true
        icon.source: "qrc:/res/icon.png"
        tooltip: qsTr("Zorbulon")
        onActivated: smth.open()

        menu: Platform.Menu {
            id: smth

            Instantiator {
                model: mainWindow.menuEntries
                onObjectAdded: (index, object) => smth.insertItem(index, object)
                onObjectRemoved: (index, object) => smth.removeItem(object)

                delegate: Platform.MenuItem {
                    text: modelData.text || ""
                    separator: !!modelData.separator
                    onTriggered: modelData.action()
                }
            }
        }
    }
}
