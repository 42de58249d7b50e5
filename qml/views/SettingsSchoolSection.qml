import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// The settings page's School section: syllabus import, the courses seen so far, and the
// learning platform's calendar feed (connect, sync now, disconnect).
SettingsSection {
    id: section

    // The calendar-feed and syllabus services (null when the program runs without them), the
    // courses with their open task counts, and whether the feed's address field is shown.
    property var canvas: null
    property var syllabi: null
    property var courses: []
    property bool showFeed: false
    property string lastSyncText: ""
    property alias feedText: feedField.text

    signal syllabusImportRequested()
    signal feedToggled()
    signal connectRequested()
    signal disconnectRequested()

    title: "School"
    icon: "graduation-cap"
    subtitle: "Turn each class's syllabus into tasks with due dates, so nothing sneaks up on you."

    RowLayout {
        Layout.fillWidth: true
        spacing: 14

        SettingsImportTile { sticker: "books" }
        Column {
            Layout.fillWidth: true
            Layout.preferredWidth: 200
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                text: "Import a syllabus"
                font: Theme.title
                color: Theme.textPrimary
            }
            SettingsCaption {
                text: "Open the class's Syllabus page in Canvas, print it and choose Save as PDF. Tandry adds every assignment, quiz and discussion as a task."
            }
            SettingsCaption {
                objectName: "syllabusUnavailable"
                visible: section.syllabi === null
                text: "Syllabus import isn't available in this copy of Tandry yet."
                color: Theme.textMuted
            }
        }
        TandryButton {
            objectName: "importSyllabusButton"
            Layout.alignment: Qt.AlignVCenter
            text: "Import syllabus"
            variant: "primary"
            icon: "file-pdf"
            enabled: section.syllabi !== null
            onClicked: section.syllabusImportRequested()
        }
    }

    Flow {
        objectName: "courseChips"
        Layout.fillWidth: true
        visible: section.courses.length > 0
        spacing: 8

        Repeater {
            model: section.courses
            delegate: Rectangle {
                id: courseChip
                required property var modelData
                objectName: "courseChip"
                width: courseLabel.implicitWidth + 40
                height: 36
                radius: 18
                color: "transparent"
                border.width: 1
                border.color: Theme.divider

                Rectangle {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: U.courseColor(courseChip.modelData.name, Theme.eventPalette,
                                         section.canvas)
                }
                Text {
                    id: courseLabel
                    objectName: "courseLabel"
                    x: 28
                    anchors.verticalCenter: parent.verticalCenter
                    // Course names come from imported files.
                    textFormat: Text.PlainText
                    text: courseChip.modelData.name + "  \u00B7  " + courseChip.modelData.open
                          + " to do"
                    font: Theme.label
                    color: Theme.textPrimary
                }
            }
        }
    }

    SettingsDivider {}

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Icon {
            Layout.alignment: Qt.AlignVCenter
            name: "link"
            size: 20
            color: Theme.textSecondary
        }
        Column {
            Layout.fillWidth: true
            Layout.preferredWidth: 200
            Layout.alignment: Qt.AlignVCenter
            Text {
                text: "Canvas calendar feed"
                font: Theme.bodyStrong
                color: Theme.textPrimary
            }
            Text {
                objectName: "feedStatus"
                width: parent.width
                wrapMode: Text.WordWrap
                font: Theme.caption
                color: section.canvas && section.canvas.lastError !== "" ? Theme.error
                                                                    : Theme.textMuted
                text: {
                    if (!section.canvas)
                        return ""
                    if (section.canvas.connected)
                        return section.canvas.syncing
                                ? "Syncing\u2026"
                                : "Connected \u00B7 last synced "
                                  + section.lastSyncText
                    return "Optional. Keeps due dates in sync on its own, even when a teacher moves one."
                }
            }
        }
        TandryButton {
            objectName: "syncNowButton"
            visible: section.canvas !== null && section.canvas.connected
            text: "Sync now"
            icon: "arrows-clockwise"
            variant: "ghost"
            compact: true
            onClicked: section.canvas.syncNow()
        }
        TandryButton {
            objectName: "feedButton"
            visible: section.canvas !== null
            text: section.canvas && section.canvas.connected ? "Disconnect"
                                                       : section.showFeed ? "Hide" : "Set up"
            variant: "ghost"
            compact: true
            onClicked: {
                if (section.canvas.connected)
                    section.disconnectRequested()
                else
                    section.feedToggled()
            }
        }
    }

    Column {
        objectName: "feedPanel"
        Layout.fillWidth: true
        visible: section.showFeed && section.canvas !== null && !section.canvas.connected
        spacing: 8

        SettingsCaption {
            textFormat: Text.StyledText
            text: "In Canvas, open <b>Calendar</b> and click <b>Calendar Feed</b> at the bottom right. Copy the link and paste it here."
        }
        RowLayout {
            width: parent.width
            spacing: 8
            TandryTextField {
                id: feedField
                objectName: "feedField"
                Layout.fillWidth: true
                placeholderText: "https://canvas.maplewood.edu/feeds/calendars/user_\u2026.ics"
                field.onAccepted: section.connectRequested()
            }
            TandryButton {
                objectName: "connectButton"
                text: "Connect"
                variant: "secondary"
                icon: "link"
                onClicked: section.connectRequested()
            }
        }
        SettingsCaption {
            objectName: "feedError"
            visible: section.canvas !== null && section.canvas.lastError !== ""
            textFormat: Text.PlainText
            text: section.canvas ? section.canvas.lastError : ""
            color: Theme.error
        }
    }
}
