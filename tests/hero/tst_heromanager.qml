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

        function makeRoster(properties) {
            const manager = createTemporaryObject(managerComponent, stage, properties || {});
            verify(manager);
            return manager;
        }

        // The hero on show once the roster has made it, checked to be the only one there is.
        function shown(manager, index) {
            if (index < 0 || index >= heroIds.length) {
                wait(50);
                compare(manager.shownHero, null);
            } else {
                tryVerify(() => manager.shownHero && manager.shownHero.objectName === heroIds[index], 2000, "hero " + index);
            }
            // A hero switched away is gone by the next turn of the event loop.
            heroIds.forEach((id, i) => {
                    if (i !== index)
                        tryVerify(() => findChild(manager, id) === null, 1000, id + " exists with currHero " + index);
                });
            return manager.shownHero;
        }

        // Ends the start-up bubble at once instead of after six seconds.
        function endBubble(h) {
            for (const name of ["quoteChangeTimer", "qodTimer"]) {
                const timer = findChild(h, name);
                timer.stop();
                timer.triggered();
            }
            tryCompare(findChild(h, "initPosTimer"), "running", false);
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
            heroController.mouseX = 400;
            heroController.mouseY = 300;
            appController.mainScreenHeight = 1000;
        }

        function test_onlyTheSelectedHeroExists() {
            const manager = makeRoster();
            const first = shown(manager, 0);
            verify(first.greet);
            verify(findChild(first, "bubbleShape"));
            // Index 7 is the snowman; 19 and -1 name no hero.
            for (let index = -1; index <= 19; ++index) {
                manager.currHero = index;
                const h = shown(manager, index);
                if (h) {
                    // Heroes chosen later do not greet again.
                    verify(!h.greet, heroIds[index]);
                    tryVerify(() => findChild(h, "hero").frameCount > 0, 2000, heroIds[index]);
                    compare(findChild(h, "hero").img, h.boredImg, heroIds[index]);
                }
            }
        }

        // The stored hero, set as the scene is made, is the first and only hero created.
        function test_storedHeroGreets() {
            const manager = makeRoster({
                    "currHero": 12
                });
            const h = shown(manager, 12);
            verify(h.greet);
            verify(findChild(h, "bubbleShape"));
        }

        function test_switchMidMovement() {
            const manager = makeRoster({
                    "currHero": 7
                });
            const snowman = shown(manager, 7);
            endBubble(snowman);
            heroController.mouseMoved(400, 300);
            heroController.move(3, 0);
            compare(snowman.heroState, "moving");
            compare(findChild(snowman, "hero").img, snowman.leftWithLeg);
            manager.currHero = 12;
            const knight2 = shown(manager, 12);
            const img = findChild(knight2, "hero");
            compare(knight2.heroState, "idle");
            compare(img.img, knight2.boredImg);
            tryCompare(img, "x", 390);
            tryCompare(img, "y", 290);
            verify(!findChild(knight2, "movingTimer").running);
            // It follows at once, and the next movement is its own.
            heroController.mouseMoved(500, 350);
            tryCompare(img, "x", 490);
            heroController.move(4, 0);
            compare(img.img, knight2.rightWithLeg);
        }

        function test_switchWhileAsleep() {
            const manager = makeRoster({
                    "currHero": 3
                });
            const cat = shown(manager, 3);
            endBubble(cat);
            heroController.mouseMoved(400, 300);
            heroController.move(4, 0);
            findChild(cat, "boredTimer").triggered();
            compare(cat.heroState, "bored");
            manager.currHero = 4;
            const dog = shown(manager, 4);
            compare(dog.heroState, "idle");
            verify(!findChild(dog, "sleepAnim").running);
            verify(!findChild(dog, "boredTimer").running);
            tryCompare(findChild(dog, "hero"), "y", 290);
            wait(300);
            compare(findChild(dog, "hero").y, 290);
            // Back to the cat: a new one, awake at the cursor.
            manager.currHero = 3;
            const again = shown(manager, 3);
            compare(again.heroState, "idle");
        }

        function test_hiddenOrFadedRosterDecodesNothing_data() {
            return [{
                    "tag": "hidden by the chord",
                    "hide": m => {
                        m.enabled = false;
                        m.visible = false;
                    },
                    "show": m => {
                        m.enabled = true;
                        m.visible = true;
                    }
                }, {
                    "tag": "paused: opacity 0",
                    "hide": m => m.opacity = 0,
                    "show": m => m.opacity = 1
                }];
        }

        function test_hiddenOrFadedRosterDecodesNothing(data) {
            const manager = makeRoster({
                    "currHero": 7
                });
            const snowman = shown(manager, 7);
            const img = findChild(snowman, "hero");
            endBubble(snowman);
            heroController.move(4, 0);
            tryVerify(() => img.frameCount > 0);
            data.hide(manager);
            verify(!snowman.shown);
            compare(img.frameCount, 0);
            const frame = img.currentFrame;
            wait(300);
            compare(img.currentFrame, frame);
            data.show(manager);
            verify(snowman.shown);
            tryVerify(() => img.frameCount > 0);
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
            const img = findChild(shown(manager, data.index), "hero");
            manager.gameStarted();
            compare(img.img, data.start);
            manager.gameOver(true);
            compare(img.img, data.over);
            // A roster with no hero on show takes the calls too.
            manager.currHero = -1;
            shown(manager, -1);
            manager.gameStarted();
            manager.gameOver(true);
        }

        // Every picture a role names is in the resources and decodes.
        function test_everyRolePictureLoads() {
            const manager = makeRoster();
            const seen = {};
            const all = [];
            for (let i = 0; i < manager.roster.length; ++i) {
                const h = createTemporaryObject(manager.roster[i], stage, {
                        "visible": false
                    });
                verify(h);
                all.push(h);
            }
            compare(all.map(h => h.objectName), heroIds);
            for (const h of all) {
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
            all.forEach((h, i) => compare(h.quoteImg !== "", i === 0, heroIds[i]));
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
