import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// What both PDF import dialogs share: the first step, where PDFs are chosen or dropped and a
// failed reading shows, and the frame of the review step (header, the dialog's own list and
// options in `review`, footer). Each dialog names its texts, its reader and what applying does.
TandryDialog {
    id: frame

    property var _preview: null
    property bool _busy: false
    readonly property bool _ok: !!_preview && _preview.ok === true

    // Reads the kept PDF entries and returns the importer's preview map.
    property var reader: null
    property string notPdfMessage: ""
    property string pickerTitle: ""
    property string sticker: ""
    property string idleText: ""
    property string busyText: ""
    // The dialog's own how-to, written with <b> marks; no outside text goes in here.
    property string help: ""
    property string reviewSticker: ""
    property string countText: ""
    property string summaryText: ""
    // One elided line, or every part on as many lines as it takes.
    property bool summaryWraps: false
    property string footerNote: ""
    property string applyText: ""
    property string applyIcon: ""
    property alias review: reviewSlot.data

    signal applyClicked()

    function open() {
        _preview = null
        dialogVisible = true
    }

    // Keeps the entries that end in ".pdf". Only files on this machine go on to the importer,
    // which refuses anything but a regular file itself: a web link or a file on another host
    // ("file://server/...", a network share) is answered as a file that can't be opened.
    function _load(urls) {
        const pdfs = []
        for (let i = 0; i < urls.length; ++i) {
            if (String(urls[i]).toLowerCase().endsWith(".pdf"))
                pdfs.push(urls[i])
        }
        if (pdfs.length === 0) {
            _preview = { ok: false, error: notPdfMessage }
            return
        }
        const remote = pdfs.find(entry => !_isLocalFile(entry))
        if (remote !== undefined) {
            const prefix = pdfs.length > 1 ? "\u201C" + _fileName(remote) + "\u201D: " : ""
            _preview = { ok: false, error: prefix + "Couldn't open that file." }
            return
        }
        _busy = true
        _preview = reader(pdfs)
        _busy = false
    }

    function _isLocalFile(entry) {
        return /^file:(\/\/(localhost)?)?\/(?!\/)/i.test(String(entry))
    }

    function _fileName(entry) {
        const text = String(entry)
        const name = text.substring(text.lastIndexOf("/") + 1)
        try {
            return decodeURIComponent(name)
        } catch (e) {
            return name
        }
    }

    function _toast(message, type) {
        MainActions.toast(message, type)
    }

    FileChooser {
        id: pdfDialog
        objectName: "pdfDialog"
        title: frame.pickerTitle
        several: true
        nameFilters: ["PDF files (*.pdf)"]
        onAccepted: frame._load(selectedFiles)
    }

    Column {
        width: parent.width
        spacing: 16

        Item {
            width: 1
            height: 4
        }

        Column {
            objectName: "chooseStep"
            x: 24
            width: parent.width - 48
            visible: !frame._ok
            spacing: 14

            Rectangle {
                id: dropZone
                objectName: "dropZone"
                width: parent.width
                height: 190
                radius: Theme.radiusLarge
                color: drop.containsDrag ? Theme.accentSoft : Theme.surfaceAlt
                border.width: 2
                border.color: drop.containsDrag ? Theme.accent
                                                : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                Behavior on color { ColorAnimation { duration: Theme.animFast } }

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 6
                    radius: Math.max(0, dropZone.radius - 4)
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 10

                    Sticker {
                        anchors.horizontalCenter: parent.horizontalCenter
                        sticker: frame.sticker
                        size: 56
                    }
                    Text {
                        objectName: "dropText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: frame._busy ? frame.busyText : frame.idleText
                        font: Theme.title
                        color: Theme.textPrimary
                    }
                    TandryButton {
                        objectName: "chooseButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Choose PDFs"
                        icon: "file-pdf"
                        onClicked: pdfDialog.open()
                    }
                }

                DropArea {
                    id: drop
                    objectName: "drop"
                    anchors.fill: parent
                    keys: ["text/uri-list"]
                    onDropped: event => {
                        if (event.hasUrls && event.urls.length > 0)
                            frame._load(event.urls)
                    }
                }
            }

            Rectangle {
                objectName: "errorBox"
                visible: !!frame._preview && frame._preview.ok === false
                width: parent.width
                height: errorText.implicitHeight + 20
                radius: Theme.radiusMedium
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.12)

                Text {
                    id: errorText
                    objectName: "errorText"
                    x: 14
                    y: 10
                    width: parent.width - 24
                    // File names and the importer's words: never markup.
                    text: parent.visible && frame._preview.error ? String(frame._preview.error) : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodyStrong
                    color: Theme.error
                }
            }

            Row {
                width: parent.width
                spacing: 12

                Icon {
                    id: infoIcon
                    name: "info"
                    weight: "duotone"
                    size: 22
                    color: Theme.accent
                }
                Text {
                    width: parent.width - infoIcon.width - parent.spacing
                    text: frame.help
                    textFormat: Text.StyledText
                    wrapMode: Text.WordWrap
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }

            Item {
                width: 1
                height: 8
            }
        }

        Column {
            objectName: "previewStep"
            width: parent.width
            visible: frame._ok
            spacing: 12

            RowLayout {
                x: 24
                width: parent.width - 48
                spacing: 12

                Rectangle {
                    Layout.preferredWidth: 52
                    Layout.preferredHeight: 52
                    radius: 26
                    // Some stickers are dark (the graduation cap): in dark mode the badge is pale.
                    color: Theme.darkMode ? Qt.tint(Theme.textPrimary, Qt.rgba(Theme.accent.r, Theme.accent.g,
                                                                              Theme.accent.b, 0.3))
                                          : Theme.accentSoft
                    Sticker {
                        anchors.centerIn: parent
                        sticker: frame.reviewSticker
                        size: 34
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "countLine"
                        Layout.fillWidth: true
                        text: frame.countText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.title
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "summaryLine"
                        Layout.fillWidth: true
                        text: frame.summaryText
                        textFormat: Text.PlainText
                        elide: frame.summaryWraps ? Text.ElideNone : Text.ElideRight
                        wrapMode: frame.summaryWraps ? Text.WordWrap : Text.NoWrap
                        maximumLineCount: frame.summaryWraps ? undefined : 1
                        font: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
                TandryButton {
                    objectName: "otherFilesButton"
                    text: "Other files"
                    variant: "ghost"
                    compact: true
                    onClicked: pdfDialog.open()
                }
            }

            Item {
                id: reviewSlot
                width: parent.width
                implicitHeight: childrenRect.y + childrenRect.height
                height: implicitHeight
            }

            RowLayout {
                x: 24
                width: parent.width - 48
                spacing: 10

                Text {
                    Layout.fillWidth: true
                    text: frame.footerNote
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.caption
                    color: Theme.textMuted
                }
                TandryButton {
                    objectName: "cancelButton"
                    text: "Cancel"
                    variant: "ghost"
                    onClicked: frame.close()
                }
                TandryButton {
                    objectName: "applyButton"
                    text: frame.applyText
                    icon: frame.applyIcon
                    onClicked: frame.applyClicked()
                }
            }

            Item {
                width: 1
                height: 8
            }
        }
    }
}
