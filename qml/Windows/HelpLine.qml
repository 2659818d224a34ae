import QtQuick

// The help of the control that has the keyboard focus (its `help` property), or `fallback`. It
// stands in a place of its own, so it covers no control and takes no click.
Text {
    property string fallback: ""
    readonly property string focusedHelp: {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (typeof item.help === "string" && item.help !== "")
                return item.help;
        }
        return "";
    }

    text: focusedHelp !== "" ? focusedHelp : fallback
    wrapMode: Text.Wrap
    font.pixelSize: 13
    color: "#404040"
}
