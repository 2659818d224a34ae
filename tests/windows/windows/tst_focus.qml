import QtQuick
import QtTest

// Every window's controls, in reading order. A press at a control's centre gives it the keyboard
// focus, whichever hint shows at that moment (the help of the box that had the focus, the "?"
// box); no hint covers a control; and Tab visits the controls in the same order, round.
WindowTestCase {
    id: testCase

    name: "Focus"

    // Controls by object name, in reading order: the left column down, then the right one, then
    // the rows below and the buttons from left to right.
    readonly property var windows: [{
            "name": "SettingsWindow",
            "controls": ["heroSize", "heroSizeHelp", "heroOpacity", "boredInterval", "gameLength", "movementThreshold", "gameInterval", "mouseAcceleration", "stillnessDistance", "dragStartDistance", "trailMouse", "fullCursorTurn", "playGames", "startWithDesktop", "hideOverFullScreen", "tellNoUpdate", "playButton", "stopButton", "hideButton", "pauseButton", "exitButton"]
        }, {
            "name": "GameProbabilityWindow",
            "controls": ["cryptoGameProb", "meteorGameProb", "snakeGameProb", "hideButton"]
        }, {
            "name": "OffsetsWindow",
            "controls": ["heroPosOffsetX", "heroPosOffsetY", "heroPunchOffsetX", "heroPunchOffsetY", "hideButton"]
        }, {
            "name": "HeroManagerWindow",
            "controls": Array.from({
                    "length": 19
                }, (_, i) => "hero" + i).concat(["hideButton"])
        }, {
            "name": "ShortcutsWindow",
            "controls": ["pointerOnOffField", "savePointerOnOff", "stopGameField", "saveStopGame", "defaultButton", "hideButton"]
        }, {
            "name": "JokeManagerWindow",
            "controls": ["tellAgainButton", "hideButton"]
        }, {
            "name": "MenuWindow",
            "folder": "Components",
            "controls": ["menuEntry0", "menuEntry1", "menuEntry3"]
        }]

    function open(data) {
        windowFolder = data.folder || "Windows";
        windowName = data.name;
        openWindow();
        if (data.name === "MenuWindow")
            shown.entries = [{
                    "text": "Settings",
                    "action": () => {}
                }, {
                    "text": "Offsets",
                    "action": () => {}
                }, {
                    "separator": true
                }, {
                    "text": "Quit",
                    "action": () => {}
                }];
        verify(keyboard.focus(shown.contentItem), "the window takes the keyboard");
        return data.controls.map(name => field(name));
    }

    // The control holding the keyboard focus: the one of `controls` that is or holds the
    // window's focused item.
    function focused(controls) {
        for (let item = shown.activeFocusItem; item; item = item.parent) {
            const i = controls.indexOf(item);
            if (i >= 0)
                return item.objectName;
        }
        return shown.activeFocusItem ? "(" + shown.activeFocusItem + ")" : "(nothing)";
    }

    function area(item) {
        const p = item.mapToItem(shown.contentItem, 0, 0);
        return Qt.rect(p.x, p.y, item.width, item.height);
    }

    function overlap(a, b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    // A press at the centre and a release away from every control: the control takes the focus
    // on the press, and nothing is clicked (Hide would hide the window, Exit end the test).
    function pressAtCentre(control) {
        mousePress(control);
        mouseMove(shown.contentItem, 1, 1, -1, Qt.LeftButton);
        mouseRelease(shown.contentItem, 1, 1);
    }

    function test_pressGivesFocus_data() {
        return windows.map(w => Object.assign({
                        "tag": w.name
                    }, w));
    }

    function test_pressGivesFocus(data) {
        const controls = open(data);
        const helpLine = findChild(shown.contentItem, "helpLine");
        const tooltip = findChild(shown.contentItem, "heroSizeHelp");
        // The controls whose focus brings up a hint, and none for the others.
        const hinting = controls.filter(c => typeof c.help === "string" && c.help !== "");
        const before = hinting.length > 0 ? hinting : [null];
        for (const target of controls) {
            for (const previous of before) {
                if (tooltip && !tooltip.boxShown)
                    mouseClick(tooltip);
                if (previous && previous !== target) {
                    pressAtCentre(previous);
                    compare(focused(controls), previous.objectName, "a press on " + previous.objectName);
                    compare(helpLine.text, previous.help, "the help of " + previous.objectName + " shows");
                    for (const c of controls)
                        verify(!overlap(area(helpLine), area(c)), "the help line clear of " + c.objectName);
                }
                pressAtCentre(target);
                compare(focused(controls), target.objectName, (previous ? "after " + previous.objectName + ": " : "") + "a press on " + target.objectName);
            }
        }
        // The "?" box stands beside the window, over none of its controls.
        if (tooltip) {
            if (!tooltip.boxShown)
                mouseClick(tooltip);
            const box = findChild(tooltip, "tooltipWindow");
            verify(box.visible);
            verify(box.x >= shown.x + shown.width || box.x + box.width <= shown.x, "the ? box at " + [box.x, box.y, box.width, box.height] + " is beside the window at " + [shown.x, shown.y, shown.width, shown.height]);
        }
    }

    function test_tabOrder_data() {
        return test_pressGivesFocus_data();
    }

    function test_tabOrder(data) {
        const controls = open(data);
        pressAtCentre(controls[0]);
        const visited = [focused(controls)];
        for (let i = 0; i < controls.length; ++i) {
            keyboard.key(shown.contentItem, Qt.Key_Tab);
            visited.push(focused(controls));
        }
        // Round to the first again.
        compare(visited, data.controls.concat([data.controls[0]]));
        keyboard.key(shown.contentItem, Qt.Key_Backtab);
        compare(focused(controls), data.controls[data.controls.length - 1], "Shift+Tab goes back");
    }
}
