import QtQuick
import TandryPlanner

// A field's caption in the event editor.
Text {
    font.family: Theme.fontBody
    font.pixelSize: 14
    font.weight: Font.Medium
    color: Theme.textSecondary
}
