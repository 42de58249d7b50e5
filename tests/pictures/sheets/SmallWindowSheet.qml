import QtQuick
import TandryPlanner

// The main window at its smallest size, 900 x 600, at full scale: every rail entry, the
// footer sections and the light/dark switch included, stays on screen.
Item {
    id: sheet

    // Keeps the borrowed windows alive for as long as the sheet shows their items.
    property var windows: []
    readonly property var tiles: [
        { page: 0, label: "Home, 900 x 600" },
        { page: 6, label: "Settings, 900 x 600" }
    ]

    width: 2 * 900 + 3 * 16
    height: 600 + 40 + 16

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Row {
        x: 16
        y: 16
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
                    width: 900
                    height: 600
                    clip: true

                    Component.onCompleted: {
                        const win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
                        // Only borrowed for its items, as in the main window sheet.
                        win.visible = false
                        win.width = 900
                        win.height = 600
                        sheet.windows.push(win)
                        const content = win.contentItem
                        content.parent = holder
                        content.width = 900
                        content.height = 600
                        win.navigate(tile.modelData.page)
                    }
                }
            }
        }
    }
}
