import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The settings page's About section: version, updates, start at log-in and the log folder.
SettingsSection {
    id: section

    // The system and update services (null when the program runs without them) and the host
    // updates come from.
    property var sys: null
    property var updater: null
    property string updateHost: ""

    title: "About"
    icon: "info"

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        Image {
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            source: "qrc:/images/tandry_logo_192.png"
            sourceSize.width: 128
            sourceSize.height: 128
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        Column {
            Layout.fillWidth: true
            Layout.preferredWidth: 200
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "versionText"
                text: "Tandry " + (section.sys ? section.sys.version : Qt.application.version)
                font: Theme.headingSmall
                color: Theme.textPrimary
            }
            Text {
                objectName: "madeWithLove"
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                text: {
                    void Prefs.revision
                    const name = String(Prefs.get("profile.name", ""))
                    return "Made with love" + (name !== "" ? " for " + name : "") + " \u2665"
                }
                font: Theme.bodyStrong
                color: Theme.accentStrong
            }
            Text {
                visible: section.sys !== null
                text: section.sys ? "Built " + section.sys.buildDate : ""
                font: Theme.caption
                color: Theme.textMuted
            }
        }
        TandryButton {
            objectName: "logFileButton"
            visible: section.sys !== null
            text: "Log file"
            variant: "ghost"
            compact: true
            onClicked: section.sys.openLogFolder()
        }
    }

    RowLayout {
        objectName: "updateRow"
        Layout.fillWidth: true
        visible: section.updater !== null
        spacing: 10

        readonly property string updateState: section.updater ? section.updater.state : "idle"
        readonly property bool failed: updateState === "error"
        readonly property bool busy: updateState === "checking" || updateState === "downloading"
                                     || updateState === "installing"

        Icon {
            Layout.alignment: Qt.AlignVCenter
            weight: "duotone"
            size: 20
            color: parent.failed ? Theme.error : Theme.accent
            name: {
                switch (parent.updateState) {
                case "upToDate": return "check-circle"
                case "available": return "sparkle"
                case "error": return "warning-circle"
                default: return "arrows-clockwise"
                }
            }
        }
        Text {
            objectName: "updateText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: parent.failed ? Theme.error : Theme.textSecondary
            text: {
                const u = section.updater
                if (!u)
                    return ""
                switch (parent.updateState) {
                case "checking": return "Checking for updates\u2026"
                case "upToDate": return "You have the latest version."
                case "available": return "Tandry " + u.availableVersion + " is available."
                case "downloading":
                    return "Downloading\u2026 " + Math.round(Number(u.progress) * 100) + "%"
                case "installing": return "Installing \u2014 Tandry will restart."
                case "error": return u.error
                default:
                    return "Updates come from " + section.updateHost
                            + " and are checked before they install."
                }
            }
        }
        TandryButton {
            objectName: "updateNowButton"
            visible: parent.updateState === "available"
            text: "Update now"
            variant: "primary"
            icon: "download-simple"
            compact: true
            onClicked: section.updater.installUpdate()
        }
        TandryButton {
            objectName: "checkUpdatesButton"
            visible: parent.updateState !== "available"
            enabled: !parent.busy
            text: "Check for updates"
            variant: "secondary"
            icon: "arrows-clockwise"
            compact: true
            onClicked: section.updater.check(false)
        }
    }

    SettingRow {
        visible: section.updater !== null
        label: "Check for updates automatically"
        hint: "Tandry asks before installing anything"
        TandrySwitch {
            objectName: "autoCheckSwitch"
            checked: section.updater ? section.updater.autoCheck : false
            onToggled: on => section.updater.autoCheck = on
        }
    }
}
