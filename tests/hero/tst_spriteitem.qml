import QtQuick
import QtTest
import Zorbulon

// The sprite item lives in a shown item: the test case itself is never visible.
Item {
    id: stage

    width: 1200
    height: 1000

    TestCase {
        id: testCase

        function picture(name) {
            return Qt.resolvedUrl("images/" + name);
        }

        function makeSprite(properties) {
            const s = createTemporaryObject(spriteComponent, stage, properties || {});
            verify(s);
            return s;
        }

        // Frames decode before the next frame is drawn.
        function decoded(s, count) {
            tryCompare(s, "frameCount", count);
        }

        function test_framesAndDelays() {
            const s = makeSprite({
                    "source": picture("delays.gif"),
                    "width": 60,
                    "height": 30
                });
            compare(s.status, SpriteItem.Ready);
            compare(s.sourceSize, Qt.size(60, 30));
            decoded(s, 3);
            compare([0, 1, 2].map(i => s.frameDelay(i)), [100, 300, 500]);
            compare(s.frameSize, Qt.size(60, 30));
        }

        function test_playsInOrderAtItsSpeed_data() {
            return [{
                    "tag": "speed 1",
                    "speed": 1,
                    "least": 1,
                    "most": 4
                }, {
                    "tag": "speed 4",
                    "speed": 4,
                    "least": 6,
                    "most": 20
                }];
        }

        // Over 1.2 s at speed 1 the delays 100, 300, 500 allow three changes; four times as
        // fast, about twelve.
        function test_playsInOrderAtItsSpeed(data) {
            const s = makeSprite({
                    "source": picture("delays.gif"),
                    "width": 60,
                    "height": 30,
                    "speed": data.speed
                });
            decoded(s, 3);
            const seen = [];
            s.currentFrameChanged.connect(() => seen.push(s.currentFrame));
            wait(1200);
            verify(seen.length >= data.least && seen.length <= data.most, seen.length + " changes");
            for (let i = 1; i < seen.length; ++i)
                compare(seen[i], (seen[i - 1] + 1) % 3);
        }

        function test_pauseAndStop() {
            const s = makeSprite({
                    "source": picture("idle.gif"),
                    "width": 40,
                    "height": 20
                });
            decoded(s, 2);
            s.paused = true;
            const held = s.currentFrame;
            wait(350);
            compare(s.currentFrame, held);
            s.paused = false;
            tryVerify(() => s.currentFrame !== held, 1000);
            s.playing = false;
            const stopped = s.currentFrame;
            wait(350);
            compare(s.currentFrame, stopped);
            s.currentFrame = 1 - stopped;
            compare(s.currentFrame, 1 - stopped);
        }

        function test_sourceSwitch() {
            const s = makeSprite({
                    "source": picture("delays.gif"),
                    "width": 60,
                    "height": 30
                });
            decoded(s, 3);
            tryVerify(() => s.currentFrame > 0, 1000);
            s.source = picture("wide.png");
            compare(s.sourceSize, Qt.size(200, 100));
            compare(s.currentFrame, 0);
            s.width = 20;
            s.height = 10;
            decoded(s, 1);
            compare(s.frameSize, Qt.size(20, 10));
            s.source = picture("delays.gif");
            decoded(s, 3);
            // Decoded at the item's size, whatever the picture's own.
            compare(s.frameSize, Qt.size(20, 10));
            s.source = picture("missing.gif");
            compare(s.status, SpriteItem.Error);
            compare(s.frameCount, 0);
        }

        // A hero picture of 427 px shown at size k is decoded at 42.7 k px, never larger.
        function test_decodedAtTheShownSize_data() {
            return [1, 3, 10].map(k => ({
                            "tag": "size " + k,
                            "k": k,
                            "side": Math.round(42.7 * k)
                        }));
        }

        function test_decodedAtTheShownSize(data) {
            const s = makeSprite({
                    "source": "qrc:/res/zorbulon/bored.gif"
                });
            compare(s.sourceSize, Qt.size(427, 427));
            s.width = s.sourceSize.width / 10 * data.k;
            s.height = s.sourceSize.height / 10 * data.k;
            tryVerify(() => s.frameCount > 1);
            compare(s.frameSize, Qt.size(data.side, data.side));
            // The same picture at another size decodes anew.
            s.width = s.height = 10;
            tryCompare(s, "frameSize", Qt.size(10, 10));
        }

        // Drawn between size changes: more bands, fewer bands, a new texture each time.
        function test_resizedWhileDrawn() {
            const s = makeSprite({
                    "source": "qrc:/res/zorbulon/bored.gif"
                });
            for (const k of [1, 3, 10, 2.5, 7, 1]) {
                s.width = s.sourceSize.width / 10 * k;
                s.height = s.sourceSize.height / 10 * k;
                tryCompare(s, "frameSize", Qt.size(Math.round(42.7 * k), Math.round(42.7 * k)));
                waitForRendering(s);
            }
        }

        function test_nothingDecodedWhileUnseen_data() {
            return [{
                    "tag": "inactive",
                    "hide": s => s.active = false,
                    "show": s => s.active = true
                }, {
                    "tag": "hidden",
                    "hide": s => s.visible = false,
                    "show": s => s.visible = true
                }, {
                    "tag": "parent hidden",
                    "hide": s => s.parent.visible = false,
                    "show": s => s.parent.visible = true
                }, {
                    "tag": "parent faded out",
                    "hide": s => s.parent.opacity = 0,
                    "show": s => s.parent.opacity = 0.5
                }, {
                    "tag": "grandparent faded out",
                    "hide": s => s.parent.parent.opacity = 0,
                    "show": s => s.parent.parent.opacity = 1
                }];
        }

        function test_nothingDecodedWhileUnseen(data) {
            const outer = createTemporaryObject(boxComponent, stage);
            const inner = boxComponent.createObject(outer);
            const s = spriteComponent.createObject(inner, {
                    "source": picture("idle.gif"),
                    "width": 40,
                    "height": 20
                });
            decoded(s, 2);
            verify(s.showing);
            data.hide(s);
            verify(!s.showing);
            compare(s.frameCount, 0);
            compare(s.frameSize, Qt.size(-1, -1));
            // Nothing animates either; the picture's own size is still known.
            const frame = s.currentFrame;
            wait(300);
            compare(s.currentFrame, frame);
            compare(s.sourceSize, Qt.size(40, 20));
            data.show(s);
            verify(s.showing);
            decoded(s, 2);
            tryVerify(() => s.currentFrame !== frame, 1000);
        }

        // Its own opacity (a fade-in) does not stop it.
        function test_ownOpacityKeepsItShowing() {
            const s = makeSprite({
                    "source": picture("idle.gif"),
                    "width": 40,
                    "height": 20,
                    "opacity": 0
                });
            verify(s.showing);
            decoded(s, 2);
        }

        function test_hiddenWindowDecodesNothing() {
            const window = createTemporaryObject(windowComponent, testCase);
            const s = spriteComponent.createObject(window.contentItem, {
                    "source": picture("idle.gif"),
                    "width": 40,
                    "height": 20
                });
            verify(!s.showing);
            wait(100);
            compare(s.frameCount, 0);
            window.show();
            tryVerify(() => s.showing);
            decoded(s, 2);
            window.hide();
            tryVerify(() => !s.showing);
            compare(s.frameCount, 0);
        }

        name: "SpriteItem"
        when: windowShown

        Component {
            id: spriteComponent

            SpriteItem {
            }
        }

        Component {
            id: boxComponent

            Item {
                width: 100
                height: 100
            }
        }

        Component {
            id: windowComponent

            Window {
                width: 200
                height: 100
                visible: false
            }
        }
    }
}
