import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The settings page's Backups & data section: the daily backups, the copies kept before an
// import or an erase replaced the data (each with its Restore), and the JSON export, import and
// erase. The page words the times and asks its questions.
SettingsSection {
    id: section

    // The system service (null when the program runs without it); whether an export, import or
    // erase is running; the daily backups and the safety copies to list, newest first.
    property var sys: null
    property bool dataBusy: false
    property var backups: []
    property var safetyCopies: []
    property string lastBackupText: ""
    // The page's wording of a backup's day ("Yesterday") and of a safety copy's time.
    property var dayText: ymd => ymd
    property var copyText: entry => entry.fileName

    signal backUpNowRequested()
    signal restoreRequested(var entry)
    signal exportRequested()
    signal importRequested()
    signal eraseRequested()

    title: "Backups & data"
    icon: "cloud-check"
    subtitle: sys ? "Tandry saves a backup of everything each day and keeps the last two weeks. Last backup: "
                    + lastBackupText + "." : ""

    component BackupRow: RowLayout {
        id: row
        required property var modelData
        property alias label: labelText.text
        property string icon: "clock-counter-clockwise"
        Layout.fillWidth: true
        spacing: 10

        Icon {
            name: row.icon
            size: 18
            color: Theme.textMuted
        }
        Text {
            id: labelText
            objectName: "backupLabel"
            Layout.fillWidth: true
            font: Theme.body
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        TandryButton {
            objectName: "restoreButton"
            text: "Restore"
            variant: "ghost"
            compact: true
            onClicked: section.restoreRequested(row.modelData)
        }
    }

    function _size(entry) {
        return Math.max(1, Math.round(Number(entry.sizeKB) || 0)) + " KB"
    }

    Flow {
        Layout.fillWidth: true
        visible: section.sys !== null
        spacing: 8
        TandryButton {
            objectName: "backUpNowButton"
            text: "Back up now"
            variant: "secondary"
            icon: "cloud-arrow-down"
            onClicked: section.backUpNowRequested()
        }
        TandryButton {
            objectName: "openBackupFolderButton"
            text: "Open backup folder"
            variant: "ghost"
            icon: "folder"
            onClicked: section.sys.openBackupFolder()
        }
    }

    Repeater {
        model: section.backups
        delegate: BackupRow {
            objectName: "backupRow"
            label: section.dayText(modelData.date) + "  \u00B7  " + section._size(modelData)
        }
    }

    Text {
        objectName: "safetyCopiesCaption"
        Layout.fillWidth: true
        Layout.topMargin: 4
        visible: section.safetyCopies.length > 0
        text: "Kept before an import or an erase replaced your data"
        font: Theme.bodySmall
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
    Repeater {
        model: section.safetyCopies
        delegate: BackupRow {
            objectName: "safetyCopyRow"
            icon: "shield-check"
            label: section.copyText(modelData) + "  \u00B7  " + section._size(modelData)
        }
    }

    SettingsDivider {}

    Flow {
        Layout.fillWidth: true
        spacing: 8
        TandryButton {
            objectName: "exportButton"
            enabled: !section.dataBusy
            text: "Export to a file"
            variant: "ghost"
            icon: "upload-simple"
            onClicked: section.exportRequested()
        }
        TandryButton {
            objectName: "importButton"
            enabled: !section.dataBusy
            text: "Import from a file"
            variant: "ghost"
            icon: "download-simple"
            onClicked: section.importRequested()
        }
        TandryButton {
            objectName: "eraseButton"
            enabled: !section.dataBusy
            text: "Erase everything"
            variant: "danger"
            icon: "warning"
            onClicked: section.eraseRequested()
        }
    }
}
