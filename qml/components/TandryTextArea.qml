import QtQuick
import QtQuick.Controls
import "modal.js" as Modal

// Multi-line text input that grows with its text; Return without Shift inserts nothing, and Tab
// moves to the next field.
Item {
    id: root

    property string text: ""
    property string placeholderText: ""
    property int minimumHeight: 100
    property alias area: editor
    property bool hovered: hoverHandler.hovered

    implicitWidth: 280
    implicitHeight: Math.max(minimumHeight, editor.contentHeight + 24)

    onTextChanged: if (editor.text !== text) editor.text = text
    Component.onCompleted: if (editor.text !== text) editor.text = text

    InputFrame {
        anchors.fill: parent
        active: editor.activeFocus
        hovered: root.hovered
    }

    ScrollView {
        id: scroller
        objectName: "textScroller"
        anchors.fill: parent
        anchors.margins: 2
        // Wrapped text scrolls only vertically; this also keeps the editor's width off its own text.
        contentWidth: availableWidth

        // Clipped only while the text runs past the box: a clip costs the renderer pipelines of
        // its own, and text that fits has nothing to cut.
        Binding {
            target: scroller.contentItem
            property: "clip"
            value: scroller.contentHeight > scroller.availableHeight
        }

        TextArea {
            id: editor
            topPadding: 12
            bottomPadding: 12
            leftPadding: 14
            rightPadding: 14
            wrapMode: TextEdit.Wrap
            font: Theme.body
            color: Theme.textPrimary
            placeholderText: root.placeholderText
            placeholderTextColor: Theme.textMuted
            selectByMouse: true
            selectionColor: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.3)
            selectedTextColor: Theme.textPrimary
            background: Item {}

            onTextChanged: if (root.text !== text) root.text = text
            onActiveFocusChanged: if (!activeFocus) Qt.inputMethod.hide()

            // Tab moves on to the next field; taken as text it would trap the keyboard here.
            Keys.onTabPressed: event => {
                event.accepted = true
                Modal.tabFrom(editor, true)
            }
            Keys.onBacktabPressed: event => {
                event.accepted = true
                Modal.tabFrom(editor, false)
            }

            // Plain Return ends the entry; Shift+Return (and keypad Enter) break the line.
            Keys.onReturnPressed: (event) => {
                if (event.modifiers & Qt.ShiftModifier) {
                    event.accepted = false
                } else {
                    event.accepted = true
                    Qt.inputMethod.hide()
                }
            }
        }
    }

    HoverHandler {
        id: hoverHandler
    }
}
