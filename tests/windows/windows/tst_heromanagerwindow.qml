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

    // Three columns read downwards, 7, 7 and 5 heroes: none alone in a column.
    function test_nineteenHeroesInBalancedColumns() {
        compare(checkedButtons(), [0]);
        const column = i => field("hero" + i).x;
        const row = i => Math.round((field("hero" + i).y - field("hero0").y) / 25);
        for (let i = 0; i < 19; ++i) {
            const expected = [Math.floor(i / 7), i % 7];
            compare([[column(0), column(7), column(14)].indexOf(column(i)), row(i)], expected, "hero " + i);
        }
        verify(column(0) < column(7) && column(7) < column(14));
        // Each column starts right of the longest name before it.
        verify(column(7) >= column(0) + field("hero1").implicitWidth);
        verify(shown.width >= column(14) + Math.max(...[14, 15, 16, 17, 18].map(i => field("hero" + i).implicitWidth)));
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
        mouseClick(field("hero0"), field("hero0").width - 5, field("hero0").height / 2);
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

    // A click on the name, right of the round button, chooses the hero too.
    function test_nameSelects() {
        const radio = field("hero3");
        compare(radio.text, "Cat");
        mouseClick(radio, radio.width - 5, radio.height / 2);
        compare(heroController.currentHero, 3);
        compare(reported, [3]);
    }
}
