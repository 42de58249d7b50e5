#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The folder an installation works in: a new one in the temporary folder for each
// installation, named "TandryUpdate-" and six random characters, and locked while it is in use,
// so that another start of the planner can tell it from one that a killed installation left.
// Removed with what it holds when it goes.
class UpdateWorkFolder
{
public:
    explicit UpdateWorkFolder(const QString &temporaryFolder);

    // True when the folder was made and is locked.
    bool isValid() const { return m_valid; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Removes the work folders a killed installation left in `temporaryFolder`: only folders of
    // this name that belong to this user, are no link, were last changed well before
    // `startedAt` (the start of this program, so before any installation it made) and that no
    // running installation holds locked. Returns how many went.
    static int removeStale(const QString &temporaryFolder, const QDateTime &startedAt);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_valid = false;
};
