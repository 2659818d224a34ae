import QtQuick
import QtTest
import "qrc:/qml/Components"

// The roster lives in a shown item: the test case itself is never visible.
Item {
    id: stage

    width: 1280
    height: 1000

    TestCase {
        id: testCase

        readonly property var heroIds: ["zorbulon", "wraithEmerald", "wraithPurple", "cat", "dog", "knight", "pirate", "snowman", "predator", "alien", "orc", "pirate2", "knight2", "troll", "troll2", "candy", "bird", "kunoichi", "ninja"]
        readonly property var roles: ["quoteImg", "boredImg", "leftMouseImg", "rightMouseImg", "leftMouseDrag", "movingLeftImg", "movingRightImg", "leftWithLeg", "rightWithLeg", "goingUpImg", "goingDownImg", "upLeftArmImg", "upRightArmImg", "gameStartImg", "gameOverImg"]

        function heroes(manager) {
            return heroIds.map(id => {
                    const h = findChild(manager, id);
                    verify(h, id);
                    return h;
                });
        }

        function makeRoster(properties) {
            const manager = createTemporaryObject(managerComponent, stage, properties || {});
            verify(manager);
            return manager;
        }

        // Ends every hero's start-up bubble at once instead of after six seconds.
        function endBubbles(manager) {
            for (const h of heroes(manager)) {
                for (const name of ["quoteChangeTimer", "qodTimer"]) {
                    const timer = findChild(h, name);
                    timer.stop();
                    timer.triggered();
                }
                tryCompare(findChild(h, "initPosTimer"), "running", false);
            }
        }

        function init() {
            heroController.fullCursorTurn = false;
            heroController.heroSize = 3;
            heroController.posFollowDelay = 35;
            heroController.boredInterval = 10000;
            heroController.movementThreshold = 4.5;
            heroController.mouseDist = 0;
            heroController.heroPosOffsetX = 10;
            heroController.heroPosOffsetY = 10;
            appController.mainScreenHeight = 1000;
        }

        function checkShown(manager, shown) {
            heroes(manager).forEach((h, i) => {
                    compare(h.visible, i === shown, heroIds[i] + " visible with currHero " + manager.currHero);
                    compare(h.enabled, i === shown, heroIds[i] + " enabled with currHero " + manager.currHero);
                    // Only the shown hero decodes its animation.
                    const source = String(findChild(h, "hero").source);
                    compare(source !== "", i === shown && h.quoteImg !== "", heroIds[i] + " source");
                });
        }

        function test_onlyTheSelectedHeroShows() {
            const manager = makeRoster();
            checkShown(manager, 0);
            // Index 7 is the snowman; 19 and -1 name no hero.
            for (let index = -1; index <= 19; ++index) {
                manager.currHero = index;
                checkShown(manager, index === 19 ? -1 : index);
            }
            compare(findChild(manager, "snowman"), heroes(manager)[7]);
        }

        function test_hiddenHeroesKeepReacting() {
            const manager = makeRoster({
                    "currHero": 7
                });
            endBubbles(manager);
            const all = heroes(manager);
            heroController.mouseMoved(400, 300);
            heroController.move(3, 0);
            all.forEach((h, i) => {
                    compare(h.heroState, "moving", heroIds[i]);
                    compare(findChild(h, "hero").img, h.leftWithLeg, heroIds[i]);
                    compare(h.visible, i === 7, heroIds[i]);
                });
            tryCompare(findChild(all[7], "hero"), "x", 390);

            // Switching shows the other hero at once, in the place and pose its logic reached.
            manager.currHero = 12;
            const knight2 = findChild(all[12], "hero");
            verify(all[12].visible);
            verify(!all[7].visible);
            compare(String(knight2.source), all[12].leftWithLeg);
            compare(knight2.status, AnimatedImage.Ready);
            compare(knight2.x, 390);
            compare(knight2.y, 290);
            compare(String(findChild(all[7], "hero").source), "");
        }

        function test_disabledRosterShowsNothing() {
            const manager = makeRoster({
                    "currHero": 7
                });
            const snowman = heroes(manager)[7];
            manager.enabled = false;
            manager.visible = false;
            verify(!snowman.visible);
            compare(String(findChild(snowman, "hero").source), "");
            manager.enabled = true;
            manager.visible = true;
            verify(snowman.visible);
        }

        function test_gameImages_data() {
            return [{
                    "tag": "zorbulon",
                    "index": 0,
                    "start": "qrc:/res/zorbulon/gamestart.png",
                    "over": "qrc:/res/zorbulon/gameover.png"
                }, {
                    "tag": "emerald wraith: its stills",
                    "index": 1,
                    "start": "qrc:/res/wraith/wraith_gamestart.png",
                    "over": "qrc:/res/wraith/wraith_gameover.png"
                }, {
                    "tag": "purple wraith",
                    "index": 2,
                    "start": "qrc:/res/wraith_purple/wraith_idle.gif",
                    "over": "qrc:/res/wraith_purple/wraith_idle.gif"
                }, {
                    "tag": "predator",
                    "index": 8,
                    "start": "qrc:/res/predator/predator_run_right.gif",
                    "over": "qrc:/res/predator/predator_run_right.gif"
                }];
        }

        function test_gameImages(data) {
            const manager = makeRoster({
                    "currHero": data.index
                });
            const all = heroes(manager);
            manager.gameStarted();
            all.forEach((h, i) => compare(findChild(h, "hero").img, h.gameStartImg, heroIds[i]));
            compare(findChild(all[data.index], "hero").img, data.start);
            manager.gameOver();
            all.forEach((h, i) => compare(findChild(h, "hero").img, h.gameOverImg, heroIds[i]));
            compare(findChild(all[data.index], "hero").img, data.over);
        }

        // Every picture a role names is in the resources and decodes.
        function test_everyRolePictureLoads() {
            const manager = makeRoster();
            const seen = {};
            for (const h of heroes(manager)) {
                for (const role of roles) {
                    const url = h[role];
                    if (url === "" || seen[url])
                        continue;
                    seen[url] = true;
                    verify(url.startsWith("qrc:/res/"), url);
                    const probe = createTemporaryQmlObject("import QtQuick; AnimatedImage { playing: false }", stage);
                    probe.source = url;
                    tryCompare(probe, "status", AnimatedImage.Ready, 2000, url);
                    verify(probe.sourceSize.width > 0, url);
                }
            }
            // Only the default hero has a picture for the bubble phase.
            heroes(manager).forEach((h, i) => compare(h.quoteImg !== "", i === 0, heroIds[i]));
            verify(Object.keys(seen).length > 19 * 3);
        }

        name: "HeroManager"
        when: windowShown

        Component {
            id: managerComponent

            HeroManager {
            }
        }
    }
}
