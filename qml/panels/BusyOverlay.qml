import QtQuick
import TandryPlanner

// The window's busy state while an import or an erase replaces the data. Before the data
// service starts, while writes still go through, the change waiting on the undo bar is written
// and every editor closes unsaved, so none is saved later over the new data. Then, until the
// new data is in place, a panel over the whole window says what is happening and, where that
// can be known, how far it has come, and owns every press, tap, wheel turn and key (ModalFrame).
Item {
    id: host

    // The main window, whose undo bar and dialog stack are settled first.
    required property var window
    // The data service whose work is shown.
    property var service: typeof dataManager !== "undefined" ? dataManager : null
    readonly property bool replacing: !!service && service.replacing === true

    anchors.fill: parent
    // Over every dialog and toast.
    z: 2100

    Connections {
        target: host.service
        function onReplacingChanged() {
            if (!host.replacing || !host.window)
                return
            host.window._flushUndo()
            for (let guard = 0; guard < 20 && host.window._dialogStack.length > 0; ++guard)
                host.window._closeTopDialog()
            host.window.dropTextFocus()
        }
    }

    Loader {
        objectName: "busyLoader"
        anchors.fill: parent
        active: host.replacing
        sourceComponent: ModalFrame {
            id: overlay
            objectName: "busyOverlay"

            readonly property real _progress: host.service && host.service.progress >= 0
                                              ? host.service.progress : -1

            owning: true

            Rectangle {
                anchors.fill: parent
                color: Theme.scrim
            }

            Rectangle {
                objectName: "busyPanel"
                anchors.centerIn: parent
                width: Math.min(400, overlay.width - 40)
                height: column.implicitHeight + 48
                color: Theme.surface
                radius: Theme.radiusXLarge
                border.width: 1
                border.color: Theme.cardBorder

                Column {
                    id: column
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 10

                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "hourglass"
                        weight: "duotone"
                        size: 32
                        color: Theme.accent
                    }
                    Text {
                        objectName: "busyTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: host.service ? host.service.activity : ""
                        font: Theme.headingSmall
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "busyStep"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: (host.service ? host.service.step : "")
                              + (overlay._progress >= 0 ? " " + Math.round(overlay._progress * 100) + "%" : "")
                        font: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                    TandryProgressBar {
                        objectName: "busyProgress"
                        width: parent.width
                        visible: overlay._progress >= 0
                        value: overlay._progress
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "You can make changes again as soon as this is done."
                        font: Theme.caption
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
}
