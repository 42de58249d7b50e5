.pragma library

// Keyboard focus around what opens over the window: dialog frames, pickers and menus.

// True when `item` is `owner` or lies inside it.
function isInside(owner, item) {
    for (let at = item; at; at = at.parent) {
        if (at === owner)
            return true
    }
    return false
}

function canTakeFocus(item) {
    return !!item && item.visible && item.enabled
}

// After `owner` has closed: the focus goes back to `saved` if it has nowhere better to be, that
// is when no item has it, or an item inside the owner, or only a scope around the owner or the
// window's own content item.
function giveBack(window, owner, saved) {
    if (!window || !canTakeFocus(saved))
        return
    const now = window.activeFocusItem
    const lost = !now || isInside(owner, now) || isInside(now, owner)
            || now === window.contentItem || now === window.contentItem.parent
    if (lost)
        saved.forceActiveFocus()
}

// The next item inside `owner` that Tab (or Shift+Tab) reaches from `from`, walking the
// window's focus chain past everything outside the owner; null when there is none.
function stepInside(owner, from, forward) {
    let first = null
    let item = from
    // The chain is a ring: once round is enough.
    while (item) {
        item = item.nextItemInFocusChain(forward)
        if (!item || item === from || item === first)
            return null
        if (!first)
            first = item
        if (isInside(owner, item) && canTakeFocus(item))
            return item
    }
    return null
}
