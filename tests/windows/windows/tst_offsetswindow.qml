import QtQuick
import QtTest

WindowTestCase {
    name: "OffsetsWindow"
    windowName: "OffsetsWindow"

    readonly property var boxes: ["heroPosOffsetX", "heroPosOffsetY", "heroPunchOffsetX", "heroPunchOffsetY"]

    function texts() {
        return boxes.map(name => field(name).text);
    }

    function init() {
        heroController.currentHero = 0;
        openWindow();
    }

    function test_freshStoreShowsHeroZero() {
        compare(texts(), ["10", "10", "10", "-5"]);
    }

    // A lone minus writes nothing; every keystroke that changes the number is one write.
    function test_negativeNumberKeyByKey() {
        const box = field("heroPosOffsetY");
        const writes = [];
        const record = () => writes.push(heroController.heroPosOffsetY);
        heroController.heroPosOffsetYChanged.connect(record);
        verify(keyboard.focus(box.input));
        keyboard.clear(box.input);
        keyboard.type(box.input, "-");
        compare(box.text, "-");
        compare(writes, []);
        compare(Number(store.value("heroSettings/0/posOffsetY")), 10);
        keyboard.type(box.input, "1");
        compare(writes, [-1]);
        compare(Number(store.value("heroSettings/0/posOffsetY")), -1);
        keyboard.type(box.input, "2");
        compare(writes, [-1, -12]);
        compare(Number(store.value("heroSettings/0/posOffsetY")), -12);
        heroController.heroPosOffsetYChanged.disconnect(record);
        heroController.heroPosOffsetY = 10;
    }

    function test_rangeAndEmpty_data() {
        return [{
                "tag": "over 100",
                "typed": "150",
                "shown": "15",
                "stored": 15
            }, {
                "tag": "under -999",
                "typed": "-1000",
                "shown": "-100",
                "stored": -100
            }, {
                "tag": "empty",
                "typed": "",
                "shown": "",
                "stored": 10
            }];
    }

    function test_rangeAndEmpty(data) {
        const box = field("heroPunchOffsetX");
        typeInto(box, data.typed);
        compare(box.text, data.shown);
        compare(heroController.heroPunchOffsetX, data.stored);
        compare(Number(store.value("heroSettings/0/punchOffsetX")), data.stored);
        leave(box);
        compare(box.text, String(data.stored));
        heroController.heroPunchOffsetX = 10;
    }

    // Another hero chosen elsewhere brings its own offsets into the boxes.
    function test_followsTheHero() {
        heroController.currentHero = 5;
        compare(texts(), ["2", "-2", "2", "0"]);
        heroController.currentHero = 0;
        compare(texts(), ["10", "10", "10", "-5"]);
    }
}
