import QtQuick

// A text of the games, in the bundled font, white on the games' dark panels.
Text {
    FontLoader {
        id: kalam

        source: "qrc:/res/fonts/Kalam-Regular.ttf"
    }

    color: "#ffffff"
    font.family: kalam.name
}
