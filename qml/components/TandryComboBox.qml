import QtQuick
import QtQuick.Controls

// Drop-down choice: a framed current value that opens a list of entries just below it.
Item {
    id: root

    property var model: []
    property int currentIndex: -1
    property string currentText: ""
    property string placeholderText: "Select..."
    property string displayRole: ""
    readonly property int _modelCount: {
        if (!model)
            return 0
        if (Array.isArray(model) || (typeof model.length === "number" && typeof model.get !== "function"))
            return model.length
        return typeof model.count === "number" ? model.count : 0
    }

    signal activated(int index)

    implicitWidth: 280
    implicitHeight: 48

    function _displayText(item) {
        if (displayRole !== "" && item !== null && typeof item === "object") {
            const value = item[displayRole]
            return value !== undefined ? String(value) : String(item)
        }
        return String(item)
    }

    function _entry(index) {
        return typeof model.get === "function" ? model.get(index) : model[index]
    }

    function _syncCurrentText() {
        currentText = currentIndex >= 0 && currentIndex < _modelCount ? _displayText(_entry(currentIndex)) : ""
    }

    function _choose(index) {
        currentIndex = index
        currentText = _displayText(_entry(index))
        activated(index)
        popup.close()
    }

    onCurrentIndexChanged: _syncCurrentText()
    Component.onCompleted: _syncCurrentText()

    InputFrame {
        anchors.fill: parent
        active: popup.visible
        hovered: hoverHandler.hovered
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 14
        textFormat: Text.PlainText
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: root.currentText !== "" ? root.currentText : root.placeholderText
        font: Theme.body
        color: root.currentText !== "" ? Theme.textPrimary : Theme.textMuted
    }

    Text {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: "\u25BC"
        font.pixelSize: 10
        color: Theme.textMuted
        rotation: popup.visible ? 180 : 0
        Behavior on rotation { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
    }

    HoverHandler {
        id: hoverHandler
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        onTapped: popup.visible ? popup.close() : popup.open()
    }

    Popup {
        id: popup

        x: 0
        y: root.height + 4
        // Where the room below runs out the list moves up, so every entry stays in the window.
        margins: 8
        width: root.width
        padding: 4
        contentHeight: Math.min(list.contentHeight + 8, 200)
        modal: false
        focus: false
        // A press on the control itself is left to its tap handler, which closes the list.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; duration: Theme.animFast; easing.type: Easing.InCubic }
        }

        background: Rectangle {
            radius: Theme.radiusMedium
            color: Theme.surface
            border.width: 1
            border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            transformOrigin: Item.Top
            scale: popup.visible ? 1.0 : 0.95
            opacity: popup.visible ? 1.0 : 0.0
            Behavior on scale { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }

            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.leftMargin: -6
                anchors.rightMargin: -6
                anchors.bottomMargin: -6
                anchors.topMargin: 4
                radius: parent.radius + 6
                color: Theme.shadowColor
                opacity: 0.12
            }
            Rectangle {
                z: -2
                anchors.fill: parent
                anchors.leftMargin: -10
                anchors.rightMargin: -10
                anchors.bottomMargin: -10
                anchors.topMargin: 6
                radius: parent.radius + 10
                color: Theme.shadowColor
                opacity: 0.06
            }
        }

        contentItem: ListView { // qmllint disable deferred-property-id
            id: list
            // No highlight glides after the current row: it would draw frames with nothing to show.
            highlightFollowsCurrentItem: false
            clip: true
            model: root.model
            currentIndex: root.currentIndex
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > 200 ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                contentItem: Rectangle {
                    implicitWidth: 4
                    radius: 2
                    color: Theme.textMuted
                    opacity: 0.3
                }
            }

            delegate: Item {
                id: row

                required property int index
                readonly property bool selected: index === root.currentIndex

                width: ListView.view ? ListView.view.width : 0
                height: 44

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: Theme.radiusSmall
                    color: row.selected || rowMouse.containsMouse ? Theme.roseLight : "transparent"
                    Behavior on color { ColorAnimation { duration: Theme.animFast } }
                }

                Text {
                    x: 12
                    width: row.width - 24
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: root._displayText(root._entry(row.index))
                    font.family: Theme.fontBody
                    font.pixelSize: 14
                    font.weight: row.selected ? Font.Medium : Font.Normal
                    color: row.selected ? Theme.rose : Theme.textPrimary
                    Behavior on color { ColorAnimation { duration: Theme.animFast } }
                }

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root._choose(row.index)
                }
            }
        }
    }
}
