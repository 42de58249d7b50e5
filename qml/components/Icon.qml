import QtQuick

// One icon of the compiled-in set, tinted through the "icon" image provider.
Item {
    id: root

    property string name: ""
    property string weight: "regular"
    property color color: Theme.textSecondary
    property real size: 20

    implicitWidth: size
    implicitHeight: size

    function _hex(c) {
        const text = String(c)
        return text.charAt(0) === "#" ? text.substring(1) : text
    }

    Image {
        anchors.fill: parent
        source: root.name === "" ? ""
                                 : "image://icon/" + root.weight + "/" + root.name + "/" + root._hex(root.color)
        // Rendered at twice the display size so it stays sharp on dense screens. Shown at half
        // that, smooth sampling averages each two by two block just as the first mipmap level
        // would; making mipmaps would cost the software renderer a shader of its own.
        sourceSize.width: Math.ceil(root.size * 2)
        sourceSize.height: Math.ceil(root.size * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
