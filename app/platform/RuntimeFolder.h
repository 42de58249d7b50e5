#pragma once

#include <QString>

namespace RuntimeFolder {

// The per-user folder for the instance lock and socket: $XDG_RUNTIME_DIR when it is a folder
// of this user that nobody else can enter, otherwise a private folder under the cache
// location. Empty when neither can be made safe.
QString path();

// True when the folder exists, is not a symlink, belongs to the real user and grants
// nothing to group or others.
bool isPrivate(const QString &folder);

} // namespace RuntimeFolder
