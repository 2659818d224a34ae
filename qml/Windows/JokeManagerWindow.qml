import QtQuick
import QtQuick.Controls

// Today's joke and quote, and a button that lets the hero tell the joke again.
Window {
    id: jokeManagerWindow

    // The joke as written: the bubble's line breaks (a line feed before a space) taken out.
    readonly property string joke: String(appController.jodText).replace(/\n(?= )/g, "")
    // Said in place of a joke or quote that is missing.
    readonly property string missing: appController.contentError !== "" ? qsTr("It could not be fetched today: %1").arg(appController.contentError) : qsTr("It has not arrived yet.")

    signal tellJoke

    width: 350
    height: 300
    minimumWidth: 350
    minimumHeight: 300
    visible: false
    title: qsTr("Joke Manager")
    flags: Qt.Dialog

    Flickable {
        id: page

        x: 20
        y: 15
        width: parent.width - 40
        height: buttonRow.y - y - 10
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: page.contentHeight > page.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: content

            width: page.width - 12
            spacing: 6

            Text {
                font.pixelSize: 14
                font.bold: true
                text: qsTr("Joke of the day")
            }

            Text {
                objectName: "jokeText"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: jokeManagerWindow.joke === "" ? "#6b6b6b" : "#000000"
                text: jokeManagerWindow.joke !== "" ? jokeManagerWindow.joke : jokeManagerWindow.missing
            }

            Item {
                width: 1
                height: 6
            }

            Text {
                font.pixelSize: 14
                font.bold: true
                text: qsTr("Quote of the day")
            }

            Text {
                objectName: "quoteText"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.italic: appController.qodText !== ""
                color: appController.qodText === "" ? "#6b6b6b" : "#000000"
                text: appController.qodText !== "" ? appController.qodText : jokeManagerWindow.missing
            }

            Text {
                objectName: "quoteAuthor"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                visible: text !== ""
                text: appController.qodAuthor === "" ? "" : "\u2014 " + appController.qodAuthor
            }
        }
    }

    Row {
        id: buttonRow

        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40
        spacing: 5

        FlatButton {
            objectName: "tellAgainButton"
            text: qsTr("Tell it again")
            onClicked: jokeManagerWindow.tellJoke()
        }

        FlatButton {
            objectName: "hideButton"
            text: qsTr("Hide")
            onClicked: jokeManagerWindow.hide()
        }
    }
}
