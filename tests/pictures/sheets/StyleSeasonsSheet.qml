import QtQuick
import TandryPlanner

// The top of the style page under each seasonal window in force, one day inside each: day
// themes in the light picture, the night variants (where a window has one) in the dark one.
// The page is drawn once per day and each frame kept as a still.
Item {
    id: sheet

    readonly property var days: [
        { day: "2026-01-01", label: "New Year" },
        { day: "2026-01-10", label: "Winter" },
        { day: "2026-02-10", label: "Valentine's" },
        { day: "2026-03-15", label: "St. Patrick's" },
        { day: "2026-03-25", label: "Spring" },
        { day: "2026-04-02", label: "Easter" },
        { day: "2026-06-25", label: "Summer" },
        { day: "2026-07-02", label: "The 4th of July" },
        { day: "2026-08-20", label: "Back to school" },
        { day: "2026-09-25", label: "Fall" },
        { day: "2026-10-15", label: "Halloween" },
        { day: "2026-12-10", label: "The holidays" }
    ]
    readonly property real thumbScale: 0.45
    property var stills: []
    property int _next: 0
    property bool busy: true

    width: 3 * Math.round(1240 * thumbScale) + 4 * 16
    height: 4 * (Math.round(980 * thumbScale) + 32) + 16

    function _shoot() {
        stage.grabToImage(result => {
            stills = stills.concat([result.url])
            _next += 1
            if (_next < days.length) {
                sheetSql.pinThemeDate(days[_next].day)
                shutter.restart()
            } else {
                sheetSql.releaseThemeDate()
                stage.visible = false
                busy = false
            }
        }, Qt.size(Math.round(stage.width * thumbScale), Math.round(stage.height * thumbScale)))
    }

    Component.onCompleted: {
        sheetSql.pinThemeDate(days[0].day)
        shutter.start()
    }

    // Gives the page a moment to repaint and its stickers to load before each still.
    Timer {
        id: shutter
        interval: 400
        onTriggered: sheet._shoot()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Item {
        id: stage
        width: 1240
        height: 980
        clip: true
        // Grabbed smaller than drawn (see _shoot).
        AppBackground {
            anchors.fill: parent
            drawnScaled: true
        }
        StylePage {
            anchors.fill: parent
            anchors.margins: 12
        }
    }

    Grid {
        x: 16
        y: 16
        columns: 3
        spacing: 16
        visible: !sheet.busy

        Repeater {
            model: sheet.stills

            delegate: Column {
                required property string modelData
                required property int index
                spacing: 6
                Text {
                    text: sheet.days[index].label + " (" + sheet.days[index].day + ")"
                    font: Theme.label
                    color: Theme.textMuted
                }
                Image { source: parent.modelData }
            }
        }
    }
}
