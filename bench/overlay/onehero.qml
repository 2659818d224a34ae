import QtQuick
import QtQuick.Window
import "qrc:/qml/Components"

// The overlay with the default hero alone.
Window {
    width: Screen.desktopAvailableWidth
    height: Screen.desktopAvailableHeight
    visible: true
    title: "Zorbulon"
    color: "transparent"
    flags: Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.WindowTransparentForInput | Qt.WindowDoesNotAcceptFocus | Qt.X11BypassWindowManagerHint

    Hero {
        quoteImg: "qrc:/res/zorbulon/quote.gif"
        boredImg: "qrc:/res/zorbulon/bored.gif"
        leftMouseImg: "qrc:/res/zorbulon/leftmousedown.gif"
        rightMouseImg: "qrc:/res/zorbulon/rightmousedown.gif"
        leftMouseDrag: "qrc:/res/zorbulon/leftmousedrag.gif"
        movingLeftImg: "qrc:/res/zorbulon/moving-left.gif"
        movingRightImg: "qrc:/res/zorbulon/moving-right.gif"
        leftWithLeg: "qrc:/res/zorbulon/left-leg.gif"
        rightWithLeg: "qrc:/res/zorbulon/right-leg.gif"
        goingUpImg: "qrc:/res/zorbulon/up.gif"
        goingDownImg: "qrc:/res/zorbulon/down.gif"
        upLeftArmImg: "qrc:/res/zorbulon/up-left-arm.gif"
        upRightArmImg: "qrc:/res/zorbulon/up-right-arm.gif"
        gameStartImg: "qrc:/res/zorbulon/gamestart.png"
        gameOverImg: "qrc:/res/zorbulon/gameover.png"
    }
}
