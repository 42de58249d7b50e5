import QtQuick
import TandryPlanner

// The focus page: the preset library, a plan of four items (locked by the running session), the
// session ten minutes in, and the summary of a finished one.
Item {
    id: sheet

    readonly property int frameWidth: 900
    readonly property int frameHeight: 640

    width: frameWidth * 2 + 16 * 3
    height: (frameHeight + 30) * 2 + 16 * 3

    function seed() {
        const presets = [
            { name: "Deep Work", defaultMinutes: 50, color: "#F2A1B3", iconName: "target" },
            { name: "Email", defaultMinutes: 15, color: "#6BACE8", iconName: "mail" },
            { name: "Coffee Break", defaultMinutes: 10, color: "#E8A86B", iconName: "coffee" },
            { name: "Reading", defaultMinutes: 30, color: "#7EC8A0", iconName: "book" },
            { name: "Team Sync", defaultMinutes: 25, color: "#C5B8E8", iconName: "users" },
            { name: "Sketching", defaultMinutes: 45, color: "#D4879C", iconName: "palette" },
            { name: "Run", defaultMinutes: 20, color: "#F0C878", iconName: "activity" }
        ]
        for (const preset of presets) {
            if (!rightNowVM.presetTasks.some(p => p.name === preset.name))
                rightNowVM.createPreset(preset)
        }
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function presetId(name) {
        return rightNowVM.presetTasks.filter(p => p.name === name)[0].id
    }

    Component.onCompleted: {
        if (rightNowVM.isSessionActive)
            rightNowVM.abandonSession()
        seed()
        rightNowVM.clearPlan()
        rightNowVM.addToPlan(presetId("Deep Work"), 50)
        rightNowVM.addToPlan(presetId("Coffee Break"), 10)
        rightNowVM.addToPlan(presetId("Reading"), 30)
        rightNowVM.addToPlan(presetId("Email"), 15)
        sheetSql.pinClock(0)
        rightNowVM.startSession()
        sheetSql.pinClock(10 * 60 + 12)
        libraryPage._currentTab = 0
        planPage._currentTab = 1
        const summary = sheet.findNamed(summaryPage, "sessionScreen")
        summary.completionStats = {
            status: "completed", totalActualMinutes: 98, totalPlannedMinutes: 105,
            tasksCompleted: 3, tasksSkipped: 1, totalTasks: 4
        }
        summary.showCompletion = true
    }
    Component.onDestruction: {
        if (rightNowVM.isSessionActive)
            rightNowVM.abandonSession()
        sheetSql.releaseClock()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    component Frame: Column {
        property string caption
        default property alias content: box.data
        spacing: 8
        Text { text: caption; font: Theme.label; color: Theme.textMuted; height: 22 }
        Item {
            id: box
            width: sheet.frameWidth
            height: sheet.frameHeight
            clip: true
        }
    }

    Grid {
        x: 16
        y: 16
        columns: 2
        spacing: 16

        Frame {
            caption: "Preset library"
            RightNowPage { id: libraryPage; anchors.fill: parent; anchors.margins: 12 }
        }
        Frame {
            caption: "Plan of four items, locked while the session runs"
            RightNowPage { id: planPage; anchors.fill: parent; anchors.margins: 12 }
        }
        Frame {
            caption: "Running session, ten minutes in"
            RightNowPage { id: sessionPage; anchors.fill: parent; anchors.margins: 12 }
        }
        Frame {
            caption: "Summary"
            RightNowPage {
                id: summaryPage
                anchors.fill: parent
                anchors.margins: 12
            }
        }
    }
}
