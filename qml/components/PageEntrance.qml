import QtQuick

// The main window's page entrance: the content fades in from opacity 0 while it slides up
// 10 px, out-cubic over Theme.animNormal from the page change on. Each frame shows where the
// entrance stands by the clock when the frame reaches the screen, so a page that takes a while
// to build or to draw has still entered Theme.animNormal after the change; an animation stepped
// frame by frame would slow down with every slow frame and end late.
Item {
    id: entrance

    // What remains of the entrance: 1 at the change, 0 once in place. The content's opacity is
    // 1 - remaining and it sits 10 x remaining px below its place. Nothing has entered at
    // creation, so the content starts unseen.
    readonly property real remaining: Math.pow(1 - _entered, 3)
    readonly property bool running: clock.running

    property real _from: 0
    property real _entered: 0
    // How long a frame takes from the moment its state is taken to the screen: two of the
    // entrance's last frame intervals, as a frame's state is taken while the frame before it is
    // still being drawn, and it is drawn once that one is done. Kept for the next entrance and
    // capped, so that one slow frame does not carry the next ones ahead of the clock.
    readonly property real _maxLeadMs: 60
    property real _leadMs: 0
    property real _lastFrameAt: 0

    function enter() {
        _from = Date.now()
        _lastFrameAt = 0
        // Nothing has entered at the change itself (unless there is no entrance); its frames
        // take the lead.
        _entered = Theme.animNormal > 0 ? 0 : 1
        if (_entered < 1)
            clock.restart()
    }

    function showAtOnce() {
        clock.stop()
        _entered = 1
    }

    function _byClock(now) {
        const duration = Theme.animNormal
        _entered = duration > 0 ? Math.min(1, (now + _leadMs - _from) / duration) : 1
        if (_entered >= 1)
            clock.stop()
    }

    function _frame() {
        const now = Date.now()
        if (_lastFrameAt > 0)
            _leadMs = Math.min(_maxLeadMs, (_leadMs + 2 * (now - _lastFrameAt)) / 2)
        _lastFrameAt = now
        _byClock(now)
    }

    FrameAnimation {
        id: clock
        onTriggered: entrance._byClock(Date.now())
    }

    // A frame's animation step runs after its synchronisation, so on its own the first frame
    // after a page that took a while to build would show the state at the change: nothing
    // entered. Taken again just before each frame is synchronised, every frame shows where the
    // entrance will stand once it is on screen.
    Connections {
        target: entrance.Window.window
        enabled: clock.running
        function onAfterAnimating() { entrance._frame() }
    }
}
