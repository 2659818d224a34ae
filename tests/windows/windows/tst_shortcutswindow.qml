import QtQuick
import QtTest

WindowTestCase {
    name: "ShortcutsWindow"
    windowName: "ShortcutsWindow"

    property int hides: 0
    property int stops: 0

    function countHide() {
        ++hides;
    }

    function countStop() {
        ++stops;
    }

    // Presses the modifiers (left hand unless named "R"), then the key, then lets all go.
    function chord(modifiers, key) {
        const keys = {
            "Shift": Qt.Key_Shift,
            "Ctrl": Qt.Key_Control,
            "Alt": Qt.Key_Alt
        };
        const held = modifiers.map(m => [keys[m.replace("R", "")], m.endsWith("R")]);
        for (const [k, right] of held)
            keyboard.desktopKey(heroController, k, right, true);
        keyboard.desktopKey(heroController, key, false, true);
        keyboard.desktopKey(heroController, key, false, false);
        for (const [k, right] of held)
            keyboard.desktopKey(heroController, k, right, false);
    }

    function capture(fieldName, modifiers, key) {
        const chordField = field(fieldName);
        verify(keyboard.focus(findChild(chordField, "chordInput")));
        verify(heroController.capturingChord);
        chord(modifiers, key);
        return chordField;
    }

    function init() {
        heroController.restoreDefaultChords();
        openWindow();
        hides = 0;
        stops = 0;
        heroController.pointerOnOff.connect(countHide);
        heroController.stopGame.connect(countStop);
    }

    function cleanup() {
        heroController.pointerOnOff.disconnect(countHide);
        heroController.stopGame.disconnect(countStop);
    }

    function test_showsTheChords() {
        compare(field("pointerOnOffField").text, "Left Shift + Left Ctrl + Left Alt + X");
        compare(field("stopGameField").text, "Left Shift + Left Ctrl + Left Alt + S");
        chord(["Shift", "Ctrl", "Alt"], Qt.Key_X);
        compare(hides, 1);
    }

    function test_captureAndSave() {
        const pointerField = capture("pointerOnOffField", ["CtrlR", "Shift"], Qt.Key_F5);
        compare(pointerField.text, "Left Shift + Right Ctrl + F5");
        // Captured, not acted on, and nothing changes before Save New.
        compare(hides, 0);
        compare(heroController.pointerOnOffChord, "Left Shift + Left Ctrl + Left Alt + X");
        mouseClick(field("savePointerOnOff"));
        compare(heroController.pointerOnOffChord, "Left Shift + Right Ctrl + F5");
        compare(store.value("shortcuts/pointerOnOff"), "Left Shift + Right Ctrl + F5");
        verify(!heroController.capturingChord, "the button took the focus");
        // The new chord works at once, the old one no longer.
        chord(["Shift", "CtrlR"], Qt.Key_F5);
        chord(["Shift", "Ctrl", "Alt"], Qt.Key_X);
        compare(hides, 1);
    }

    function test_refused_data() {
        return [{
                "tag": "no modifier",
                "field": "stopGameField",
                "button": "saveStopGame",
                "modifiers": [],
                "key": Qt.Key_Q,
                "message": "no modifier"
            }, {
                "tag": "the other chord",
                "field": "stopGameField",
                "button": "saveStopGame",
                "modifiers": ["Shift", "Ctrl", "Alt"],
                "key": Qt.Key_X,
                "message": "already the other chord"
            }];
    }

    function test_refused(data) {
        capture(data.field, data.modifiers, data.key);
        mouseClick(field(data.button));
        verify(field("message").text.indexOf(data.message) >= 0, field("message").text);
        compare(heroController.stopGameChord, "Left Shift + Left Ctrl + Left Alt + S");
        compare(store.value("shortcuts/stopGame"), "Left Shift + Left Ctrl + Left Alt + S");
        chord(["Shift", "Ctrl", "Alt"], Qt.Key_S);
        compare(stops, 1);
    }

    function test_default() {
        capture("stopGameField", ["Alt"], Qt.Key_F9);
        mouseClick(field("saveStopGame"));
        compare(heroController.stopGameChord, "Left Alt + F9");
        mouseClick(field("defaultButton"));
        compare(heroController.stopGameChord, "Left Shift + Left Ctrl + Left Alt + S");
        compare(field("stopGameField").text, "Left Shift + Left Ctrl + Left Alt + S");
        compare(store.value("shortcuts/stopGame"), "Left Shift + Left Ctrl + Left Alt + S");
        chord(["Shift", "Ctrl", "Alt"], Qt.Key_S);
        chord(["Alt"], Qt.Key_F9);
        compare(stops, 1);
    }
}
