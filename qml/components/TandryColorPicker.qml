import QtQuick

// Twelve preset swatches. A controlled input: the owner binds selectedColor and stores what
// colorSelected reports; the picker never assigns selectedColor itself.
Item {
    id: root

    property color selectedColor: "#F2A1B3"
    readonly property var _presetColors: [
        "#F2A1B3", "#C5B8E8", "#FFCAB5", "#FFE0CC",
        "#7EC8A0", "#6BACE8", "#E8A86B", "#E86B6B",
        "#D4879C", "#9B8EC4", "#B8D4E3", "#F0C878"
    ]

    signal colorSelected(color selected)

    implicitWidth: swatchGrid.implicitWidth
    implicitHeight: swatchGrid.implicitHeight

    Grid {
        id: swatchGrid
        anchors.centerIn: parent
        columns: 4
        spacing: 6

        Repeater {
            model: root._presetColors

            delegate: Item {
                id: swatchCell

                required property string modelData
                readonly property bool _isSelected: Qt.colorEqual(root.selectedColor, modelData)

                width: 44
                height: 44

                Rectangle {
                    id: swatchCircle
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    radius: 18
                    color: swatchCell.modelData
                    scale: swatchCell._isSelected ? 1.15 : (swatchHover.hovered ? 1.1 : 1.0)

                    Behavior on scale {
                        NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic }
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width + 2
                        height: parent.height + 2
                        radius: parent.radius + 1
                        z: -1
                        color: Qt.rgba(0, 0, 0, 0.1)
                    }

                    Rectangle {
                        objectName: "innerRing"
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        radius: 13
                        color: "transparent"
                        border.color: "#FFFFFF"
                        border.width: swatchCell._isSelected ? 2.5 : 0
                        opacity: swatchCell._isSelected ? 1 : 0

                        Behavior on border.width { NumberAnimation { duration: Theme.animFast } }
                        Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: "#FFFFFF"
                        opacity: swatchHover.hovered && !swatchCell._isSelected ? 0.2 : 0

                        Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
                    }
                }

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.colorSelected(swatchCell.modelData)
                }

                HoverHandler {
                    id: swatchHover
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }
}
