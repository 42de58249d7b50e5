import QtQuick
import TandryPlanner

// The main window on each page, at half size: the window's own items are moved into this sheet
// so one picture shows them all. Some tiles carry a toast or a dialog.
Item {
    id: sheet

    readonly property real tileScale: 0.5
    // Keeps the borrowed windows alive for as long as the sheet shows their items.
    property var windows: []
    readonly property var tiles: [
        { page: 0, label: "Home" },
        { page: 1, label: "Calendar, undo snackbar", undo: "Moved \u201COpening shift\u201D to Tomorrow 5:30 AM" },
        { page: 2, label: "Tasks, confirm dialog", confirm: true },
        { page: 3, label: "Journal, choice dialog", choice: true },
        { page: 4, label: "Focus, reminder toast", reminder: "Chemistry lab in 15 minutes" },
        { page: 5, label: "Style, error toast", error: "Couldn't save the event. Please try again." },
        { page: 6, label: "Settings, success toast", success: "Schedule copied" },
        { page: 0, label: "Welcome, look page", welcome: 1 }
    ]

    width: 2 * 1280 * tileScale + 3 * 16
    height: Math.ceil(tiles.length / 2) * (800 * tileScale + 40) + 16

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Component {
        id: confirmComponent
        ConfirmDialog {
            title: "Delete category"
            message: "Delete \u201CWork\u201D? Its events and tasks keep their data but lose the category."
            confirmText: "Delete"
            confirmVariant: "danger"
        }
    }
    Component {
        id: choiceComponent
        ChoiceDialog {
            title: "Delete repeating event"
            message: "This event repeats. Which occurrences should go?"
            choices: [{ key: "one", text: "This event only", variant: "primary" },
                      { key: "following", text: "This and following events" },
                      { key: "all", text: "All events in the series", variant: "danger" }]
        }
    }

    // A direct child by name, or the item of a child loader (the window builds its snackbars
    // through loaders).
    function findByObjectName(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name)
                return child
            if (child instanceof Loader && child.item && child.item.objectName === name)
                return child.item
        }
        return null
    }

    // The welcome dialog is built on demand: make its loader build it.
    function findWelcome(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === "welcomeLoader") {
                child.active = true
                return child.item
            }
        }
        return null
    }

    Grid {
        x: 16
        y: 16
        columns: 2
        spacing: 16

        Repeater {
            model: sheet.tiles
            delegate: Column {
                id: tile
                required property var modelData
                spacing: 4

                Text {
                    text: tile.modelData.label
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                }
                Item {
                    id: holder
                    width: 1280 * sheet.tileScale
                    height: 800 * sheet.tileScale
                    clip: true

                    Component.onCompleted: {
                        const win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
                        // Loaded without the start-up services the window shows itself; it is
                        // only borrowed for its items here.
                        win.visible = false
                        sheet.windows.push(win)
                        const content = win.contentItem
                        content.parent = holder
                        content.width = 1280
                        content.height = 800
                        content.transformOrigin = Item.TopLeft
                        content.scale = sheet.tileScale
                        win.navigate(tile.modelData.page)

                        const toaster = sheet.findByObjectName(content, "toaster")
                        const reminder = sheet.findByObjectName(content, "reminderToast")
                        if (tile.modelData.undo)
                            toaster.show(tile.modelData.undo, "info", "Undo")
                        if (tile.modelData.error)
                            toaster.show(tile.modelData.error, "error")
                        if (tile.modelData.success)
                            toaster.show(tile.modelData.success, "success")
                        if (tile.modelData.reminder)
                            reminder.show(tile.modelData.reminder, "info")
                        if (tile.modelData.confirm)
                            confirmComponent.createObject(content).open()
                        if (tile.modelData.choice)
                            choiceComponent.createObject(content).open()
                        if (tile.modelData.welcome !== undefined) {
                            const welcome = sheet.findWelcome(content)
                            welcome.step = tile.modelData.welcome
                            welcome.open()
                        }
                    }
                }
            }
        }
    }
}
