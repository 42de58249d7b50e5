import QtQuick
import TandryPlanner

// Both PDF import dialogs over the real importers and the printed fixture PDFs: a schedule
// review with every kind of row, the same week once imported, a syllabus review with new,
// moved, done and added assignments, a failed reading, the syllabus dialog's first step and
// its answer to a file that is no PDF.
Item {
    id: sheet

    readonly property int tileWidth: 720
    readonly property int tileHeight: 960

    width: 3 * tileWidth + 4 * 16
    height: 2 * (tileHeight + 28) + 3 * 16

    readonly property string december: printouts + "schedule-name-and-day-apart-chromium.pdf"
    readonly property string bio: printouts + "syllabus-wrapped-links-chromium.pdf"
    readonly property string chem: printouts + "syllabus-two-pages-libreoffice.pdf"

    // The stored week: imported once, then Monday moved, Saturday's shift deleted and a
    // Friday shift added that the printout does not have.
    function seedSchedule() {
        sheetSql.exec("DELETE FROM events WHERE source = 'starbucks'")
        sheetSql.exec("DELETE FROM user_settings WHERE key LIKE 'starbucks.%'")
        scheduleImporter.preview([december])
        scheduleImporter.applyImport({ reminderMinutes: 60, includeTimeOff: false, removeMissing: true })
        sheetSql.exec("UPDATE events SET start_time = '2026-12-14T06:00:00' WHERE external_id = 'shift-2026-12-14'")
        sheetSql.exec("DELETE FROM events WHERE external_id = 'shift-2026-12-19'")
        sheetSql.exec("INSERT INTO events (title, start_time, end_time, source, external_id) VALUES "
                      + "('Starbucks', '2026-12-18T13:00:00', '2026-12-18T19:00:00', 'starbucks', 'shift-2026-12-18')")
    }

    // BIO 101 imported once; since then the lab report moved and the discussion is done.
    function seedSyllabus() {
        sheetSql.exec("DELETE FROM tasks WHERE source = 'canvas'")
        syllabusImporter.preview([bio])
        syllabusImporter.applyImport({ includeDone: false })
        sheetSql.exec("UPDATE tasks SET due_date = '2027-01-22' WHERE title = 'Lab report'")
        sheetSql.exec("UPDATE tasks SET is_completed = 1 WHERE title = 'Group discussion'")
    }

    Component.onCompleted: {
        // Before the printed week, so the picture does not change with the date.
        sheetSql.pinClock(Math.round((new Date(2026, 11, 10, 9, 0) - new Date()) / 1000))
        seedSchedule()
        scheduleReview.open()
        scheduleReview._setOpt("includeTimeOff", true)
        scheduleReview._load([december])

        scheduleImporter.applyImport(scheduleReview._opts)
        scheduleAgain.open()
        scheduleAgain._load([december])

        seedSyllabus()
        syllabusReview.open()
        syllabusReview._load([bio, chem])

        scheduleError.open()
        scheduleError._load([december, printouts + "syllabus-two-pages-chromium.pdf"])
        syllabusChoose.open()
        syllabusWrongFile.open()
        syllabusWrongFile._load([printouts + "syllabus-two-pages.html"])
        sheetSql.releaseClock()
    }

    component Tile: Column {
        id: tile
        property string label: ""
        default property alias content: area.data
        spacing: 8
        Text { text: tile.label; font: Theme.label; color: Theme.textMuted }
        Item {
            id: area
            width: sheet.tileWidth
            height: sheet.tileHeight
            clip: true
            AppBackground { anchors.fill: parent }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Grid {
        x: 16
        y: 16
        columns: 3
        spacing: 16

        Tile {
            label: "Schedule review: changed, same, new, removed, time off switched on"
            ScheduleImportDialog { id: scheduleReview }
        }
        Tile {
            label: "The same week after the import"
            ScheduleImportDialog { id: scheduleAgain }
        }
        Tile {
            label: "Syllabus review: two classes, a moved date, one done"
            SyllabusImportDialog { id: syllabusReview }
        }
        Tile {
            label: "A syllabus among the schedules"
            ScheduleImportDialog { id: scheduleError }
        }
        Tile {
            label: "Syllabus import: choosing files"
            SyllabusImportDialog { id: syllabusChoose }
        }
        Tile {
            label: "The syllabus page's HTML in place of its PDF"
            SyllabusImportDialog { id: syllabusWrongFile }
        }
    }
}
