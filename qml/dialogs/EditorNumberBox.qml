import QtQuick
import QtQuick.Controls
import TandryPlanner

// A small box for a whole number from 1 to maxValue; it reports each valid value typed.
Item {
    id: box
    property alias input: numberField
    property alias inputName: numberField.objectName
    property int maxValue: 99
    property real inset: 8
    signal typed(int value)

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusMedium
        color: Theme.surfaceAlt
        border.width: numberField.activeFocus ? 2 : 1
        border.color: numberField.activeFocus ? Theme.rose
                    : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
        Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
    }
    TextField {
        id: numberField
        anchors.fill: parent
        anchors.leftMargin: box.inset
        anchors.rightMargin: box.inset
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.body
        color: Theme.textPrimary
        selectByMouse: true
        background: Item {}
        validator: IntValidator { bottom: 1; top: box.maxValue }
        onTextChanged: {
            const value = parseInt(text, 10)
            if (!isNaN(value) && value >= 1)
                box.typed(value)
        }
    }
}
