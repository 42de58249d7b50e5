/*
 * Copies picked files into application-data folders and deletes such a copy once it is replaced.
 * Deletion works from a stored URL, so it checks the resolved path and the file name before
 * removing anything.
 */
#include "appearance/ImportedFiles.h"

#include "data/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace ImportedFiles {

QString folder(const QString &name)
{
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + name;
    // A failure is not reported here: the path is returned anyway, and a later copy into it fails.
    QDir().mkpath(path);
    return path;
}

QString sourcePath(const QUrl &file)
{
    return file.isLocalFile() ? file.toLocalFile() : file.toString();
}

QString copyInto(const QString &source, const QString &folder, const QString &baseName)
{
    // Only the last suffix counts: "a.b.PNG" gives "png". QFile::copy does not overwrite, so an
    // existing target yields an empty result.
    const QString target =
        QStringLiteral("%1/%2.%3").arg(folder, baseName, QFileInfo(source).suffix().toLower());
    // The copy is the owner's alone, whatever the picked file allowed.
    if (!QFile::copy(source, target))
        return {};
    PrivateFiles::makePrivate(target);
    return target;
}

namespace {

bool isOwnCopyName(const QString &fileName, const QString &baseName)
{
    // For base name "photo", "photo-123.png" matches but "photo.png" and "photo-123.PNG" do not.
    const QRegularExpression own(
        QStringLiteral("^%1-\\d+\\.[^/A-Z]*$").arg(QRegularExpression::escape(baseName)));
    return own.match(fileName).hasMatch();
}

} // namespace

void removeIfInside(const QString &storedUrl, const QString &folder, const QString &baseName)
{
    const QString oldPath = QUrl(storedUrl, QUrl::TolerantMode).toLocalFile();
    if (oldPath.isEmpty())
        return;
    const QFileInfo old(oldPath);
    // Canonical paths are empty for anything that does not exist, which the check below turns into
    // a quiet return.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalOld = old.canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalOld.isEmpty() || !old.isFile())
        return;
    const QFileInfo resolved(canonicalOld);
    if (resolved.absolutePath() != canonicalFolder || !isOwnCopyName(resolved.fileName(), baseName))
        return;
    QFile::remove(canonicalOld);
}

} // namespace ImportedFiles
