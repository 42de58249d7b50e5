#pragma once

#include <QByteArray>
#include <QString>

// Makes one process the owner of a data folder: an exclusive lock on a file inside the folder,
// held until the object goes or the process ends, however it ends. The runtime-folder guard
// alone is not enough: two launches with different runtime folders share one data folder.
class DataFolderLock
{
public:
    explicit DataFolderLock(const QString &folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    static QString lockFileName();

    // Creates the folder and the lock file as needed, then polls for the lock for up to the
    // given time (negative counts as 0).
    bool tryLock(int milliseconds);
    bool isHeld() const { return m_held; }
    QString folder() const { return m_folder; }

    // A short note from the owner to later launches (where to hand over their arguments).
    bool writeNote(const QByteArray &note);
    static QByteArray readNote(const QString &folder);

private:
    QString m_folder;
    int m_fd = -1;
    bool m_held = false;
};
