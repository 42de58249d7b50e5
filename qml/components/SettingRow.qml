import QtQuick
import QtQuick.Layouts

// One line of a settings section: label and optional hint on the left, a control on the right.
RowLayout {
    id: root

    property string label: ""
    property string hint: ""
    default property alias control: holder.data

    spacing: 12
    Layout.fillWidth: true

    Column {
        Layout.fillWidth: true
        // The hint wraps in whatever room is left; it must not widen the row.
        Layout.preferredWidth: labelText.implicitWidth

        Text {
            id: labelText
            text: root.label
            font: Theme.bodyStrong
            color: Theme.textPrimary
            wrapMode: Text.NoWrap
        }
        Text {
            width: parent.width
            visible: root.hint !== ""
            text: root.hint
            font: Theme.caption
            color: Theme.textMuted
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: holder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
