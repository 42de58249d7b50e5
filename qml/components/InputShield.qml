import QtQuick

// Ends every press, tap, double tap, wheel turn and hover that nothing above it has used, so
// nothing beneath it sees any. Accepting the press is not enough: the pointer handlers of the
// items beneath would still tap (or double tap) through, so the shield takes the press for
// itself and lets none of them take it over.
Rectangle {
    color: "transparent"

    TapHandler {
        acceptedButtons: Qt.AllButtons
        gesturePolicy: TapHandler.ReleaseWithinBounds
        grabPermissions: PointerHandler.TakeOverForbidden
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
}
