import QtQuick
import QtTest
import "qrc:/qml/Components"

// Every bundled joke, broken into lines as the joke client does, fits inside the hero's speech
// bubble: its lines end inside the bubble's outline at every hero size.
Item {
    id: stage

    width: 1600
    height: 1000

    Component {
        id: heroComponent

        Hero {
            x: 0
            y: 0
            quoteImg: "qrc:/res/zorbulon/quote.gif"
        }
    }

    TestCase {
        id: testCase

        name: "BubbleFit"
        when: windowShown

        // The white inside of res/talk-bubble.png (480 x 224): an ellipse centred at (237, 96)
        // with half-axes 215 and 79.
        function insideOutline(bubble, px, py) {
            const cx = bubble.x + 237 / 480 * bubble.width;
            const cy = bubble.y + 96 / 224 * bubble.height;
            const ax = 215 / 480 * bubble.width;
            const ay = 79 / 224 * bubble.height;
            return Math.pow((px - cx) / ax, 2) + Math.pow((py - cy) / ay, 2) <= 1;
        }

        // A point of the text item in the bubble's coordinates (the text is turned about its
        // centre).
        function turned(text, px, py) {
            const a = text.rotation * Math.PI / 180;
            const ox = text.width / 2, oy = text.height / 2;
            const dx = px - ox, dy = py - oy;
            return {
                "x": text.x + ox + dx * Math.cos(a) - dy * Math.sin(a),
                "y": text.y + oy + dx * Math.sin(a) + dy * Math.cos(a)
            };
        }

        function bubbleText(h) {
            const timer = findChild(h, "quoteChangeTimer");
            timer.stop();
            timer.triggered();
            return findChild(h, "jodText");
        }

        // A joke is text from the network: markup is shown as written, never rendered, and no
        // picture it names is fetched.
        function test_markupIsShownAsText() {
            const h = createTemporaryObject(heroComponent, stage);
            const text = bubbleText(h);
            text.text = "x";
            const plainWidth = text.contentWidth;
            text.text = "<b>x</b>";
            verify(text.contentWidth > 4 * plainWidth, "markup rendered: " + text.contentWidth);
            text.text = "<img src=\"http://127.0.0.1:9/x.png\" width=\"400\" height=\"400\">";
            compare(text.lineCount, 2);
            verify(text.contentHeight < 100);
        }

        function test_everyJokeFits_data() {
            return [{
                    "tag": "hero size 3",
                    "size": 3
                }, {
                    "tag": "hero size 6",
                    "size": 6
                }];
        }

        function test_everyJokeFits(data) {
            heroController.heroSize = data.size;
            verify(bundledJokes.length >= 100, "bundled jokes: " + bundledJokes.length);
            const h = createTemporaryObject(heroComponent, stage);
            verify(h);
            const text = bubbleText(h);
            const bubble = findChild(h, "quoteBubble");
            tryVerify(() => bubble.status === Image.Ready);
            const tooBig = [];
            let most = 0;
            for (const joke of bundledJokes) {
                text.text = joke;
                const lines = text.lineCount;
                most = Math.max(most, lines);
                const corners = [turned(text, 0, text.contentHeight), turned(text, text.contentWidth, text.contentHeight), turned(text, text.contentWidth, 0)];
                if (text.contentWidth > text.width + 0.5 || corners.some(c => !insideOutline(bubble, c.x, c.y)))
                    tooBig.push(lines + " lines: " + JSON.stringify(joke));
            }
            console.log("hero size " + data.size + ": up to " + most + " lines");
            compare(tooBig, []);
        }
    }
}
