import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The one sticker chooser: a modal popup over the whole window with a Recent tab, the
// catalogue's categories and a search. A pick is recorded as recently used, then reported.
FocusPopup {
    id: root

    property string _category: Stickers.recent.length > 0 ? "recent" : "love"
    property string _query: ""
    readonly property bool _searching: _query.trim() !== ""
    readonly property var _tabs: [{ id: "recent", name: "Recent", cover: "" }].concat(Stickers.categories)
    // The Recent grid reads the live list, so a pick made elsewhere shows here too.
    readonly property var _items: _searching ? Stickers.search(_query)
        : (_category === "recent" ? Stickers.recent : Stickers.stickers(_category))

    signal picked(string stickerId)

    function _pick(id) {
        Stickers.markUsed(id)
        picked(id)
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(460, parent.width - 40) : 460
    height: parent ? Math.min(520, parent.height - 40) : 520
    modal: true
    dim: true
    padding: 0

    onOpened: {
        _query = ""
        searchField.text = ""
    }

    Overlay.modal: InputShield {
        color: Theme.scrim
    }

    background: Rectangle {
        radius: Theme.radiusXLarge
        color: Theme.surface
        border.width: 1
        border.color: Theme.cardBorder
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.animNormal }
            NumberAnimation {
                property: "scale"
                from: 0.94
                to: 1
                duration: Theme.animNormal
                easing.type: Easing.OutCubic
            }
        }
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.topMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 10
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: "Add a sticker"
                font: Theme.headingSmall
                color: Theme.textPrimary
            }

            TandryIconButton {
                objectName: "closeButton"
                icon: "x"
                size: 38
                tooltip: "Close"
                onClicked: root.close()
            }
        }

        TandryTextField {
            id: searchField
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            placeholderText: "Search stickers"
            onTextChanged: root._query = text
        }

        ListView {
            id: tabs
            objectName: "tabs"
            // No highlight glides after the current row: it would draw frames with nothing to show.
            highlightFollowsCurrentItem: false
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            Layout.topMargin: 8
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            visible: !root._searching
            orientation: ListView.Horizontal
            spacing: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root._tabs

            delegate: Item {
                id: tab

                required property var modelData
                readonly property bool current: root._category === modelData.id

                width: 52
                height: 56

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: Theme.radiusMedium
                    color: tab.current ? Theme.accentSoft : (tabHover.hovered ? Theme.surfaceAlt : "transparent")
                    border.width: tab.current ? 1.5 : 0
                    border.color: Theme.accent
                }

                Icon {
                    anchors.centerIn: parent
                    visible: tab.modelData.id === "recent"
                    name: "clock-counter-clockwise"
                    weight: "duotone"
                    size: 24
                    color: tab.current ? Theme.accentStrong : Theme.textSecondary
                }

                Sticker {
                    anchors.centerIn: parent
                    visible: tab.modelData.id !== "recent"
                    sticker: tab.modelData.id !== "recent" ? tab.modelData.cover : ""
                    size: 32
                }

                TandryToolTip {
                    text: tab.modelData.name
                    visible: tabHover.hovered
                }

                HoverHandler {
                    id: tabHover
                    cursorShape: Qt.PointingHandCursor
                }

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root._category = tab.modelData.id
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.divider
        }

        GridView {
            id: grid
            objectName: "grid"
            // No highlight glides after the current cell: it would draw frames with nothing to show.
            highlightFollowsCurrentItem: false
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root._items
            cellWidth: Math.floor(width / Math.max(1, Math.floor(width / 76)))
            cellHeight: 76

            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: Item {
                id: cell

                required property var modelData

                width: grid.cellWidth
                height: grid.cellHeight

                Rectangle {
                    anchors.centerIn: parent
                    width: 66
                    height: 66
                    radius: Theme.radiusMedium
                    color: cellHover.hovered ? Theme.accentSoft : "transparent"
                }

                Sticker {
                    anchors.centerIn: parent
                    sticker: cell.modelData.id
                    size: cellTap.pressed ? 44 : (cellHover.hovered ? 54 : 50)
                    pictureSize: 54

                    Behavior on size {
                        NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutBack }
                    }
                }

                TandryToolTip {
                    text: cell.modelData.name
                    visible: cellHover.hovered
                }

                HoverHandler {
                    id: cellHover
                    cursorShape: Qt.PointingHandCursor
                }

                TapHandler {
                    id: cellTap
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root._pick(cell.modelData.id)
                }
            }

            Text {
                objectName: "emptyText"
                // On the view itself, not its content, so it stays centred in the visible area.
                parent: grid
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: grid.count === 0
                text: root._searching ? "No stickers match \u201C" + root._query + "\u201D"
                                      : "Stickers you use will show up here"
                font: Theme.body
                color: Theme.textMuted
            }
        }
    }
}
