import QtQuick
import QtQuick.Layouts
import TandryPlanner

// The card every home widget is built on: header, content, and the customize-mode controls.
// It only asks; the home page decides what a remove, resize or move does.
GlassCard {
    id: frame

    default property alias body: bodyArea.data
    property string title: ""
    property string icon: ""
    property string headerActionIcon: ""
    property string headerActionTip: ""
    property bool editing: false
    property bool canResize: true
    // The page hands in its clock so a test can move every widget to another day at once.
    property var clock: null
    // The stored events' change counter, as a value that moves only when they change: the
    // calendar also announces it at every new selection, which changes nothing a widget shows.
    readonly property int eventsRevision: calendarVM.revision

    signal headerAction()
    signal removeRequested()
    signal resizeRequested()
    signal moveRequested(int delta)

    function now() {
        const pinned = clock ? clock.call(null) : null
        return pinned ? pinned : new Date()
    }

    readonly property bool _wiggles: editing && !Theme.reduceMotion

    // "Now" as of the last day roll-over: wording of days ("Today", "Tomorrow") reads it, so it
    // is worked out again just after midnight, also where the rows themselves stay the same.
    readonly property var today: {
        calendarVM.dayStamp
        clock
        return now()
    }

    padding: 0
    radius: Theme.radiusXLarge

    content: [
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.bottomMargin: 18
            anchors.topMargin: 14
            spacing: 8

            RowLayout {
                objectName: "frameHeader"
                Layout.fillWidth: true
                spacing: 8
                visible: frame.title !== ""

                Icon {
                    name: frame.icon
                    weight: "duotone"
                    size: 20
                    color: Theme.accent
                }
                Text {
                    objectName: "frameTitle"
                    Layout.fillWidth: true
                    text: frame.title
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(13)
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 0.4
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                // Made only for a widget that has an action: a button without an icon would
                // make its glyph text, and load a font, for nothing.
                Loader {
                    active: frame.headerActionIcon !== ""
                    visible: active && !frame.editing
                    sourceComponent: TandryIconButton {
                        objectName: "headerAction"
                        icon: frame.headerActionIcon
                        size: 34
                        tooltip: frame.headerActionTip
                        onClicked: frame.headerAction()
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                // While the frame wiggles, its content is drawn flat into a picture of its own,
                // which is then turned: the window has no stencil buffer to clip turned content.
                // A clear margin round the picture keeps its turned edge off the content's rim.
                Item {
                    x: -4
                    y: -4
                    width: parent.width + 8
                    height: parent.height + 8
                    layer.enabled: frame._wiggles
                    layer.smooth: true

                    Item {
                        id: bodyArea
                        objectName: "frameBody"
                        x: 4
                        y: 4
                        width: parent.width - 8
                        height: parent.height - 8
                        enabled: !frame.editing
                        opacity: frame.editing ? 0.3 : 1
                        Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
                    }
                }
            }
        },

        // Made only while the page is being customised: most starts never need it, and seven
        // frames' worth of buttons would be built before the home page could show.
        Loader {
            anchors.fill: parent
            active: frame.editing
            sourceComponent: Rectangle {
                objectName: "editOverlay"
                radius: frame.radius
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.06)
                border.width: 2
                border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)

                TandryIconButton {
                    objectName: "removeBadge"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 8
                    variant: "filled"
                    icon: "x"
                    size: 34
                    tooltip: "Remove"
                    onClicked: frame.removeRequested()
                }

                Rectangle {
                    objectName: "editBar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 12
                    height: 50
                    // Three buttons of 42 with gaps of 2, or two without the size button.
                    width: (frame.canResize ? 3 * 42 + 2 * 2 : 2 * 42 + 2) + 12
                    radius: 25
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.cardBorder

                    Row {
                        id: editRow
                        anchors.centerIn: parent
                        spacing: 2

                        TandryIconButton {
                            objectName: "moveEarlier"
                            icon: "caret-left"
                            size: 42
                            tooltip: "Move earlier"
                            onClicked: frame.moveRequested(-1)
                        }
                        TandryIconButton {
                            objectName: "changeSize"
                            icon: "arrows-out-cardinal"
                            size: 42
                            tooltip: "Change size"
                            visible: frame.canResize
                            onClicked: frame.resizeRequested()
                        }
                        TandryIconButton {
                            objectName: "moveLater"
                            icon: "caret-right"
                            size: 42
                            tooltip: "Move later"
                            onClicked: frame.moveRequested(1)
                        }
                    }
                }
            }
        },

        // The wiggle, too, is made only while customising.
        Loader {
            active: frame._wiggles
            onActiveChanged: if (!active) frame.rotation = 0
            sourceComponent: Item {
                // Holds still while the user leaves the window alone, as the backdrop does.
                AmbientMotion {
                    id: wiggleMotion
                }

                SequentialAnimation {
                    running: wiggleMotion.running
                    paused: running && wiggleMotion.resting
                    loops: Animation.Infinite
                    NumberAnimation { target: frame; property: "rotation"; to: 0.5; duration: 140; easing.type: Easing.InOutSine }
                    NumberAnimation { target: frame; property: "rotation"; to: -0.5; duration: 280; easing.type: Easing.InOutSine }
                    NumberAnimation { target: frame; property: "rotation"; to: 0; duration: 140; easing.type: Easing.InOutSine }
                }
            }
        }
    ]
}
