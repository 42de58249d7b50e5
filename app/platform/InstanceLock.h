#pragma once

#include <QString>

// An exclusive advisory lock on a file, the stand-in for a named mutex. Held until the object
// goes; the kernel drops it when the owning process ends, however it ends.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Opens the file on first use; false with the errno in *error when it cannot be opened.
    bool open(int *error);
    // Polls for the lock for up to the given time (negative counts as 0).
    bool tryLock(int milliseconds);
    // Lets go of the lock.
    void release();

private:
    QString m_path;
    int m_fd = -1;
};
