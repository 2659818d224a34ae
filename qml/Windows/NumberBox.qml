import QtQuick
import QtQuick.Controls

// A white box holding one number of a controller. It shows `value` / `divisor` and, when the user
// types a number the box accepts, reports it × `divisor` through edited(). It writes nothing for
// an empty or incomplete entry ("", "-", "1."), nothing when the value reaches it from the
// controller, and shows the controller's value again when it loses the focus.
// Numbers are read and shown with a dot whatever the locale: the box accepts exactly the texts
// of the numbers from `minimum` to `maximum` with at most `decimals` decimals, and a prefix of one of
// them may stand while typing. Anything else cannot be typed.
Rectangle {
    id: box

    property real value: 0
    property real divisor: 1
    property real minimum: 1
    property real maximum: 10
    property int decimals: 0
    property alias maximumLength: input.maximumLength
    // Shown under the box while it has the keyboard focus; empty for none.
    property string help: ""
    readonly property alias text: input.text
    readonly property alias input: input

    signal edited(real value)

    function shownText() {
        const shown = value / divisor;
        // Halves round upwards (1.5 minutes shows 2); decimals show without trailing zeros.
        return decimals > 0 ? String(Number(shown.toFixed(decimals))) : shown.toFixed(0);
    }

    function showValue() {
        input.text = shownText();
    }

    function acceptedTexts() {
        const unit = Math.pow(10, decimals);
        const texts = [];
        for (let i = Math.round(minimum * unit); i <= Math.round(maximum * unit); ++i) {
            if (i % unit === 0)
                texts.push(String(i / unit));
            if (decimals > 0)
                texts.push((i / unit).toFixed(decimals));
        }
        return new RegExp("^(?:" + texts.join("|").replace(/[.]/g, "\\.") + ")$");
    }

    width: 50
    height: 20
    color: "white"
    radius: 2
    border.width: 1
    border.color: "#000000"
    Component.onCompleted: showValue()
    // A value from the controller replaces the text, unless it is the number being typed.
    onValueChanged: {
        if (!(input.activeFocus && input.acceptableInput && Number(input.text) * divisor === value))
            showValue();
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        acceptedButtons: Qt.NoButton
    }

    TextInput {
        id: input

        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: 14
        clip: true
        selectByMouse: true
        validator: RegularExpressionValidator {
            regularExpression: box.acceptedTexts()
        }
        onTextEdited: {
            if (acceptableInput)
                box.edited(Number(text) * box.divisor);
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                box.showValue();
        }
    }

    ToolTip {
        parent: box
        y: box.height + 4
        // Long help wraps inside the window.
        width: Math.min(implicitWidth, box.Window.width - 2 * margins)
        visible: box.help !== "" && input.activeFocus
        text: box.help
        delay: 0
        timeout: -1
    }
}
