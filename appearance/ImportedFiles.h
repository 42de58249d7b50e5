#pragma once

#include <QString>
#include <QUrl>

// Pictures the user picks are copied into folders of the application-data folder; these
// helpers make the copy and remove the copy it replaces.
namespace ImportedFiles {

// The folder of that name in the application-data folder, created when missing.
QString folder(const QString &name);

// The local path of a picked file's URL, or the URL's text when it is no local file.
QString sourcePath(const QUrl &file);

// Copies source into folder as "<baseName>.<suffix>" (the source's suffix, lower case);
// returns the new path, or an empty text when the copy failed.
QString copyInto(const QString &source, const QString &folder, const QString &baseName);

// Deletes the file that a stored file URL names, but only a file that lies directly inside
// folder once links, "." and ".." are resolved, and whose name is one copyInto wrote for
// "<baseName>-<milliseconds>": stored values can come from an import.
void removeIfInside(const QString &storedUrl, const QString &folder, const QString &baseName);

} // namespace ImportedFiles
