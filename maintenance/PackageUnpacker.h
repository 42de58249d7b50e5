#pragma once

#include <QString>

#include <atomic>

// Unpacks an update archive into a folder. Only plain files and folders come out, without
// special mode bits, and never more bytes than the package can honestly hold: entries that would
// land outside the folder (a ".." part or an absolute path), links, devices, pipes and sockets,
// an entry larger than its header says, and an archive that unpacks past its limits all stop
// the whole unpacking with a message that says which entry and why.
namespace PackageUnpacker {

struct Limits
{
    qint64 maxTotalBytes = 0;
    qint64 maxFileBytes = 0;
};

// The limits for a package of `packageSize` bytes, the size its signed manifest declares.
Limits limitsFor(qint64 packageSize);

// True when every entry was extracted below `folder`; `error` says why not. A set `cancel`
// stops it between two blocks of data.
bool unpack(const QString &archivePath, const QString &folder, const Limits &limits, QString *error,
            const std::atomic_bool *cancel = nullptr);

// The first file below `folder` named `fileName` (letter case ignored), or an empty text.
QString findFile(const QString &folder, const QString &fileName);

} // namespace PackageUnpacker
