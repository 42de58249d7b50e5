import QtQuick
import TandryPlanner

// The font picker on both tabs over a style-page-sized area: the heading gallery with its
// samples greeting the user, and the text gallery.
Item {
    id: sheet

    width: 2 * 1000 + 3 * 16
    height: 1000 + 40 + 16

    Component.onCompleted: {
        Prefs.set("profile.name", "Maya")
        headings.openFor(0)
        texts.openFor(1)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Row {
        x: 16
        y: 16
        spacing: 16

        Column {
            spacing: 8
            Text { text: "Headings (Fredoka in force)"; font: Theme.label; color: Theme.textMuted }
            Item {
                width: 1000
                height: 1000
                clip: true
                AppBackground { anchors.fill: parent }
                FontPickerDialog { id: headings }
            }
        }
        Column {
            spacing: 8
            Text { text: "Text (Nunito in force)"; font: Theme.label; color: Theme.textMuted }
            Item {
                width: 1000
                height: 1000
                clip: true
                AppBackground { anchors.fill: parent }
                FontPickerDialog { id: texts }
            }
        }
    }
}
