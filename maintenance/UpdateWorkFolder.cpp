#include "maintenance/UpdateWorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include <unistd.h>

namespace {

const QString lockName = QStringLiteral(".lock");
// File times come from a coarse clock: a folder changed in the last minute before this start
// is left for the next one.
constexpr int freshSeconds = 60;

bool isWorkFolderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^TandryUpdate-[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

UpdateWorkFolder::UpdateWorkFolder(const QString &temporaryFolder)
    : m_folder(temporaryFolder + QStringLiteral("/TandryUpdate-XXXXXX"))
{
    if (!m_folder.isValid())
        return;
    m_lock = std::make_unique<QLockFile>(m_folder.filePath(lockName));
    m_valid = m_lock->tryLock(0);
}

int UpdateWorkFolder::removeStale(const QString &temporaryFolder, const QDateTime &startedAt)
{
    int removed = 0;
    const QDateTime staleBefore = startedAt.addSecs(-freshSeconds);
    const QFileInfoList entries =
        QDir(temporaryFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (!isWorkFolderName(entry.fileName()) || entry.isSymLink() ||
            entry.ownerId() != uint(geteuid()) || entry.lastModified() >= staleBefore)
            continue;
        // A lock its maker still holds means an installation is using the folder; a lock left by
        // a process that is gone is taken over.
        QLockFile lock(entry.filePath() + QLatin1Char('/') + lockName);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
        else
            qWarning().noquote() << "Updater: couldn't remove the old work folder"
                                 << entry.fileName();
    }
    return removed;
}
