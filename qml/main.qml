import QtQuick
import QtQuick.Window
import Qt.labs.platform

Window {
    id: mainWindow

    width: Screen.desktopAvailableWidth
    height: Screen.desktopAvailableHeight
    visible: true
    title: qsTr("Zorbulon")
    color: "transparent"
    flags: Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.WindowTransparentForInput
           | Qt.WindowDoesNotAcceptFocus | Qt.X11BypassWindowManagerHint

    SystemTrayIcon {
        id: trayIcon
        visible: true
        icon.source: "qrc:/res/icon.png"
        onActivated: smth.open()

        menu: Menu {
            id: smth
            MenuItem {
                text: qsTr("Quit")
                onTriggered: Qt.quit()
            }
        }
    }
}
