import QtQuick
import QtTest
import "qrc:/qml/Components"

// TestCase itself is invisible; the components under test live in this item.
Item {
    id: stage

    width: 1000
    height: 700

    TestCase {
        id: testCase

        name: "CustomDialog"
        when: windowShown

        Component {
            id: dialogComponent

            CustomDialog {
            }
        }

        Component {
            id: spyComponent

            SignalSpy {
            }
        }

        function createDialog(title, message) {
            const dialog = createTemporaryObject(dialogComponent, stage, {
                    "title": title,
                    "message": message
                });
            verify(dialog);
            return dialog;
        }

        function test_layout_data() {
            return [{
                    "tag": "empty title and message",
                    "title": "",
                    "message": ""
                }, {
                    "tag": "permissions error",
                    "title": "Permissions Error",
                    "message": "Please follow the MacOS dialog to update app permissions."
                }];
        }

        function test_layout(data) {
            const dialog = createDialog(data.title, data.message);
            verify(!dialog.visible);
            compare(dialog.width, 800);
            compare(dialog.height, 500);
            dialog.visible = true;
            const picture = findChild(dialog, "dialogPicture");
            verify(picture.visible);
            compare(picture.source, "qrc:/res/perm-error.png");
            compare(Qt.rect(picture.x, picture.y, picture.width, picture.height), Qt.rect(140, 100, 520, 200));
            const ok = findChild(dialog, "okButton");
            verify(ok.visible);
            compare(Qt.rect(ok.x, ok.y, ok.width, ok.height), Qt.rect(360, 450, 80, 40));
            compare(ok.color, "#0984e3");
            const caption = findChild(dialog, "okCaption");
            compare(caption.text, "OK");
            verify(caption.width > 0);
            fuzzyCompare(caption.x, (ok.width - caption.width) / 2, 1);
            const title = findChild(dialog, "dialogTitle");
            compare(title.text, data.title);
            compare(title.y, 10);
            fuzzyCompare(title.x, (800 - title.width) / 2, 1);
            const message = findChild(dialog, "dialogMessage");
            compare(message.text, data.message);
            compare(message.y, 350);
            fuzzyCompare(message.x, (800 - message.width) / 2, 1);
            const panel = findChild(dialog, "dialogPanel");
            compare(panel.color, "#ffffff");
            compare(panel.border.width, 2);
            compare(panel.radius, 5);
        }

        function test_okHidesThenCompletes() {
            const dialog = createDialog("Permissions Error", "text");
            dialog.visible = true;
            const spy = createTemporaryObject(spyComponent, testCase, {
                    "target": dialog,
                    "signalName": "completed"
                });
            let visibleWhenCompleted = null;
            dialog.completed.connect(function () {
                    visibleWhenCompleted = dialog.visible;
                });

            // Only OK closes the panel.
            mouseClick(dialog, 20, 20);
            mouseClick(dialog, 400, 200);
            verify(dialog.visible);
            compare(spy.count, 0);
            mouseClick(findChild(dialog, "okButton"));
            compare(spy.count, 1);
            compare(visibleWhenCompleted, false);
            verify(!dialog.visible);
        }
    }
}
