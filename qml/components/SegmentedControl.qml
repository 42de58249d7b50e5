import QtQuick

// Controlled pill switch of a few text segments with a sliding thumb under the current one.
Item {
    id: root

    property var model: []
    property int currentIndex: 0
    property bool compact: false
    // Looked up again when the segments are re-created or resized.
    readonly property Item _currentSeg: {
        segmentRow.width
        return currentIndex >= 0 && currentIndex < segments.count ? segments.itemAt(currentIndex) : null
    }

    signal activated(int index)

    implicitWidth: segmentRow.width + 8
    implicitHeight: compact ? 38 : 44

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        border.width: 1
        color: Theme.darkMode ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.07)
        border.color: Theme.darkMode ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10)
    }

    Rectangle {
        visible: thumb.visible && !Theme.darkMode
        x: thumb.x
        y: thumb.y + 3
        width: thumb.width
        height: thumb.height
        radius: thumb.radius
        color: Theme.shadowColor
        opacity: 0.5
    }

    Rectangle {
        id: thumb
        visible: root._currentSeg !== null
        x: root._currentSeg ? root._currentSeg.x + 4 : 4
        y: 4
        width: root._currentSeg ? root._currentSeg.width : 0
        height: root.height - 8
        radius: height / 2
        color: Theme.darkMode ? Theme.accentSoft : Theme.surface
        border.width: 1
        border.color: Theme.darkMode ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35) : Qt.rgba(0, 0, 0, 0.04)
        Behavior on x { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
        Behavior on width { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
    }

    Row {
        id: segmentRow
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Repeater {
            id: segments
            model: root.model

            Item {
                id: segment

                required property int index
                required property var modelData
                readonly property bool _current: index === root.currentIndex

                width: label.implicitWidth + (root.compact ? 22 : 30)
                height: root.height - 8

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: String(segment.modelData)
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(root.compact ? 12 : 13)
                    font.weight: segment._current ? Font.ExtraBold : Font.DemiBold
                    color: segment._current ? Theme.accentStrong
                         : segmentHover.hovered ? Theme.textPrimary
                         : Theme.textSecondary
                    Behavior on color { ColorAnimation { duration: Theme.animFast } }
                }

                HoverHandler {
                    id: segmentHover
                    cursorShape: Qt.PointingHandCursor
                }

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.activated(segment.index)
                }
            }
        }
    }
}
