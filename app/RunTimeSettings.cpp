#include "app/RunTimeSettings.h"

#include "app/StartupMemory.h"

#include <QtGlobal>

namespace RunTimeSettings {

namespace {

// Qt sizes its picture atlas to the window (2048 x 1024 here); the icons and stickers of a
// screen fit in 512 x 512, and every atlas pixel is memory on a software renderer.
void limitPictureAtlas()
{
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH"))
        qputenv("QSG_ATLAS_WIDTH", "512");
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", "512");
}

// Every surface of the planner blends (frosted cards, soft edges, a patterned backdrop), so the
// scene graph's opaque pass finds nothing to draw front to back; with a depth buffer each shader
// would still carry an extra ordering input and every pixel a depth test. Drawn back to front in
// one pass the screens look the same.
void drawWithoutDepthBuffer()
{
    if (qEnvironmentVariableIsEmpty("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
}

// The screens' scripts are small and their bindings compiled ahead of time; the JavaScript JIT
// would only add its compiler's memory and writable code pages.
void interpretScripts()
{
    if (qEnvironmentVariableIsEmpty("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
}

} // namespace

void apply()
{
    limitPictureAtlas();
    StartupMemory::dropDecodedPictures();
    StartupMemory::drawWithoutStencilBuffer();
    drawWithoutDepthBuffer();
    interpretScripts();
}

} // namespace RunTimeSettings
