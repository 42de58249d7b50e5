import QtQuick
import QtQuick.Layouts
import TandryPlanner

// A hairline between the groups of a settings section.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Theme.divider
}
