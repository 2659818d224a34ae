import QtQuick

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
    // Said by the window's help line (HelpLine) while the box has the keyboard focus; empty for
    // none.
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

    // The accepted texts as one compact pattern: the tree of their characters, in which branches
    // that end alike share one character class.
    function acceptedTexts() {
        const unit = Math.pow(10, decimals);
        const tree = {};
        const add = text => {
            let node = tree;
            for (const c of text)
                node = node[c] = node[c] || {};
            node.end = true;
        };
        for (let i = Math.round(minimum * unit); i <= Math.round(maximum * unit); ++i) {
            if (i % unit === 0)
                add(String(i / unit));
            if (decimals > 0)
                add((i / unit).toFixed(decimals));
        }
        const pattern = node => {
            const bySuffix = {};
            for (const c of Object.keys(node).filter(k => k !== "end")) {
                const rest = pattern(node[c]);
                (bySuffix[rest] = bySuffix[rest] || []).push(c.replace(/[.-]/, "\\$&"));
            }
            const branches = Object.keys(bySuffix).map(rest => (bySuffix[rest].length > 1 ? "[" + bySuffix[rest].join("") + "]" : bySuffix[rest][0]) + rest);
            if (branches.length === 0)
                return "";
            const group = "(?:" + branches.join("|") + ")";
            return node.end ? group + "?" : group;
        };
        return new RegExp("^" + pattern(tree) + "$");
    }

    width: 50
    height: 20
    color: "white"
    radius: 2
    // Blue while it takes the keys, as the other fields and the buttons.
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? "#3d57b8" : "#000000"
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

        // All of the box takes the click that gives it the focus.
        anchors.fill: parent
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 14
        clip: true
        selectByMouse: true
        activeFocusOnTab: true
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
}
