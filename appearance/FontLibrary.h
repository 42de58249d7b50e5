#pragma once

// The font families compiled into the program. They are all registered with the font database
// once at start, before any window draws: registering a font later empties the font caches and
// makes every window drop its glyph caches on its render thread, which can free a font face
// the GUI thread still looks up (a crash the next time text is laid out in that face).
class FontLibrary
{
public:
    // Registers every bundled font file straight from the compiled-in bytes (no copy); later
    // calls do nothing.
    static void registerAll();

private:
    FontLibrary() = delete;
};
