import QtQuick
import QtTest

WindowTestCase {
    id: testCase

    name: "HeroManagerWindow"
    windowName: "HeroManagerWindow"

    property var reported: []

    function record(heroNr) {
        reported.push(heroNr);
    }

    function init() {
        heroController.currentHero = 0;
        openWindow();
        shown.heroChanged.connect(record);
        reported = [];
    }

    function checkedButtons() {
        const result = [];
        for (let i = 0; i < 19; ++i) {
            if (field("hero" + i).checked)
                result.push(i);
        }
        return result;
    }

    function test_nineteenHeroesInThreeColumns() {
        compare(checkedButtons(), [0]);
        compare([field("hero8").x, field("hero8").y], [20, 220]);
        compare([field("hero9").x, field("hero9").y], [170, 20]);
        compare([field("hero18").x, field("hero18").y], [280, 20]);
    }

    function test_checkingNinja() {
        mouseClick(field("hero18"));
        compare(reported, [18]);
        compare(heroController.currentHero, 18);
        compare(checkedButtons(), [18]);
        compare(Number(store.value("heroSettings/currentHero")), 18);
        // The ninja's defaults: size 5, position (0, 0), punch (6, -2).
        compare(heroController.heroSize, 5);
        compare([heroController.heroPosOffsetX, heroController.heroPosOffsetY], [0, 0]);
        compare([heroController.heroPunchOffsetX, heroController.heroPunchOffsetY], [6, -2]);
        compare(Number(store.value("heroSettings/18/size")), 5);
        compare(Number(store.value("heroSettings/18/punchOffsetX")), 6);
    }

    function test_checkingTheCheckedButtonChangesNothing() {
        let changes = 0;
        const count = () => ++changes;
        heroController.currentHeroChanged.connect(count);
        mouseClick(field("hero0"));
        mouseClick(findChild(field("hero0"), "heroLabel"));
        heroController.currentHeroChanged.disconnect(count);
        compare(reported, []);
        compare(changes, 0);
        compare(checkedButtons(), [0]);
    }

    // A hero chosen elsewhere checks its button and reaches the roster too.
    function test_followsTheController() {
        heroController.currentHero = 12;
        compare(checkedButtons(), [12]);
        compare(reported, [12]);
    }

    function test_labelSelects() {
        const label = findChild(field("hero3"), "heroLabel");
        verify(label);
        compare(label.text, "Cat");
        mouseClick(label);
        compare(heroController.currentHero, 3);
        compare(reported, [3]);
    }
}
