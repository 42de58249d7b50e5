import QtQuick
import TandryPlanner

// Wrapping text sized by its parent's width: layouts misplace wrapped text whose height
// settles after they have run, so text blocks stack in plain columns.
Text {
    width: parent ? parent.width : 0
    font: Theme.bodySmall
    color: Theme.textSecondary
    wrapMode: Text.WordWrap
}
