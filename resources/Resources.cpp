/*
 * Runs the included resource code once per process and lists the bundled font paths.
 */
#include "resources/Resources.h"

#include <QtGlobal>

void tandryInitResources()
{
    static const bool done = [] {
#include "ResourceTrees.inc"
        return true;
    }();
    Q_UNUSED(done);
}

QStringList tandryFontFiles()
{
    return {
#include "FontFiles.inc"
    };
}
