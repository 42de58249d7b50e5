import QtQuick

// When decoration that moves for its own sake may move. Declared inside the moving item, it
// runs while that item is shown and the planner's window is in front and not minimised or
// hidden; it rests while the user leaves the window alone (appSystem.userIdle), so a window
// nobody touches draws no frames. An endless animation binds
//     running: motion.running
//     paused: running && motion.resting
// so that it holds still where it is while resting and goes on from there with the next input;
// its own `running` in the pause keeps the pause from being set on a stopped animation.
Item {
    readonly property bool running: visible && Application.state === Qt.ApplicationActive
                                    && Window.visibility !== Window.Minimized
                                    && Window.visibility !== Window.Hidden
    readonly property bool resting: typeof appSystem !== "undefined" && appSystem !== null
                                    && appSystem.userIdle === true

    width: 0
    height: 0
}
