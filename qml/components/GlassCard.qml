import QtQuick

// Frosted card surface: translucent fill, 1 px rim, light-mode sheen and a two-layer soft shadow.
Item {
    id: root

    default property alias content: contentArea.data
    property real radius: Theme.radiusLarge
    property real padding: 18
    property bool hoverable: false
    property bool elevated: true
    property color fill: Theme.card
    property alias contentItem: contentArea
    readonly property bool hovered: hoverable && hoverHandler.hovered
    readonly property Item _first: contentArea.children.length > 0 ? contentArea.children[0] : null

    signal clicked()

    implicitWidth: (_first ? _first.implicitWidth : 0) + 2 * padding
    implicitHeight: (_first ? _first.implicitHeight : 0) + 2 * padding

    // Plain translucent shapes instead of a blur pass: cards are everywhere.
    Rectangle {
        id: shadow
        anchors.fill: body
        anchors.topMargin: 6
        anchors.bottomMargin: -10
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        radius: root.radius + 4
        color: Theme.shadowColor
        visible: root.elevated
        opacity: root.hovered ? 0.55 : 0.32
        Behavior on opacity { NumberAnimation { duration: Theme.animNormal } }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -6
            radius: shadow.radius + 6
            color: Theme.shadowColor
            opacity: 0.35
        }
    }

    Rectangle {
        id: body
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: 1
        border.color: Theme.cardBorder
        scale: root.hovered && tapHandler.pressed ? 0.985 : 1.0
        Behavior on scale { NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: Theme.animNormal } }

        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: root.radius - 1
            visible: !Theme.darkMode
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.45) }
                GradientStop { position: 0.35; color: Qt.rgba(1, 1, 1, 0.0) }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: Theme.accent
            opacity: root.hovered ? 0.05 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
        }
    }

    Item {
        id: contentArea
        anchors.fill: parent
        anchors.margins: root.padding
    }

    HoverHandler {
        id: hoverHandler
        enabled: root.hoverable
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        id: tapHandler
        enabled: root.hoverable
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
