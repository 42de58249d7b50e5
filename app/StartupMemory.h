#pragma once

#include <QSqlDatabase>

// Start-up allocates far more than the running planner keeps: shader builds, the first reads of
// the calendar, compiling the screens. Once the first screen has settled, what was freed goes
// back to the system instead of staying in the allocator's pools.
namespace StartupMemory {

// How long after the first frame the release waits: the first screen's fade-ins and the
// widgets' first reads are done by then.
inline constexpr int kSettleMs = 2000;

// Once a picture is on the graphics card (or in the software renderer's pixmap) its decoded
// copy is let go of, rather than kept beside it for as long as the picture is shown. The one
// window keeps its scene graph while hidden, so nothing is ever drawn again from the copy.
// Call before the window's first frame; a value already in the environment wins.
void dropDecodedPictures();

// The window is drawn without a stencil buffer, a second full-window buffer the size of the
// picture on screen. The scene graph needs one only for content clipped while turned, and the
// only turned content, a home widget wiggling while the page is customised, is drawn flat into
// a picture of its own first (see WidgetFrame). Call before the window is made; a value already
// in the environment wins.
void drawWithoutStencilBuffer();

// Empties the connection's page cache (later reads refill what they need), hands back the
// pages of the program's read-only data that start-up read, and returns the allocator's free
// memory to the system.
void release(const QSqlDatabase &db);

} // namespace StartupMemory
