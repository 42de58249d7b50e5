/*
 * Picks a per-user runtime folder by checking what is on disk. The environment's folder is tried
 * first, then one under the cache location, and both must pass isPrivate to be returned.
 */
#include "app/platform/RuntimeFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

bool isPrivate(const QString &folder)
{
    struct stat info
    {
    };
    // lstat looks at a symlink itself, so a link fails the directory test below.
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString path()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (isPrivate(runtime))
        return QDir::cleanPath(runtime);

    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
        QStringLiteral("/tandry-runtime");
    QDir().mkpath(fallback);
    struct stat info
    {
    };
    const QByteArray native = QFile::encodeName(fallback);
    // For example, mode 0755 masked with 077 leaves 055, so the folder is tightened to 0700.
    if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::getuid() && (info.st_mode & 077) != 0) {
        ::chmod(native.constData(), 0700);
    }
    return isPrivate(fallback) ? QDir::cleanPath(fallback) : QString();
}

} // namespace RuntimeFolder
