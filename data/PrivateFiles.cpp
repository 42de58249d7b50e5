/*
 * Keeps files owner-only in two ways: the process mask covers what is created later, and chmod
 * strips group and other bits from what already exists.
 */
#include "data/PrivateFiles.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace PrivateFiles {

namespace {

constexpr mode_t sharedBits = S_IRWXG | S_IRWXO;

// The entry itself, never what a link points to.
void tightenEntry(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // lstat describes a link itself, whereas chmod would follow it, so links and missing paths end
    // here.
    if (::lstat(name.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    // Owner bits stay as they are: 0644 becomes 0600 and 0750 becomes 0700.
    if ((info.st_mode & sharedBits) != 0)
        ::chmod(name.constData(), info.st_mode & 07777 & ~sharedBits);
}

} // namespace

void restrictNewFiles()
{
    ::umask(sharedBits);
}

void tighten(const QString &path, bool recursive)
{
    tightenEntry(path);
    if (!recursive)
        return;
    QDirIterator it(path,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot |
                        QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tightenEntry(it.next());
}

bool makePrivate(const QString &filePath)
{
    return QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace PrivateFiles
