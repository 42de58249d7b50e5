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

// Tab from a field that would take the key as text (a multi-line box): on to the next field of
// the frame it stands in, as Tab goes from any other field, or of the window outside a frame.
function tabFrom(item, forward) {
    for (let at = item.parent; at; at = at.parent) {
        if (typeof at._tab === "function" && at.owning) {
            at._tab(forward)
            return
        }
    }
    const next = item.nextItemInFocusChain(forward)
    if (next && next !== item)
        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
}

// Scrolls every scroll area around `item`, the innermost first, until the item is in sight.
function bringIntoView(item) {
    for (let at = item.parent; at; at = at.parent) {
        if (!("flickableDirection" in at) || !at.contentItem)
            continue
        const top = item.mapToItem(at.contentItem, 0, 0).y
        const bottom = top + item.height
        const most = Math.max(0, at.contentHeight - at.height)
        if (top < at.contentY)
            at.contentY = Math.max(0, top - 8)
        else if (bottom > at.contentY + at.height)
            at.contentY = Math.min(most, bottom - at.height + 8)
    }
}
