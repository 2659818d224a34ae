import QtQuick
import QtQuick.Controls

// Today's joke and quote, and a button that lets the hero tell the joke again.
Window {
    id: jokeManagerWindow

    // The joke as written: the bubble's line breaks (a line feed before a space) taken out.
    readonly property string joke: String(appController.jodText).replace(/\n(?= )/g, "")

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
                text: jokeManagerWindow.joke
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
                font.italic: true
                text: appController.qodText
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
            text: qsTr("Hide")
            onClicked: jokeManagerWindow.hide()
        }
    }
}
