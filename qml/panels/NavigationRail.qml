import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The floating glass column at the window's left edge. The window feeds the current page
// into currentIndex and turns navigationChanged into page switches.
GlassCard {
    id: rail

    property int currentIndex: 0
    readonly property var sections: [
        { index: 0, label: "Home", icon: "house" },
        { index: 1, label: "Calendar", icon: "calendar-blank" },
        { index: 2, label: "Tasks", icon: "check-square" },
        { index: 3, label: "Journal", icon: "notebook" },
        { index: 4, label: "Focus", icon: "timer" }
    ]
    readonly property var footerSections: [
        { index: 5, label: "Style", icon: "palette" },
        { index: 6, label: "Settings", icon: "gear-six" }
    ]
    readonly property bool _hasSystem: typeof appSystem !== "undefined" && appSystem !== null
    // The rows need 648 px (692 with the full-screen button); below that they tighten, and
    // below 560 px (a small screen at a scale of 2) the logo and the labels give way, so that
    // every entry stays on screen down to the smallest window.
    readonly property bool compact: height > 0 && height < (exitFullScreen.visible ? 692 : 648)
    readonly property bool tight: height > 0 && height < (exitFullScreen.visible ? 604 : 560)

    signal navigationChanged(int index)

    function select(index) {
        currentIndex = index
        navigationChanged(index)
    }

    padding: 0
    radius: Theme.radiusXLarge
    implicitWidth: Theme.navRailWidth

    component NavItem: Item {
        id: entry

        required property var modelData
        property int activeIndex: 0
        property real railWidth: Theme.navRailWidth
        property bool compact: false
        // Icon only; the label shows as a tooltip.
        property bool tight: false
        readonly property bool isActive: activeIndex === modelData.index
        readonly property bool hovered: hover.hovered

        signal picked(int index)

        objectName: "navItem" + modelData.index
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: railWidth - 16
        Layout.preferredHeight: tight ? 40 : compact ? 54 : 62

        Rectangle {
            id: pill
            width: 52
            height: 34
            radius: 17
            anchors.horizontalCenter: parent.horizontalCenter
            y: entry.compact ? 2 : 4
            color: entry.hovered && !entry.isActive
                   ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10) : "transparent"
            scale: tap.pressed ? 0.92 : 1
            Behavior on color { ColorAnimation { duration: Theme.animFast } }
            Behavior on scale { NumberAnimation { duration: Theme.animFast } }

            Rectangle {
                id: activeFill
                anchors.fill: parent
                radius: parent.radius
                visible: entry.isActive
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.accent }
                    GradientStop {
                        position: 1
                        color: Qt.tint(Theme.accent, Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.5))
                    }
                }
            }

            Icon {
                anchors.centerIn: parent
                size: 21
                name: entry.modelData.icon
                weight: entry.isActive ? "fill" : "duotone"
                color: entry.isActive ? Theme.onAccent : entry.hovered ? Theme.accentStrong : Theme.textSecondary
            }
        }

        Text {
            visible: !entry.tight
            anchors.top: pill.bottom
            anchors.topMargin: entry.compact ? 2 : 4
            anchors.horizontalCenter: parent.horizontalCenter
            text: entry.modelData.label
            font.family: Theme.fontBody
            font.pixelSize: Theme.px(11)
            font.weight: entry.isActive ? Font.ExtraBold : Font.DemiBold
            color: entry.isActive ? Theme.accentStrong : Theme.textSecondary
        }

        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        Loader {
            active: entry.tight && entry.hovered
            sourceComponent: TandryToolTip {
                text: entry.modelData.label
                Component.onCompleted: visible = Qt.binding(() => entry.tight && entry.hovered)
            }
        }
        TapHandler {
            id: tap
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: entry.picked(entry.modelData.index)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: rail.compact ? 10 : 16
        anchors.bottomMargin: rail.compact ? 10 : 14
        spacing: 2

        Item {
            id: logo
            objectName: "railLogo"
            visible: !rail.tight
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: rail.compact ? 40 : 52
            Layout.preferredHeight: rail.compact ? 40 : 52
            Layout.bottomMargin: rail.compact ? 6 : 14
            scale: rail.compact ? 40 / 52 : 1

            Rectangle {
                anchors.centerIn: parent
                width: 56
                height: 56
                radius: 28
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)
            }
            // The logo comes pre-cut to its circle: a live mask would cost an offscreen pass.
            Image {
                id: logoClip
                objectName: "railLogoClip"
                anchors.centerIn: parent
                width: 48
                height: 48
                source: "qrc:/images/tandry_logo_round.png"
                // Drawn at half its pixels: smooth sampling averages them as a mipmap would.
                smooth: true
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: rail.select(0)
            }
        }

        TandryIconButton {
            objectName: "railSearch"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: rail.compact ? 4 : 8
            size: rail.compact ? 36 : 44
            icon: "magnifying-glass"
            variant: "tonal"
            tooltip: "Search (Ctrl+F)"
            onClicked: MainActions.openSearch()
        }

        Repeater {
            model: rail.sections
            delegate: NavItem {
                activeIndex: rail.currentIndex
                railWidth: rail.width
                compact: rail.compact
                tight: rail.tight
                onPicked: i => rail.select(i)
            }
        }

        Item {
            Layout.fillHeight: true
        }

        Repeater {
            model: rail.footerSections
            delegate: NavItem {
                activeIndex: rail.currentIndex
                railWidth: rail.width
                compact: rail.compact
                tight: rail.tight
                onPicked: i => rail.select(i)
            }
        }

        TandryIconButton {
            id: exitFullScreen
            objectName: "railExitFullScreen"
            Layout.alignment: Qt.AlignHCenter
            size: rail.compact ? 36 : 42
            icon: "app-window"
            iconWeight: "duotone"
            tooltip: "Exit full screen (F11)"
            visible: rail._hasSystem && appSystem.fullScreen === true
            onClicked: appSystem.fullScreen = false
        }

        TandryIconButton {
            objectName: "railDarkSwitch"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: rail.compact ? 2 : 4
            size: rail.compact ? 36 : 42
            iconWeight: "duotone"
            icon: Theme.darkMode ? "sun" : "moon"
            tooltip: Theme.darkMode ? "Switch to light theme" : "Switch to dark theme"
            onClicked: SettingsManager.darkMode = !SettingsManager.darkMode
        }
    }
}
