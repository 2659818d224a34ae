import QtQuick
import QtTest
import "qrc:/qml/Components"

// TestCase itself is invisible; the components under test live in this item.
Item {
    id: stage

    width: 600
    height: 400

    TestCase {
        id: testCase

        name: "CustomTooltip"
        when: windowShown

        Component {
            id: tooltipComponent

            CustomTooltip {
            }
        }

        Component {
            id: spyComponent

            SignalSpy {
            }
        }

        function init() {
            heroController.heroSize = 1;
        }

        function createTooltip(properties) {
            const tooltip = createTemporaryObject(tooltipComponent, stage, properties);
            verify(tooltip);
            return tooltip;
        }

        function test_clicksWithinThreeSeconds() {
            const tooltip = createTooltip({
                    "tooltipText": "Size of the hero"
                });
            const button = findChild(tooltip, "tooltipButton");
            const box = findChild(tooltip, "tooltipWindow");
            const timer = findChild(tooltip, "tooltipTimer");
            compare(timer.interval, 3000);
            verify(!timer.repeat);
            verify(!box.visible);
            const runs = createTemporaryObject(spyComponent, testCase, {
                    "target": timer,
                    "signalName": "runningChanged"
                });
            mouseClick(button);
            verify(box.visible);
            verify(timer.running);
            wait(1000);
            mouseClick(button);
            verify(!box.visible);
            verify(timer.running);
            wait(1000);
            mouseClick(button);
            verify(box.visible);
            // Still the run started by the first click: neither click restarted it.
            compare(runs.count, 1);
            tryCompare(box, "visible", false, 3000);
            verify(!timer.running);
            compare(runs.count, 2);

            // After it ran out, a click shows the box and starts a new run.
            mouseClick(button);
            verify(box.visible);
            verify(timer.running);
            compare(runs.count, 3);
        }

        function test_textOnlyBox() {
            const tooltip = createTooltip({
                    "tooltipText": "Only words here"
                });
            mouseClick(findChild(tooltip, "tooltipButton"));
            const box = findChild(tooltip, "tooltipBox");
            const text = findChild(tooltip, "tooltipText");
            verify(text.width > 0 && text.height > 0);
            compare(box.width, text.width + 10);
            compare(box.height, text.height + 10);
            fuzzyCompare(text.x, (box.width - text.width) / 2, 1);
            fuzzyCompare(text.y, (box.height - text.height) / 2, 1);
            verify(!findChild(tooltip, "tooltipPicture").visible);
            // A window of its own, as large as the box, beside the window of the button and at
            // the button's height: it covers nothing there and takes no click.
            const boxWindow = findChild(tooltip, "tooltipWindow");
            verify(boxWindow.visible);
            compare([boxWindow.width, boxWindow.height], [Math.ceil(box.width), Math.ceil(box.height)]);
            const host = stage.Window.window;
            verify(boxWindow.x >= host.x + host.width || boxWindow.x + boxWindow.width <= host.x);
            compare(boxWindow.y, host.y + tooltip.mapToItem(null, 0, 0).y);
            verify(boxWindow.flags & Qt.WindowTransparentForInput);
            verify(boxWindow.flags & Qt.WindowDoesNotAcceptFocus);
        }

        function test_pictureFollowsHeroSize_data() {
            return [{
                    "tag": "300x300 at size 3",
                    "picture": squarePicture,
                    "size": 3,
                    "width": 90,
                    "height": 90
                }, {
                    "tag": "200x100 at size 3",
                    "picture": widePicture,
                    "size": 3,
                    "width": 60,
                    "height": 30
                }, {
                    "tag": "300x300 at size 1.5",
                    "picture": squarePicture,
                    "size": 1.5,
                    "width": 45,
                    "height": 45
                }];
        }

        function test_pictureFollowsHeroSize(data) {
            heroController.heroSize = data.size;
            const tooltip = createTooltip({
                    "tooltipText": "x",
                    "tooltipImage": data.picture
                });
            mouseClick(findChild(tooltip, "tooltipButton"));
            const box = findChild(tooltip, "tooltipBox");
            const text = findChild(tooltip, "tooltipText");
            const picture = findChild(tooltip, "tooltipPicture");
            tryCompare(picture, "status", Image.Ready);
            verify(picture.visible);
            compare(picture.width, data.width);
            compare(picture.height, data.height);
            // A margin of 5 around the text and the picture.
            compare(text.y, 5);
            compare(picture.y, text.y + text.height + 5);
            fuzzyCompare(picture.x, (box.width - picture.width) / 2, 1);
            compare(box.width, Math.max(text.width, picture.width) + 10);
            compare(box.height, text.height + picture.height + 15);

            // The user changes the hero size while the tooltip exists.
            heroController.heroSize = data.size * 2;
            compare(picture.width, data.width * 2);
            compare(picture.height, data.height * 2);
            compare(box.height, text.height + picture.height + 15);
        }

        function test_wideTextWidensPictureBox() {
            heroController.heroSize = 1;
            const tooltip = createTooltip({
                    "tooltipText": "A help text that is clearly wider than thirty pixels",
                    "tooltipImage": squarePicture
                });
            mouseClick(findChild(tooltip, "tooltipButton"));
            const text = findChild(tooltip, "tooltipText");
            const picture = findChild(tooltip, "tooltipPicture");
            tryCompare(picture, "status", Image.Ready);
            compare(picture.width, 30);
            verify(text.width > 30);
            compare(findChild(tooltip, "tooltipBox").width, text.width + 10);
        }
    }
}
