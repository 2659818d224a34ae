import QtQuick
import QtTest

// A test case for one settings window: makes the window from the program's resources, shows it,
// and types into its boxes.
TestCase {
    id: testCase

    property string windowName
    // The folder of the window's document under qrc:/qml/.
    property string windowFolder: "Windows"
    property var shown: null

    function openWindow() {
        const component = Qt.createComponent("qrc:/qml/" + windowFolder + "/" + windowName + ".qml");
        compare(component.status, Component.Ready, component.errorString());
        shown = createTemporaryObject(component, testCase);
        verify(shown);
        shown.show();
        tryVerify(() => shown.active || shown.visible);
        return shown;
    }

    function field(name) {
        const found = findChild(shown.contentItem, name);
        verify(found, name);
        return found;
    }

    // Focuses the box and types `text` over whatever it held.
    function typeInto(box, text) {
        verify(keyboard.focus(box.input), "focus in " + box.objectName);
        keyboard.clear(box.input);
        keyboard.type(box.input, text);
    }

    // Takes the focus away from the box, as a click elsewhere does.
    function leave(box) {
        box.input.focus = false;
        verify(!box.input.activeFocus);
    }

    when: windowShown
}
