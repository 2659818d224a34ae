import QtQuick
import QtTest

WindowTestCase {
    name: "SettingsWindow"
    windowName: "SettingsWindow"

    function init() {
        heroController.currentHero = 0;
        heroController.heroSize = 3;
        heroController.heroOpacity = 10;
        heroController.boredInterval = 10000;
        heroController.movementThreshold = 4.5;
        heroController.mouseAcceleration = 1;
        heroController.stillnessDistance = 1;
        heroController.dragStartDistance = 1;
        heroController.trailMouse = false;
        heroController.fullCursorTurn = false;
        gameController.gameLength = 60000;
        gameController.gameInterval = 300000;
        gameController.playGames = false;
        openWindow();
    }

    // Typing a number writes the converted value to the controller and the store at once.
    function test_typingWrites_data() {
        return [{
                "tag": "size 2.5",
                "box": "heroSize",
                "typed": "2.5",
                "property": "heroSize",
                "expected": 2.5,
                "key": "heroSettings/0/size"
            }, {
                "tag": "opacity 7",
                "box": "heroOpacity",
                "typed": "7",
                "property": "heroOpacity",
                "expected": 7,
                "key": "heroSettings/opacity"
            }, {
                "tag": "boredom 3 s",
                "box": "boredInterval",
                "typed": "3",
                "property": "boredInterval",
                "expected": 3000,
                "key": "heroSettings/boredInterval"
            }, {
                "tag": "threshold 6.5",
                "box": "movementThreshold",
                "typed": "6.5",
                "property": "movementThreshold",
                "expected": 6.5,
                "key": "heroSettings/movementThreshold"
            }, {
                "tag": "acceleration 4",
                "box": "mouseAcceleration",
                "typed": "4",
                "property": "mouseAcceleration",
                "expected": 4,
                "key": "heroSettings/mouseAcceleration"
            }, {
                "tag": "stillness 10",
                "box": "stillnessDistance",
                "typed": "10",
                "property": "stillnessDistance",
                "expected": 10,
                "key": "heroSettings/stillnessDistance"
            }, {
                "tag": "drag start 2",
                "box": "dragStartDistance",
                "typed": "2",
                "property": "dragStartDistance",
                "expected": 2,
                "key": "heroSettings/dragStartDistance"
            }, {
                "tag": "games last 2 min",
                "box": "gameLength",
                "typed": "2",
                "controller": gameController,
                "property": "gameLength",
                "expected": 120000,
                "key": "gameSettings/gameLength"
            }, {
                "tag": "game interval 7 min",
                "box": "gameInterval",
                "typed": "7",
                "controller": gameController,
                "property": "gameInterval",
                "expected": 420000,
                "key": "gameSettings/interval"
            }];
    }

    function test_typingWrites(data) {
        const box = field(data.box);
        typeInto(box, data.typed);
        compare((data.controller || heroController)[data.property], data.expected);
        compare(Number(store.value(data.key)), data.expected);
        compare(box.text, data.typed);
        leave(box);
        compare(box.text, data.typed);
    }

    // Text the box cannot hold is refused key by key; what stands is written only when complete.
    function test_refusedKeys_data() {
        return [{
                "tag": "fourth size character",
                "box": "heroSize",
                "typed": "2.55",
                "shown": "2.5",
                "property": "heroSize",
                "expected": 2.5
            }, {
                "tag": "size over 10",
                "box": "heroSize",
                "typed": "11",
                "shown": "1",
                "property": "heroSize",
                "expected": 1
            }, {
                "tag": "size with a comma",
                "box": "heroSize",
                "typed": "2,5",
                "shown": "2",
                "property": "heroSize",
                "expected": 2
            }, {
                "tag": "opacity 0",
                "box": "heroOpacity",
                "typed": "07",
                "shown": "7",
                "property": "heroOpacity",
                "expected": 7
            }, {
                "tag": "opacity over 10",
                "box": "heroOpacity",
                "typed": "11",
                "shown": "1",
                "property": "heroOpacity",
                "expected": 1
            }, {
                "tag": "boredom minus",
                "box": "boredInterval",
                "typed": "-4",
                "shown": "4",
                "property": "boredInterval",
                "expected": 4000
            }, {
                "tag": "threshold two decimals",
                "box": "movementThreshold",
                "typed": "4.25",
                "shown": "4.2",
                "property": "movementThreshold",
                "expected": 4.2
            }];
    }

    function test_refusedKeys(data) {
        const box = field(data.box);
        typeInto(box, data.typed);
        compare(box.text, data.shown);
        fuzzyCompare(heroController[data.property], data.expected, 1e-6);
    }

    // An empty or incomplete box writes nothing, and shows the stored value again when it is left.
    function test_incompleteWritesNothing_data() {
        return [{
                "tag": "empty size",
                "box": "heroSize",
                "typed": "",
                "property": "heroSize",
                "key": "heroSettings/0/size",
                "stored": 3
            }, {
                "tag": "size 1.",
                "box": "heroSize",
                "typed": "1.5",
                "erased": 1,
                "property": "heroSize",
                "key": "heroSettings/0/size",
                "stored": 1.5
            }, {
                "tag": "empty opacity",
                "box": "heroOpacity",
                "typed": "",
                "property": "heroOpacity",
                "key": "heroSettings/opacity",
                "stored": 10
            }, {
                "tag": "empty boredom",
                "box": "boredInterval",
                "typed": "",
                "property": "boredInterval",
                "key": "heroSettings/boredInterval",
                "stored": 10000
            }];
    }

    function test_incompleteWritesNothing(data) {
        const box = field(data.box);
        typeInto(box, data.typed);
        for (let i = 0; i < (data.erased || 0); ++i)
            keyboard.erase(box.input);
        const left = data.typed.slice(0, data.typed.length - (data.erased || 0));
        compare(box.text, left);
        compare(heroController[data.property], data.stored);
        compare(Number(store.value(data.key)), data.stored);
        leave(box);
        compare(box.text, String(data.stored / (data.box === "boredInterval" ? 1000 : 1)));
    }

    // The boxes show the controllers' values, and opening the window writes nothing back.
    function test_showsWithoutWriting() {
        heroController.boredInterval = 2500;
        heroController.heroSize = 1.1;
        gameController.gameLength = 90000;
        const fresh = openWindow();
        compare(findChild(fresh, "boredInterval").text, "3");
        compare(findChild(fresh, "heroSize").text, "1.1");
        // 1.5 minutes rounds up.
        compare(findChild(fresh, "gameLength").text, "2");
        compare(heroController.boredInterval, 2500);
        compare(Number(store.value("heroSettings/boredInterval")), 2500);
        compare(gameController.gameLength, 90000);
        compare(Number(store.value("gameSettings/gameLength")), 90000);
        // A change elsewhere reaches the box.
        heroController.heroSize = 4;
        compare(findChild(fresh, "heroSize").text, "4");
    }

    function test_switches_data() {
        return [{
                "tag": "trail",
                "box": "trailMouse",
                "key": "heroSettings/trailMouse"
            }, {
                "tag": "full turn",
                "box": "fullCursorTurn",
                "key": "heroSettings/fullCursorTurn"
            }, {
                "tag": "play games",
                "box": "playGames",
                "controller": gameController,
                "key": "gameSettings/active"
            }];
    }

    function test_switches(data) {
        const box = field(data.box);
        const controller = data.controller || heroController;
        verify(!box.checked);
        mouseClick(box);
        verify(controller[data.box]);
        compare(store.value(data.key), true);
        mouseClick(box);
        verify(!controller[data.box]);
        compare(store.value(data.key), false);
        // A change elsewhere reaches the box.
        controller[data.box] = true;
        verify(box.checked);
        controller[data.box] = false;
    }

    // Play Game asks for a game and hides the window; Stop Game asks to stop and leaves it open.
    function test_gameButtons() {
        let asked = [];
        shown.playGames.connect(() => asked.push("play"));
        shown.stopGame.connect(() => asked.push("stop"));
        mouseClick(field("playButton"));
        mouseClick(field("stopButton"));
        compare(asked, ["play", "stop"]);
        verify(shown.visible);
    }

    // The desktop and update boxes show and write the application controller's properties (what
    // those do to the autostart entry and the store is the controller's own test).
    function test_desktopSwitches_data() {
        return [{
                "tag": "start with the desktop",
                "box": "startWithDesktop",
                "initially": false
            }, {
                "tag": "hide over full screen",
                "box": "hideOverFullScreen",
                "initially": true
            }, {
                "tag": "tell when no update is available",
                "box": "tellNoUpdate",
                "initially": true
            }];
    }

    function test_desktopSwitches(data) {
        const box = field(data.box);
        compare(box.checked, data.initially);
        mouseClick(box);
        compare(appController[data.box], !data.initially);
        mouseClick(box);
        compare(appController[data.box], data.initially);
        appController[data.box] = !data.initially;
        compare(box.checked, !data.initially);
        appController[data.box] = data.initially;
    }

    function test_pauseRelabels() {
        const button = field("pauseButton");
        const order = [];
        shown.pauseHero.connect(() => order.push(shown.heroPaused));
        compare(button.text, "Pause");
        mouseClick(button);
        compare(button.text, "Unpause");
        mouseClick(button);
        compare(button.text, "Pause");
        // The signal comes before the flip, so its handler reads the state before the click.
        compare(order, [false, true]);
    }
}
