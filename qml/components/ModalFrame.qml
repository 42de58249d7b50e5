import QtQuick
import QtQuick.Controls
import TandryPlanner
import "modal.js" as Modal

// What every frame over the window shares (the dialog frame and the search overlay): while it
// owns the input, no press, tap, double tap, wheel turn, hover or key reaches anything beneath
// it, Tab and Shift+Tab stay inside it, and when it closes the keyboard focus goes back where it
// was. Pickers and menus opened from it sit above it and keep working.
Item {
    id: frame

    // Set by the frame while it is open (not while it fades out).
    property bool owning: false

    property Item _returnFocus: null
    // Of two frames open at once only the later one steps the focus with Tab.
    readonly property bool _onTop: {
        const stack = MainActions.dialogStack
        return stack.length === 0 || stack[stack.length - 1] === frame
    }

    function _takeFocus() {
        const win = frame.Window.window
        const now = win ? win.activeFocusItem : null
        _returnFocus = now && !Modal.isInside(frame, now) ? now : null
        // After the owner's own opening steps, which may give a field the focus.
        Qt.callLater(() => {
            const current = frame.Window.window ? frame.Window.window.activeFocusItem : null
            if (owning && !Modal.isInside(frame, current))
                frame.forceActiveFocus()
        })
    }

    function _giveFocusBack() {
        const saved = _returnFocus
        _returnFocus = null
        // Once the frame has let go of the focus it held.
        Qt.callLater(() => {
            if (!owning)
                Modal.giveBack(frame.Window.window, frame, saved)
        })
    }

    function _tab(forward) {
        const win = frame.Window.window
        const from = win && win.activeFocusItem && Modal.isInside(frame, win.activeFocusItem)
                ? win.activeFocusItem : frame
        const next = Modal.stepInside(frame, from, forward)
        if (!next)
            return
        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        // A field scrolled out of sight would take the typing unseen.
        Modal.bringIntoView(next)
    }

    onOwningChanged: owning ? _takeFocus() : _giveFocusBack()

    // Presses, wheel turns and hovering that nothing inside the frame used end here.
    InputShield {
        anchors.fill: parent
        z: -1
    }

    // Keys typed inside the frame that nothing there used go no further up.
    Keys.onPressed: event => event.accepted = true
    Keys.onReleased: event => event.accepted = true

    // Before any field sees Tab, so the focus never visits what lies beneath.
    Shortcut {
        sequence: "Tab"
        enabled: frame.owning && frame._onTop && frame.visible
        onActivated: frame._tab(true)
    }
    Shortcut {
        sequences: ["Backtab", "Shift+Tab", "Shift+Backtab"]
        enabled: frame.owning && frame._onTop && frame.visible
        onActivated: frame._tab(false)
    }
}
