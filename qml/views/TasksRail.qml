import QtQuick
import TandryPlanner
import "../widgets/util.js" as U

// The rail beside the task list: the smart lists, the classes and the categories with their
// counts, and the syllabus import. The page keeps the chosen filter; picking one is reported.
GlassCard {
    id: rail

    // The chosen filter key, the smart lists, the classes with open tasks, the count of every
    // entry as the task model worked it out, and the calendar feed the class colours come from.
    property string filter: ""
    property var smartLists: []
    property var courses: []
    property var counts: ({})
    property var canvas: null

    signal filterPicked(string key)
    signal syllabusImportRequested()

    objectName: "filterRail"
    radius: Theme.radiusXLarge
    padding: 12

    // How many tasks an entry matches; a class or category no open task has counts 0.
    function countOf(key) {
        if (counts[key] !== undefined)
            return counts[key]
        if (key.startsWith("course:") || key.startsWith("cat:"))
            return 0
        return counts.todo !== undefined ? counts.todo : 0
    }

    component FilterRow: Rectangle {
        id: entry
        property string key
        property string label
        property string icon: ""
        property color dot: "transparent"
        property int count: rail.countOf(key)
        readonly property bool on: rail.filter === key

        width: parent ? parent.width : 0
        height: 44
        radius: 14
        color: on ? Theme.accentSoft : entryHover.hovered ? Theme.surfaceAlt : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Item {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                Icon {
                    anchors.centerIn: parent
                    visible: entry.icon !== ""
                    name: entry.icon
                    size: 20
                    weight: entry.on ? "fill" : "regular"
                    color: entry.on ? Theme.accentStrong : Theme.textSecondary
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: entry.icon === ""
                    width: 12
                    height: 12
                    radius: 6
                    color: entry.dot
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - (entry.count > 0 ? countText.width + 12 : 0)
                text: entry.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: entry.on ? Theme.bodyStrong : Theme.body
                color: entry.on ? Theme.accentStrong : Theme.textPrimary
            }
            Text {
                id: countText
                anchors.verticalCenter: parent.verticalCenter
                visible: entry.count > 0
                text: entry.count
                font: Theme.label
                color: entry.on ? Theme.accentStrong : Theme.textMuted
            }
        }
        HoverHandler {
            id: entryHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: rail.filterPicked(entry.key)
        }
    }

    component SectionLabel: Text {
        font: Theme.label
        color: Theme.textMuted
        topPadding: 10
        bottomPadding: 4
        leftPadding: 12
    }

    Flickable {
        width: rail.width - 24
        height: rail.height - 24
        contentWidth: width
        contentHeight: railColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: railColumn
            width: parent.width
            spacing: 2

            Row {
                spacing: 10
                bottomPadding: 8
                Sticker { sticker: "memo"; size: 40 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Tasks"
                    font: Theme.headingLarge
                    color: Theme.textPrimary
                }
            }

            Repeater {
                model: rail.smartLists
                delegate: FilterRow {
                    required property var modelData
                    objectName: "filter_" + modelData.key
                    key: modelData.key
                    label: modelData.label
                    icon: modelData.icon
                    count: modelData.key === "done" ? 0 : rail.countOf(modelData.key)
                }
            }

            SectionLabel {
                visible: rail.courses.length > 0
                text: "CLASSES"
            }
            Repeater {
                model: rail.courses
                delegate: FilterRow {
                    required property var modelData
                    key: "course:" + modelData.name
                    label: modelData.name
                    dot: U.courseColor(modelData.name, Theme.eventPalette, rail.canvas)
                }
            }

            SectionLabel { text: "CATEGORIES" }
            Repeater {
                model: categoryVM.categories
                delegate: FilterRow {
                    required property var modelData
                    key: "cat:" + modelData.id
                    label: modelData.name
                    dot: modelData.color
                }
            }

            Item { width: 1; height: 12 }
            TandryButton {
                width: parent.width
                text: "Import a syllabus"
                icon: "file-pdf"
                variant: "ghost"
                onClicked: rail.syllabusImportRequested()
            }
        }
    }
}
