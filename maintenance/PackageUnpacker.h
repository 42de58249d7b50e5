#pragma once

#include <QString>

// Unpacks an update archive into a folder. Entries that would land outside the folder (a ".."
// part or an absolute path) and links of any kind are refused, and the whole unpacking fails.
namespace PackageUnpacker {

// True when every entry was extracted below `folder`; `error` says why not.
bool unpack(const QString &archivePath, const QString &folder, QString *error);

// The first file below `folder` named `fileName` (letter case ignored), or an empty text.
QString findFile(const QString &folder, const QString &fileName);

} // namespace PackageUnpacker
