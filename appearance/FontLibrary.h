#pragma once

#include <QString>

// The font families compiled into the program. A family is registered with the font database
// the first time something asks for it, straight from the compiled-in bytes (no copy): reading
// all 53 families up front costs start-up time and memory for fonts most screens never show.
class FontLibrary
{
public:
    // Registers the files of a bundled family unless done already; false when the program
    // carries no such family (a system family, or a misspelt one).
    static bool ensureFamily(const QString &family);

    // Registers every bundled family, for screens that list what the font database knows.
    static void ensureAll();

private:
    FontLibrary() = delete;
};
