#pragma once

class QString;

// The scene graph's compiled drawing pipelines, kept in the planner's cache folder from one start
// to the next: a returning user's first frame loads them in one read instead of asking the
// graphics driver's own cache program by program.
namespace PipelineCache {

// The file the pipelines are kept in, inside the given folder.
QString filePath(const QString &folder);

// Has the scene graph load the kept pipelines when its first window starts drawing and save them
// when drawing ends, in the given folder (made when missing). A file named in the environment
// wins. Call before the first window is made.
void keepIn(const QString &folder);

} // namespace PipelineCache
