import QtQuick
import QtQuick.Layouts
import TandryPlanner

// Announces a newer published version and follows its download and install. Driven entirely
// by the updater service; it never starts a check itself.
GlassCard {
    id: banner

    property var updater: null
    property bool dismissed: false
    property bool _started: false
    readonly property string _state: updater ? updater.state : "idle"
    readonly property bool _busy: _state === "downloading" || _state === "installing"
    property string _dismissedVersion: ""
    // The updater does not clamp its share, so the bar and the figure do it here.
    readonly property real _progress: {
        if (!updater)
            return 0
        const p = Number(updater.progress)
        return isNaN(p) ? 0 : Math.max(0, Math.min(1, p))
    }
    readonly property string _version: updater ? updater.availableVersion : ""
    readonly property string _current: updater ? updater.currentVersion : ""

    readonly property string _title: {
        switch (_state) {
        case "downloading": return "Downloading Tandry " + _version
        case "installing": return "Installing\u2026"
        default: return "Tandry " + _version + " is here"
        }
    }
    readonly property string _subtitle: {
        switch (_state) {
        case "downloading": return Math.floor(_progress * 100 + 0.5) + "%"
        case "installing": return "Tandry will restart in a moment"
        default: return "You have " + _current
        }
    }

    function _install() {
        _started = true
        if (updater)
            updater.installUpdate()
    }

    visible: updater !== null && !dismissed
             && (_state === "available" || _busy || (_state === "error" && _started))
    width: 380
    height: col.implicitHeight + 36
    radius: Theme.radiusXLarge
    padding: 18
    z: 1900

    onDismissedChanged: {
        if (dismissed && updater)
            _dismissedVersion = updater.availableVersion
    }

    Connections {
        target: banner.updater
        ignoreUnknownSignals: true
        function onChanged() {
            if (banner.updater.state === "available"
                    && banner.updater.availableVersion !== banner._dismissedVersion)
                banner.dismissed = false
        }
    }

    ColumnLayout {
        id: col
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Sticker {
                sticker: "sparkles"
                size: 34
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "bannerTitle"
                    Layout.fillWidth: true
                    text: banner._title
                    font: Theme.title
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "bannerSubtitle"
                    Layout.fillWidth: true
                    text: banner._subtitle
                    font: Theme.caption
                    color: Theme.textMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            TandryIconButton {
                objectName: "bannerClose"
                icon: "x"
                size: 36
                tooltip: "Later"
                visible: !banner._busy
                onClicked: banner.dismissed = true
            }
        }

        Text {
            objectName: "bannerNotes"
            Layout.fillWidth: true
            visible: !banner._busy && banner._state !== "error" && banner.updater !== null
                     && (banner.updater.notes || "") !== ""
            text: banner.updater ? (banner.updater.notes || "") : ""
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font: Theme.bodySmall
            color: Theme.textSecondary
        }

        Text {
            objectName: "bannerError"
            Layout.fillWidth: true
            visible: banner._state === "error"
            text: banner.updater ? (banner.updater.error || "") : ""
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.error
        }

        Rectangle {
            objectName: "bannerTrack"
            Layout.fillWidth: true
            visible: banner._busy
            implicitHeight: 8
            radius: 4
            color: Theme.surfaceAlt

            Rectangle {
                objectName: "bannerFill"
                anchors.left: parent.left
                height: parent.height
                radius: 4
                color: Theme.accent
                width: parent.width * (banner._state === "installing" ? 1 : banner._progress)
                Behavior on width { NumberAnimation { duration: Theme.animFast } }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: !banner._busy
            spacing: 8

            Item { Layout.fillWidth: true }
            TandryButton {
                objectName: "bannerLater"
                text: "Later"
                variant: "ghost"
                compact: true
                onClicked: banner.dismissed = true
            }
            TandryButton {
                objectName: "bannerInstall"
                text: banner._state === "error" ? "Try again" : "Update now"
                icon: "download-simple"
                variant: "primary"
                compact: true
                onClicked: banner._install()
            }
        }
    }
}
