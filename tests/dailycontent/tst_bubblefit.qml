import QtQuick
import QtTest
import "qrc:/qml/Components"

// The hero's speech bubble, with the real Hero, on two screens side by side (1280x800 at 0,0
// and 1024x768 at 1280,0): at every hero size, for a short and the longest bundled joke, with
// the hero at each edge of a screen, the bubble lies wholly on the hero's screen, its text is
// readable and inside the oval, its tail rests on the hero, and the hero is drawn.
Item {
    id: stage

    width: 2304
    height: 800

    // Multiplier 1: the Zorbulon's 427 px picture, with a greeting picture of its own.
    Component {
        id: bigHero

        Hero {
            quoteImg: "qrc:/res/zorbulon/quote.gif"
            boredImg: "qrc:/res/zorbulon/bored.gif"
        }
    }

    // Multiplier 2: the Cat's 91 px picture, and no greeting picture.
    Component {
        id: catHero

        Hero {
            sizeMultiplier: 2
            boredImg: "qrc:/res/cat/cat_idle.gif"
        }
    }

    FontMetrics {
        id: metrics
    }

    TestCase {
        id: testCase

        name: "Bubble"
        when: windowShown

        readonly property var screens: [Qt.rect(0, 0, 1280, 800), Qt.rect(1280, 0, 1024, 768)]

        function shortest() {
            return bundledJokes.reduce((a, b) => b.length < a.length ? b : a);
        }

        function longest() {
            return bundledJokes.reduce((a, b) => b.length > a.length ? b : a);
        }

        // A hero made at rest (no start-up timers running), its picture at (x, y).
        function makeHero(component, size) {
            heroController.heroSize = size;
            const h = createTemporaryObject(component, stage);
            for (const name of ["quoteChangeTimer", "initPosTimer", "sleepAnim", "opacityTimer"])
                findChild(h, name).stop();
            findChild(h, "opacityTimer").triggered();
            return h;
        }

        function place(h, x, y) {
            const sprite = findChild(h, "hero");
            sprite.x = x;
            sprite.y = y;
            return sprite;
        }

        function tell(h, joke) {
            appController.jodText = joke;
            findChild(h, "quoteChangeTimer").triggered();
            return findChild(h, "bubbleLoader").item;
        }

        function contains(outer, inner) {
            return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.x + inner.width <= outer.x + outer.width + 0.5 && inner.y + inner.height <= outer.y + outer.height + 0.5;
        }

        // Whether the point lies inside the oval, shrunk by the outline and a pixel of air.
        function insideOval(oval, px, py, inset) {
            const a = oval.width / 2 - inset, b = oval.height / 2 - inset;
            const cx = oval.x + oval.width / 2, cy = oval.y + oval.height / 2;
            return Math.pow((px - cx) / a, 2) + Math.pow((py - cy) / b, 2) <= 1;
        }

        function test_bubble_data() {
            const rows = [];
            const places = ["left", "right", "top", "bottom", "second screen's left"];
            for (const size of [1, 3, 7, 10]) {
                for (const multiplier of [1, 2]) {
                    for (const joke of ["short", "longest"]) {
                        for (const where of places) {
                            rows.push({
                                    "tag": "size " + size + " x" + multiplier + ", " + joke + " joke, hero at the " + where + " edge",
                                    "size": size,
                                    "multiplier": multiplier,
                                    "joke": joke,
                                    "where": where
                                });
                        }
                    }
                }
            }
            return rows;
        }

        function test_bubble(data) {
            const h = makeHero(data.multiplier === 1 ? bigHero : catHero, data.size);
            const sprite = findChild(h, "hero");
            tryVerify(() => sprite.width > 0);
            const screen = screens[data.where === "second screen's left" ? 1 : 0];
            const w = sprite.width, hh = sprite.height;
            const middleX = screen.x + (screen.width - w) / 2, middleY = screen.y + (screen.height - hh) / 2;
            const at = {
                "left": [screen.x, middleY],
                "right": [screen.x + screen.width - w, middleY],
                "top": [middleX, screen.y],
                "bottom": [middleX, screen.y + screen.height - hh],
                "second screen's left": [screen.x, middleY]
            }[data.where];
            place(h, at[0], at[1]);
            const bubble = tell(h, data.joke === "short" ? shortest() : longest());
            verify(bubble, "no bubble");
            const label = bubble.label;
            const heroBox = Qt.rect(sprite.x, sprite.y, w, hh);
            const what = " bubble " + JSON.stringify(bubble.area) + " hero " + JSON.stringify(heroBox);

            // Wholly on the hero's screen.
            verify(contains(screen, bubble.area), "off the screen " + JSON.stringify(screen) + what);
            // Readable: letters at least 13 px from the top of an H to the foot of a y.
            metrics.font = label.font;
            verify(metrics.tightBoundingRect("Hy").height >= 13, "text " + metrics.tightBoundingRect("Hy").height + " px tall");
            verify(label.lineCount >= 1 && label.text.length > 0);
            // The text block (its lines are centred) lies inside the oval, off the outline.
            const left = label.x + (label.width - label.contentWidth) / 2;
            const block = [[left, label.y], [left + label.contentWidth, label.y], [left, label.y + label.contentHeight], [left + label.contentWidth, label.y + label.contentHeight]];
            for (const c of block)
                verify(insideOval(bubble.oval, c[0], c[1], bubble.outline + 1), "text corner " + c + " outside the oval " + JSON.stringify(bubble.oval));
            // Wrapped to fill it: no line is cut, and the text is not a narrow column.
            verify(label.contentWidth <= label.width + 0.5, "a line runs out: " + label.contentWidth + " > " + label.width);
            verify(label.lineCount <= 3, label.lineCount + " lines");
            // The tail starts outside the oval and its tip rests on the hero.
            const tip = bubble.tailTip;
            verify(!insideOval(bubble.oval, tip.x, tip.y, 0), "the tail's tip is inside the oval" + what);
            verify(contains(heroBox, Qt.rect(tip.x, tip.y, 0, 0)), "the tail's tip " + JSON.stringify(tip) + " is off the hero" + what);
            // It stands on the side of the hero where the screen has room.
            const ovalX = bubble.oval.x + bubble.oval.width / 2, ovalY = bubble.oval.y + bubble.oval.height / 2;
            const heroX = sprite.x + w / 2, heroY = sprite.y + hh / 2;
            const side = {
                "left": ovalX > heroX,
                "second screen's left": ovalX > heroX,
                "right": ovalX < heroX,
                "top": ovalY > heroY,
                "bottom": ovalY < heroY
            }[data.where];
            verify(side, "the bubble on the screen's edge side of the hero" + what);
            // The bubble does not hide the hero's middle.
            verify(!contains(bubble.oval, Qt.rect(sprite.x + w / 2, sprite.y + hh / 2, 0, 0)), "the bubble covers the hero" + what);
            // The hero is drawn while it speaks.
            verify(String(sprite.source) !== "", "no picture while the hero speaks");
            compare(sprite.status, 1);
            verify(sprite.showing && h.opacity > 0);
            tryVerify(() => sprite.opacity > 0.9, 1000, "the hero fades in");
        }

        // The bubble shows a text for as long as it takes to read: 3 s for a short line, 60 ms
        // more per character beyond 40, at most 12 s.
        function test_showTime_data() {
            return [{
                    "tag": "short line",
                    "length": 30,
                    "ms": 3000
                }, {
                    "tag": "100 characters",
                    "length": 100,
                    "ms": 6600
                }, {
                    "tag": "very long",
                    "length": 500,
                    "ms": 12000
                }];
        }

        function test_showTime(data) {
            const h = makeHero(bigHero, 3);
            tell(h, "a".repeat(data.length));
            compare(findChild(h, "qodTimer").interval, data.ms);
            verify(findChild(h, "qodTimer").running);
        }

        // A much longer joke from a hosted server gets a larger bubble, not a smaller font, and
        // still stays on the screen.
        function test_longJokeGrowsTheBubble() {
            const h = makeHero(bigHero, 3);
            place(h, 100, 400);
            const bubble = tell(h, shortest());
            const shortArea = bubble.area.width * bubble.area.height;
            const size = bubble.label.font.pixelSize;
            bubble.text = "Why did the hero cross the desktop? ".repeat(8);
            verify(bubble.area.width * bubble.area.height > 2 * shortArea, bubble.area.width * bubble.area.height + " for " + shortArea);
            compare(bubble.label.font.pixelSize, size);
            verify(contains(screens[0], bubble.area), JSON.stringify(bubble.area));
            verify(bubble.area.width <= 0.5 * 1280 + 60, "wider than half the screen: " + bubble.area.width);
        }

        // Without content (the server cannot be reached) there is no bubble at all.
        function test_noContentNoBubble() {
            appController.jodText = "";
            appController.contentError = "Connection refused";
            const h = createTemporaryObject(bigHero, stage);
            compare(findChild(h, "bubbleLoader").active, false);
            compare(h.bubbleRect.width, 0);
            appController.contentError = "";
            // The joke has not come by the time the greeting ends: the bubble goes then.
            const later = createTemporaryObject(bigHero, stage);
            verify(findChild(later, "bubbleLoader").active);
            findChild(later, "quoteChangeTimer").stop();
            findChild(later, "quoteChangeTimer").triggered();
            compare(findChild(later, "bubbleLoader").active, false);
            verify(!findChild(later, "qodTimer").running);
        }

        // A joke is text from the network: markup is shown as written, never rendered.
        function test_markupIsShownAsText() {
            const h = makeHero(bigHero, 3);
            const bubble = tell(h, "x");
            const plainWidth = bubble.label.contentWidth;
            bubble.text = "<b>x</b>";
            verify(bubble.label.contentWidth > 4 * plainWidth, "markup rendered: " + bubble.label.contentWidth);
        }
    }
}
