#pragma once

class QOpenGLContext;

// A software rasteriser (Mesa's llvmpipe) compiles machine code for every kind of triangle it
// meets: how a shader's inputs spread across a triangle is compiled once per context and kept
// in no cache on disk, and its code generator starts up on first use. A few tiny draws into a
// throwaway target, with inputs laid out as the scene graph's own shaders for the first screen
// lay them out (a colour per corner, a picture, text), do that work on the side thread that
// makes the window's context, before the first frame needs it.
namespace RasteriserWarmUp {

// Draws the warm-up set with the given context, which is current on this thread, and leaves
// the context's state as it found it (nothing bound). Does nothing on a hardware driver, where
// the work would buy nothing. Returns whether it drew every kind.
bool prepare(QOpenGLContext *context);

} // namespace RasteriserWarmUp
