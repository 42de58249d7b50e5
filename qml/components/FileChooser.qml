import QtQuick

// Choosing files to open: the desktop's file dialog (appSystem), starting in the Documents
// folder, for one file or several at once. open() returns when the user has chosen or
// cancelled; a choice sets selectedFiles and emits accepted(), a cancel emits rejected().
QtObject {
    id: chooser

    property string title: ""
    property var nameFilters: []
    property bool several: false
    property var selectedFiles: []
    readonly property url selectedFile: selectedFiles.length > 0 ? selectedFiles[0] : ""

    signal accepted()
    signal rejected()

    function open() {
        if (typeof appSystem === "undefined" || appSystem === null) {
            console.warn("No file dialog without the desktop service: \u201C" + title + "\u201D")
            rejected()
            return
        }
        const files = appSystem.chooseFiles(title, nameFilters, several)
        if (files.length === 0) {
            rejected()
            return
        }
        selectedFiles = files
        accepted()
    }
}
