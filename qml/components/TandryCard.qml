import QtQuick

// The older card interface, drawn with one GlassCard beneath its own content item.
Item {
    id: root

    default property alias content: contentItem.data
    property real cardRadius: Theme.radiusLarge
    property real padding: 16
    property bool hoverable: false
    property bool hovered: surface.hovered
    readonly property Item _first: contentItem.children.length > 0 ? contentItem.children[0] : null

    implicitWidth: (_first ? _first.implicitWidth : 0) + 2 * padding
    implicitHeight: (_first ? _first.implicitHeight : 0) + 2 * padding

    GlassCard {
        id: surface
        anchors.fill: parent
        radius: root.cardRadius
        padding: 0
        hoverable: root.hoverable
    }

    Item {
        id: contentItem
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
