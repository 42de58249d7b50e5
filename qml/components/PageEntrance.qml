import QtQuick

// The main window's page entrance: the content fades in from opacity 0 while it slides up
// 10 px, out-cubic over Theme.animNormal from the page change on. Each frame shows where the
// entrance stands by the clock, so a page that takes a while to build or to draw has still
// entered Theme.animNormal after the change; an animation stepped frame by frame would slow
// down with every slow frame and end late.
Item {
    id: entrance

    // What remains of the entrance: 1 at the change, 0 once in place. The content's opacity is
    // 1 - remaining and it sits 10 x remaining px below its place. Nothing has entered at
    // creation, so the content starts unseen.
    readonly property real remaining: Math.pow(1 - _entered, 3)
    readonly property bool running: clock.running

    property real _from: 0
    property real _entered: 0

    function enter() {
        _from = Date.now()
        _byClock()
        if (_entered < 1)
            clock.restart()
    }

    function showAtOnce() {
        clock.stop()
        _entered = 1
    }

    function _byClock() {
        const duration = Theme.animNormal
        _entered = duration > 0 ? Math.min(1, (Date.now() - _from) / duration) : 1
        if (_entered >= 1)
            clock.stop()
    }

    FrameAnimation {
        id: clock
        onTriggered: entrance._byClock()
    }

    // A frame's animation step runs after its synchronisation, so on its own the first frame
    // after a page that took a while to build would show the state at the change: nothing
    // entered. Taken again just before each frame is synchronised, every frame shows where the
    // entrance stands by then.
    Connections {
        target: entrance.Window.window
        enabled: clock.running
        function onAfterAnimating() { entrance._byClock() }
    }
}
