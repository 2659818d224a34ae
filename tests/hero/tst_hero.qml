import QtQuick
import QtTest
import Zorbulon
import "qrc:/qml/Components"

// The heroes live in a shown item: the test case itself is never visible.
Item {
    id: stage

    width: 1200
    height: 1000

    TestCase {
        id: testCase

        function picture(name) {
            return Qt.resolvedUrl("images/" + name).toString();
        }

        function sprite(h) {
            return findChild(h, "hero");
        }

        function part(h, name) {
            return findChild(h, name);
        }

        // Ends the start-up bubble at once instead of after six seconds.
        function endBubble(h) {
            for (const name of ["quoteChangeTimer", "qodTimer"]) {
                const timer = part(h, name);
                timer.stop();
                timer.triggered();
            }
            tryCompare(part(h, "initPosTimer"), "running", false);
            verify(part(h, "controllerConnection").enabled);
        }

        function makeHero(properties) {
            const h = createTemporaryObject(heroComponent, stage, properties || {});
            verify(h);
            // Every role must name its own picture, or comparisons of roles prove nothing.
            const roles = ["boredImg", "leftMouseImg", "rightMouseImg", "leftMouseDrag", "movingLeftImg", "movingRightImg", "leftWithLeg", "rightWithLeg", "goingUpImg", "goingDownImg", "upLeftArmImg", "upRightArmImg", "gameStartImg", "gameOverImg"];
            compare(new Set(roles.map(role => h[role]).filter(url => url !== "")).size, roles.length);
            return h;
        }

        function init() {
            heroController.fullCursorTurn = false;
            heroController.heroSize = 3;
            heroController.heroOpacity = 10;
            heroController.posFollowDelay = 35;
            heroController.boredInterval = 10000;
            heroController.movementThreshold = 4.5;
            heroController.mouseDist = 0;
            heroController.heroPosOffsetX = 10;
            heroController.heroPosOffsetY = 10;
            heroController.heroPunchOffsetX = 10;
            heroController.heroPunchOffsetY = -5;
            heroController.mouseX = 0;
            heroController.mouseY = 0;
            appController.jodText = "";
            appController.mainScreenHeight = 1000;
        }

        function test_bubbleKeepsTheHeroDeafForSixSeconds() {
            appController.jodText = "Why did the hero cross the desktop?";
            const created = Date.now();
            const h = makeHero();
            const img = sprite(h);
            const connection = part(h, "controllerConnection");
            verify(part(h, "bubbleShape"));
            compare(part(h, "bubbleText").text, "Here is today's joke of the day!");
            compare(img.img, h.quoteImg);

            // At 50 ms: 50 px above and left of the cursor, fading in to the set opacity.
            const start = heroController.setHeroPos();
            tryCompare(img, "x", start.x - 50);
            tryCompare(img, "y", start.y - 50);
            tryCompare(img, "opacity", 1);
            heroController.heroOpacity = 5;
            tryCompare(img, "opacity", 0.5);
            let jokeChecked = false;
            while (!connection.enabled) {
                heroController.mouseX = 700;
                heroController.mouseY = 500;
                heroController.mouseMoved(700, 500);
                heroController.move(4, 0);
                heroController.strafe(2);
                heroController.leftMouseDragged();
                heroController.leftMouseClicked();
                heroController.rightMouseClicked();
                compare(h.heroState, "idle");
                compare(img.img, h.quoteImg);
                compare(img.x, start.x - 50);
                compare(img.y, start.y - 50);
                verify(!part(h, "boredTimer").running);
                const text = part(h, "bubbleText");
                if (Date.now() - created > 3300 && text) {
                    // A copy taken once: a joke arriving later does not replace it.
                    compare(text.text, "Why did the hero cross the desktop?");
                    appController.jodText = "A later joke";
                    jokeChecked = true;
                }
                wait(200);
            }
            const elapsed = Date.now() - created;
            verify(elapsed >= 5900, "reacting after " + elapsed + " ms");
            verify(elapsed < 7000, "still deaf after " + elapsed + " ms");
            verify(jokeChecked);
            tryVerify(() => part(h, "bubbleShape") === null && part(h, "bubbleText") === null);
            heroController.leftMouseClicked();
            compare(h.heroState, "leftclick");
            compare(img.img, h.leftMouseImg);
        }

        // Whether `rect` holds all of `item`.
        function holds(rect, item) {
            const r = item.mapToItem(stage, 0, 0, item.width, item.height);
            return r.x >= rect.x && r.y >= rect.y && r.x + r.width <= rect.x + rect.width && r.y + r.height <= rect.y + rect.height;
        }

        // The overlay covers the bubble's place alone: it must hold the picture and the turned
        // text, stay close to them, follow the hero, and be empty without a bubble.
        function test_bubbleRectFollowsTheBubble() {
            // Long enough for a large bubble.
            appController.jodText = "What do you call a snowman in July? A puddle. ".repeat(6);
            const h = makeHero();
            tryCompare(sprite(h), "x", heroController.setHeroPos().x - 50);
            // The greeting, then the joke.
            for (const joke of [false, true]) {
                if (joke) {
                    part(h, "quoteChangeTimer").stop();
                    part(h, "quoteChangeTimer").triggered();
                }
                const bubble = part(h, "bubbleShape").mapToItem(stage, 0, 0, part(h, "bubbleShape").width, part(h, "bubbleShape").height);
                const text = part(h, "bubbleText").mapToItem(stage, 0, 0, part(h, "bubbleText").width, part(h, "bubbleText").height);
                verify(holds(h.bubbleRect, part(h, "bubbleShape")), JSON.stringify(h.bubbleRect));
                verify(holds(h.bubbleRect, part(h, "bubbleText")));
                const width = Math.max(bubble.x + bubble.width, text.x + text.width) - Math.min(bubble.x, text.x);
                const height = Math.max(bubble.y + bubble.height, text.y + text.height) - Math.min(bubble.y, text.y);
                verify(h.bubbleRect.width <= width + 6, h.bubbleRect.width + " for " + width);
                verify(h.bubbleRect.height <= height + 6, h.bubbleRect.height + " for " + height);
            }
            endBubble(h);
            compare(h.bubbleRect.width, 0);
            h.tellJoke();
            heroController.mouseX = 700;
            heroController.mouseY = 500;
            heroController.mouseMoved(700, 500);
            tryCompare(sprite(h), "x", 690);
            verify(holds(h.bubbleRect, part(h, "bubbleShape")), JSON.stringify(h.bubbleRect));
            verify(holds(h.bubbleRect, part(h, "bubbleText")));
            // It went along: its tail rests on the hero.
            const tip = part(h, "bubbleLoader").item.tailTip;
            verify(tip.x >= 690 && tip.x <= 690 + sprite(h).width && tip.y >= 490 && tip.y <= 490 + sprite(h).height, JSON.stringify(tip));
            part(h, "retellTimer").stop();
            part(h, "retellTimer").triggered();
            compare(h.bubbleRect.width, 0);
        }

        function test_scale_data() {
            return [{
                    "tag": "size 3 x multiplier 2",
                    "size": 3,
                    "multiplier": 2,
                    "width": 120,
                    "height": 60
                }, {
                    "tag": "size 1.5 x multiplier 1",
                    "size": 1.5,
                    "multiplier": 1,
                    "width": 30,
                    "height": 15
                }];
        }

        function test_scale(data) {
            heroController.heroSize = data.size;
            const h = makeHero({
                    "quoteImg": picture("wide.png"),
                    "sizeMultiplier": data.multiplier
                });
            const img = sprite(h);
            compare(img.width, data.width);
            compare(img.height, data.height);
            // The size follows the controller live.
            heroController.heroSize = data.size * 2;
            compare(img.width, data.width * 2);
            compare(img.height, data.height * 2);
        }

        // A hidden hero places its punch from the same image size as a shown one. The punch
        // offsets scale with the hero size alone, never with the roster's multiplier.
        function test_punchPosition_data() {
            return [{
                    "tag": "shown",
                    "shown": true,
                    "multiplier": 1,
                    "width": 90,
                    "height": 60,
                    "x": 500,
                    "y": 355
                }, {
                    "tag": "hidden",
                    "shown": false,
                    "multiplier": 1,
                    "width": 90,
                    "height": 60,
                    "x": 500,
                    "y": 355
                }, {
                    "tag": "shown, size multiplier 2",
                    "shown": true,
                    "multiplier": 2,
                    "width": 180,
                    "height": 120,
                    "x": 470,
                    "y": 325
                }];
        }

        function test_punchPosition(data) {
            const h = makeHero({
                    "quoteImg": picture("punchsize.png"),
                    "visible": data.shown,
                    "sizeMultiplier": data.multiplier
                });
            const img = sprite(h);
            endBubble(h);
            heroController.mouseX = 500;
            heroController.mouseY = 400;
            compare(img.width, data.width);
            compare(img.height, data.height);
            heroController.leftMouseClicked();
            compare(h.heroState, "leftclick");
            compare(img.img, h.leftMouseImg);
            compare(img.speed, h.animSpeed);
            tryCompare(img, "x", data.x);
            tryCompare(img, "y", data.y);

            // 500 ms after the last click sample the hero rests at the cursor minus its offsets.
            tryCompare(h, "heroState", "idle", 1500);
            compare(img.img, h.boredImg);
            compare(img.speed, 1);
            tryCompare(img, "x", 490);
            tryCompare(img, "y", 390);
            verify(part(h, "boredTimer").running);
        }

        function test_hiddenHeroDecodesNothing() {
            const h = makeHero({
                    "visible": false
                });
            const img = sprite(h);
            endBubble(h);
            heroController.mouseMoved(300, 200);
            heroController.move(4, 0);
            compare(img.img, h.rightWithLeg);
            verify(!h.shown);
            wait(50);
            compare(img.frameCount, 0);
            compare(img.x, 290);
            compare(img.width, 12);

            // Shown: at once the image its logic chose, in its place, playing.
            h.visible = true;
            verify(h.shown);
            compare(String(img.source), h.rightWithLeg);
            compare(img.status, SpriteItem.Ready);
            tryCompare(img, "frameCount", 1);
            verify(img.playing);
            compare(img.x, 290);
            compare(img.y, 190);
            compare(img.width, 12);
            h.visible = false;
            compare(img.frameCount, 0);
        }

        // The overlay window hides while no compositor runs: its hero must not decode either.
        function test_heroInAHiddenWindowDecodesNothing() {
            const window = createTemporaryObject(windowComponent, testCase);
            const h = makeHero();
            h.parent = window.contentItem;
            const img = sprite(h);
            verify(!h.shown);
            wait(50);
            compare(img.frameCount, 0);
            window.show();
            tryVerify(() => h.shown);
            tryCompare(img, "frameCount", 1);
            window.hide();
            tryVerify(() => !h.shown);
            compare(img.frameCount, 0);
        }

        // A hero chosen after the first starts at once at the cursor, at rest, without a bubble.
        function test_laterHeroStartsAtRest() {
            heroController.mouseX = 640;
            heroController.mouseY = 480;
            const h = makeHero({
                    "greet": false
                });
            const img = sprite(h);
            verify(part(h, "controllerConnection").enabled);
            tryVerify(() => !part(h, "bubbleShape"));
            compare(img.img, h.boredImg);
            compare(h.heroState, "idle");
            tryCompare(img, "x", 630);
            tryCompare(img, "y", 470);
            tryCompare(img, "opacity", 1);
            for (const name of ["quoteChangeTimer", "qodTimer", "initPosTimer", "clickTimer", "movingTimer", "boredTimer", "sleepAnim"])
                verify(!part(h, name).running, name);
            heroController.mouseMoved(700, 500);
            tryCompare(img, "x", 690);
        }

        function test_restingAnimationPlaysWhileShown() {
            const h = makeHero({
                    "quoteImg": testCase.picture("idle.gif")
                });
            const img = sprite(h);
            tryCompare(img, "frameCount", 2);
            const first = img.currentFrame;
            tryVerify(() => img.currentFrame !== first, 1000);
        }

        function test_fallAsleep_data() {
            return [{
                    "tag": "low on the screen: stops 100 px above the bottom",
                    "y": 900,
                    "screen": 1000,
                    "target": 900
                }, {
                    "tag": "high on the screen: sinks 100 px",
                    "y": 300,
                    "screen": 1000,
                    "target": 400
                }, {
                    "tag": "near the bottom: still sinks 100 px",
                    "y": 750,
                    "screen": 1000,
                    "target": 850
                }, {
                    "tag": "below the line: rises to it",
                    "y": 950,
                    "screen": 1000,
                    "target": 900
                }];
        }

        function test_fallAsleep(data) {
            appController.mainScreenHeight = data.screen;
            heroController.heroPosOffsetX = 0;
            heroController.heroPosOffsetY = 0;
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.mouseMoved(400, data.y);
            tryCompare(img, "y", data.y);
            part(h, "boredTimer").triggered();
            compare(h.heroState, "bored");
            compare(img.img, h.boredImg);
            compare(h.boredX, 400);
            compare(h.boredY, data.y);
            tryCompare(img, "y", data.target, 2000);
        }

        function test_cursorLeavingTheSleepingSpotWakesTheHero() {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.mouseMoved(500, 400);
            tryCompare(img, "y", 390);
            part(h, "boredTimer").triggered();
            compare(h.heroState, "bored");
            heroController.mouseMoved(500, 400);
            compare(h.heroState, "bored");
            wait(100);
            verify(img.y > 390, "sinking");
            const x = img.x;
            const y = img.y;
            heroController.mouseMoved(500, 401);
            compare(h.heroState, "idle");
            compare(img.x, x);
            compare(img.y, y);

            // Awake, it follows the cursor and the rest of the fall no longer pulls it down.
            heroController.mouseMoved(600, 300);
            tryCompare(img, "x", 590);
            tryCompare(img, "y", 290);
            wait(1100);
            compare(img.y, 290);
        }

        function test_boredTimerStartsOnlyWithActivity_data() {
            return [{
                    "tag": "move",
                    "emit": () => heroController.move(2, 0)
                }, {
                    "tag": "strafe",
                    "emit": () => heroController.strafe(3)
                }, {
                    "tag": "left click",
                    "emit": () => heroController.leftMouseClicked()
                }, {
                    "tag": "right click",
                    "emit": () => heroController.rightMouseClicked()
                }, {
                    "tag": "left drag",
                    "emit": () => heroController.leftMouseDragged()
                }];
        }

        function test_boredTimerStartsOnlyWithActivity(data) {
            heroController.boredInterval = 600;
            const h = makeHero();
            endBubble(h);
            const bored = part(h, "boredTimer");
            for (let i = 0; i < 40; ++i) {
                heroController.mouseMoved(300, 300);
                wait(20);
            }
            verify(!bored.running);
            compare(h.heroState, "idle");
            // A hero that falls asleep away from the cursor (still hanging from a drag) wakes at
            // the next sample: record the states it passes through.
            const states = [];
            h.heroStateChanged.connect(() => states.push(h.heroState));
            data.emit();
            verify(bored.running);
            tryVerify(() => states.indexOf("bored") >= 0, 1500);
        }

        // Each signal of activity restarts the boredom: a steady stream never lets it expire.
        function test_activityKeepsTheHeroAwake_data() {
            return test_boredTimerStartsOnlyWithActivity_data();
        }

        function test_activityKeepsTheHeroAwake(data) {
            heroController.boredInterval = 400;
            const h = makeHero();
            endBubble(h);
            const started = Date.now();
            while (Date.now() - started < 1000) {
                data.emit();
                wait(50);
                verify(h.heroState !== "bored", "asleep after " + (Date.now() - started) + " ms");
            }
            verify(part(h, "boredTimer").running);
            tryCompare(h, "heroState", "bored", 1500);
        }

        function test_strafeCannotInterruptAPunch_data() {
            return [{
                    "tag": "strafe: nothing changes",
                    "strafe": true
                }, {
                    "tag": "move: replaces the punch",
                    "strafe": false
                }];
        }

        function test_strafeCannotInterruptAPunch(data) {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.mouseX = 500;
            heroController.mouseY = 400;
            heroController.leftMouseClicked();
            wait(100);
            if (data.strafe) {
                heroController.strafe(4);
                compare(h.heroState, "leftclick");
                compare(img.img, h.leftMouseImg);
                verify(!part(h, "movingTimer").running);
                wait(150);
                compare(img.rotation, 0);

                // Once the punch is over, a strafe counts again.
                tryCompare(h, "heroState", "idle", 1000);
                heroController.strafe(4);
                compare(h.heroState, "moving");
                compare(img.img, h.rightWithLeg);
            } else {
                heroController.move(4, 0);
                compare(h.heroState, "moving");
                compare(img.img, h.rightWithLeg);
                tryCompare(img, "rotation", 20);
            }
        }

        function test_fourWayImages_data() {
            const run = 100;
            const walk = 4.5; // equal to the threshold: still walking
            return [{
                    "tag": "move up",
                    "strafe": false,
                    "where": 1,
                    "dist": run,
                    "role": "goingUpImg",
                    "rotation": 0
                }, {
                    "tag": "move down",
                    "strafe": false,
                    "where": 2,
                    "dist": run,
                    "role": "goingDownImg",
                    "rotation": 0
                }, {
                    "tag": "move left fast",
                    "strafe": false,
                    "where": 3,
                    "dist": run,
                    "role": "movingLeftImg",
                    "rotation": -20
                }, {
                    "tag": "move left slow",
                    "strafe": false,
                    "where": 3,
                    "dist": walk,
                    "role": "leftWithLeg",
                    "rotation": -20
                }, {
                    "tag": "move right fast",
                    "strafe": false,
                    "where": 4,
                    "dist": run,
                    "role": "movingRightImg",
                    "rotation": 20
                }, {
                    "tag": "move right slow",
                    "strafe": false,
                    "where": 4,
                    "dist": walk,
                    "role": "rightWithLeg",
                    "rotation": 20
                }, {
                    "tag": "strafe up-left",
                    "strafe": true,
                    "where": 1,
                    "dist": run,
                    "role": "movingLeftImg",
                    "rotation": 20
                }, {
                    "tag": "strafe down-left",
                    "strafe": true,
                    "where": 2,
                    "dist": walk,
                    "role": "leftWithLeg",
                    "rotation": -80
                }, {
                    "tag": "strafe up-right",
                    "strafe": true,
                    "where": 3,
                    "dist": run,
                    "role": "movingRightImg",
                    "rotation": -20
                }, {
                    "tag": "strafe down-right",
                    "strafe": true,
                    "where": 4,
                    "dist": walk,
                    "role": "rightWithLeg",
                    "rotation": 80
                }];
        }

        function test_fourWayImages(data) {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.mouseDist = data.dist;
            if (data.strafe)
                heroController.strafe(data.where);
            else
                heroController.move(data.where, 0);
            compare(img.img, h[data.role]);
            compare(h.heroState, "moving");
            verify(part(h, "movingTimer").running);
            tryCompare(img, "rotation", data.rotation);
        }

        function test_movementEndsAtRest() {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.move(3, 0);
            tryCompare(img, "rotation", -20);
            // An unknown direction changes no image but still counts as movement.
            heroController.move(7, 0);
            compare(img.img, h.leftWithLeg);
            compare(h.heroState, "moving");
            tryCompare(h, "heroState", "idle", 1000);
            compare(img.img, h.boredImg);
            tryCompare(img, "rotation", 0);
        }

        function test_fullTurnHeadings_data() {
            return [90, -90, 180, -180, 0, 89, -89].map(angle => ({
                            "tag": "heading " + angle,
                            "angle": angle,
                            "role": "upRightArmImg"
                        })).concat([91, 135, 179, -91, -135, -179].map(angle => ({
                                "tag": "heading " + angle,
                                "angle": angle,
                                "role": "upLeftArmImg"
                            })));
        }

        function test_fullTurnHeadings(data) {
            heroController.fullCursorTurn = true;
            heroController.mouseDist = 100;
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.move(-1, data.angle);
            compare(img.img, h[data.role]);
            compare(h.heroState, "moving");
            verify(part(h, "movingTimer").running);
            tryCompare(img, "rotation", data.angle);
        }

        function test_dragCarriesTheHero() {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            const firstDrag = Date.now();
            heroController.leftMouseDragged();
            compare(h.heroState, "leftdrag");
            compare(img.img, h.leftMouseDrag);
            heroController.mouseMoved(300, 200);
            tryCompare(img, "x", 245);
            tryCompare(img, "y", 200);

            // A drag sample with motion: the image stays, the drag signal that follows restores the state.
            heroController.move(4, 0);
            compare(h.heroState, "moving");
            compare(img.img, h.leftMouseDrag);
            heroController.leftMouseDragged();
            compare(h.heroState, "leftdrag");

            // Drag samples do not postpone the rest image: it flashes a second after the drag began.
            while (h.heroState === "leftdrag" && Date.now() - firstDrag < 2000) {
                heroController.leftMouseDragged();
                wait(20);
            }
            // The last drag sample may have come after the flash already.
            verify(Date.now() - firstDrag < 1400, "rest image after " + (Date.now() - firstDrag) + " ms");
        }

        function test_rightClickHoldsItsImage() {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.mouseMoved(300, 200);
            tryCompare(img, "x", 290);
            for (let i = 0; i < 8; ++i) {
                heroController.rightMouseClicked();
                compare(h.heroState, "rightclick");
                wait(100);
            }
            compare(img.img, h.rightMouseImg);
            compare(img.speed, 15);
            // Position stays while the button is held, whatever the cursor does.
            heroController.mouseMoved(600, 600);
            wait(100);
            compare(img.x, 290);
            compare(img.y, 190);
            compare(h.heroState, "rightclick");
            tryCompare(h, "heroState", "idle", 1000);
            compare(img.img, h.boredImg);
            compare(img.speed, 1);
        }

        // While the cursor is on one of the program's windows the hero waits beside it, none of
        // it (turned as far as it turns) on the window, and comes back when the cursor leaves;
        // where no place is free it fades out.
        function test_keepsOffOwnWindows_data() {
            return [{
                    "tag": "cursor in the middle",
                    "cursor": [500, 300]
                }, {
                    "tag": "cursor on the left edge",
                    "cursor": [305, 250]
                }, {
                    "tag": "cursor on the bottom edge",
                    "cursor": [450, 395]
                }];
        }

        function test_keepsOffOwnWindows(data) {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            const window = Qt.rect(300, 200, 400, 200);
            h.avoidRects = [window];
            heroController.mouseX = data.cursor[0];
            heroController.mouseY = data.cursor[1];
            heroController.mouseMoved(data.cursor[0], data.cursor[1]);
            wait(200);
            const reach = 0.21 * Math.max(img.width, img.height);
            const apart = img.x + img.width + reach <= window.x || img.x - reach >= window.x + window.width || img.y + img.height + reach <= window.y || img.y - reach >= window.y + window.height;
            verify(apart, "hero at " + img.x + "," + img.y + " (" + img.width + ") on the window");
            verify(img.opacity > 0);
            // The cursor leaves: the hero is back at the cursor less its offsets.
            heroController.mouseX = 900;
            heroController.mouseY = 600;
            heroController.mouseMoved(900, 600);
            tryCompare(img, "x", 890);
            tryCompare(img, "y", 590);
            // A window as large as the screen leaves no place: the hero fades out until it goes.
            h.avoidRects = [Qt.rect(-100, -100, 5000, 5000)];
            tryCompare(img, "opacity", 0);
            h.avoidRects = [];
            heroController.mouseMoved(901, 600);
            tryCompare(img, "opacity", 1);
        }

        function test_gameImages() {
            const h = makeHero();
            const img = sprite(h);
            endBubble(h);
            heroController.leftMouseClicked();
            h.gameStarted();
            compare(img.img, h.gameStartImg);
            compare(h.heroState, "leftclick");
            // Dizzy after a bite or a round without a point, at rest after a good round.
            h.gameOver(false);
            compare(img.img, h.boredImg);
            h.gameOver(true);
            compare(img.img, h.gameOverImg);
            // The next image the logic sets replaces it.
            tryCompare(h, "heroState", "idle", 1000);
            compare(img.img, h.boredImg);
        }

        // A hero without a greeting picture greets at rest: it is drawn while it speaks.
        function test_heroWithoutQuoteImageGreetsAtRest() {
            const h = makeHero({
                    "quoteImg": ""
                });
            const img = sprite(h);
            compare(img.img, h.boredImg);
            compare(img.status, 1);
            endBubble(h);
            heroController.mouseMoved(300, 200);
            tryCompare(img, "x", 290);
            compare(img.img, h.boredImg);
            heroController.move(2, 0);
            compare(img.img, h.goingDownImg);
        }

        // Recorded cursor samples, fed every 20 ms once with still samples raising nothing and
        // once with every sample raised, must leave the hero in the same state at every
        // checkpoint (each taken well away from any timer's expiry).
        function followScript(quiet) {
            sampler.setQuiet(quiet);
            heroController.boredInterval = 2500;
            heroController.heroPosOffsetX = 10;
            const pos = {
                "x": 400,
                "y": 300
            };
            for (let i = 0; i < 3; ++i)
                sampler.sample(pos.x, pos.y, false, false);
            const h = makeHero();
            const img = sprite(h);
            const snapshots = [];
            function step(left) {
                sampler.sample(pos.x, pos.y, !!left, false);
                wait(20);
            }
            function still(count, left) {
                for (let i = 0; i < count; ++i)
                    step(left);
            }
            function walk(dx, dy, steps, left) {
                for (let i = 0; i < steps; ++i) {
                    pos.x += dx;
                    pos.y += dy;
                    step(left);
                }
            }
            function snapshot(label) {
                const timers = ["clickTimer", "dragTimer", "movingTimer", "boredTimer", "sleepAnim"];
                snapshots.push(label + " " + JSON.stringify({
                            "state": h.heroState,
                            "img": img.img,
                            "x": Math.round(img.x),
                            "y": Math.round(img.y),
                            "rotation": img.rotation,
                            "running": timers.filter(name => part(h, name).running),
                            "bored": [h.boredX, h.boredY]
                        }));
            }
            endBubble(h);
            still(10);
            snapshot("bubble gone");
            walk(8, 0, 10);
            still(30);
            snapshot("after walking right");
            still(5, true);
            still(40);
            snapshot("after a punch");
            still(1, true);
            walk(0, 8, 10, true);
            still(70);
            snapshot("after a drag");
            still(150);
            snapshot("asleep");
            walk(2, 0, 1);
            still(20);
            snapshot("woken without a motion signal");
            heroController.heroPosOffsetX = 30;
            still(10);
            snapshot("new offset");
            sampler.setQuiet(true);
            return snapshots;
        }

        function test_stillSamplesChangeNothing() {
            const everySample = followScript(false);
            const quiet = followScript(true);
            compare(quiet.length, 7);
            for (let i = 0; i < quiet.length; ++i)
                compare(quiet[i], everySample[i]);
            // The script reaches every state it means to compare.
            verify(everySample[4].indexOf('"state":"bored"') > 0, everySample[4]);
            verify(everySample[5].indexOf('"state":"idle"') > 0, everySample[5]);
        }

        name: "Hero"
        when: windowShown

        Component {
            id: windowComponent

            Window {
                width: 400
                height: 300
                visible: false
            }
        }

        Component {
            id: heroComponent

            Hero {
                quoteImg: testCase.picture("quote.png")
                boredImg: testCase.picture("idle.gif")
                leftMouseImg: testCase.picture("click.png")
                rightMouseImg: testCase.picture("right.png")
                leftMouseDrag: testCase.picture("drag.png")
                movingLeftImg: testCase.picture("runleft.png")
                movingRightImg: testCase.picture("runright.png")
                leftWithLeg: testCase.picture("walkleft.png")
                rightWithLeg: testCase.picture("walkright.png")
                goingUpImg: testCase.picture("up.png")
                goingDownImg: testCase.picture("down.png")
                upLeftArmImg: testCase.picture("armleft.png")
                upRightArmImg: testCase.picture("armright.png")
                gameStartImg: testCase.picture("start.png")
                gameOverImg: testCase.picture("over.png")
            }
        }
    }
}
