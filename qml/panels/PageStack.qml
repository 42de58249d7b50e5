import QtQuick
import QtQuick.Layouts

// The main window's seven pages, the current one shown. Every page lives as long as the window.
// The first is built at the start; the others are built ahead once the window has shown it and
// settled (pagesAheadAfterMs later), one after another, the most visited first: Calendar and
// Tasks in slices between frames, the rest each in a turn of its own, so the window answers
// input meanwhile. A page asked for before then, or while it is being built, is built (or
// finished) at once.
StackLayout {
    id: stack

    required property var window
    // Once the first page shown is built.
    signal firstPageLoaded()

    property bool _firstLoaded: false

    currentIndex: window.currentPage

    component PageLoader: Loader {
        id: pageLoader

        required property int pageIndex
        required property string file
        // Built ahead in slices between frames, or else in one go in a turn of its own.
        property bool inSlices: false

        // Asked for now: shown, or needed by an action.
        property bool built: false
        // Its turn to be built ahead has come.
        property bool ahead: false
        readonly property bool current: stack.window.currentPage === pageIndex
        readonly property bool _mayBuild: !stack.window.deferFirstPage || stack.window.firstFrameShown

        function _buildIfShown() {
            if (current && _mayBuild)
                built = true
        }

        active: built || ahead
        // The layout sizes only the page it shows: a page built ahead is laid out for the window,
        // so that its first showing moves nothing; shown, it keeps that size until the layout
        // gives it its own.
        Binding {
            target: pageLoader
            property: "width"
            value: stack.width
            when: pageLoader.ahead && !pageLoader.current
            restoreMode: Binding.RestoreNone
        }
        Binding {
            target: pageLoader
            property: "height"
            value: stack.height
            when: pageLoader.ahead && !pageLoader.current
            restoreMode: Binding.RestoreNone
        }
        // A page asked for while being built ahead is finished at once.
        asynchronous: inSlices && !built
        source: stack.window._moduleRoot + file
        onLoaded: {
            if (current && !stack._firstLoaded) {
                stack._firstLoaded = true
                stack.firstPageLoaded()
            }
        }
        onStatusChanged: {
            if (ahead && (status === Loader.Ready || status === Loader.Error))
                pagesAhead.next()
        }
        onCurrentChanged: _buildIfShown()
        on_MayBuildChanged: _buildIfShown()
        Component.onCompleted: _buildIfShown()
    }

    PageLoader { pageIndex: 0; file: "views/HomePage.qml" }
    PageLoader { pageIndex: 1; file: "views/CalendarPage.qml"; inSlices: true }
    PageLoader { pageIndex: 2; file: "views/TasksPage.qml"; inSlices: true }
    PageLoader { pageIndex: 3; file: "views/JournalPage.qml" }
    PageLoader { pageIndex: 4; file: "views/RightNowPage.qml" }
    PageLoader { pageIndex: 5; file: "views/StylePage.qml" }
    PageLoader { pageIndex: 6; file: "views/SettingsPage.qml" }

    Timer {
        id: pagesAhead
        objectName: "pagesAhead"

        readonly property var order: [1, 2, 3, 4, 5, 6, 0]
        property int _next: 0
        readonly property bool _due: stack._firstLoaded && stack.window._buildQuietParts
                                     && stack.window.visible && stack.window.buildPagesAhead

        // A page built ahead is done: the next one comes after a frame's time, so input and
        // frames come between them.
        function next() {
            interval = 30
            restart()
        }

        function _buildNext() {
            while (_next < order.length) {
                const loader = stack.children[order[_next++]]
                if (loader.status === Loader.Null) {
                    loader.ahead = true
                    return
                }
            }
            stack.window.pagesBuilt = true
        }

        interval: stack.window.pagesAheadAfterMs
        on_DueChanged: if (_due && _next === 0) start()
        Component.onCompleted: if (_due) start()
        onTriggered: _buildNext()
    }
}
