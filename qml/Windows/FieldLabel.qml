import QtQuick

// The label of a field in the settings windows.
Text {
    font.pixelSize: 14
}
