#include "appearance/ResourcePages.h"

#include <QDirIterator>
#include <QResource>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ResourcePages {

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

void handBack(const QStringList &files)
{
#ifdef Q_OS_LINUX
    quintptr begin = ~quintptr(0);
    quintptr end = 0;
    for (const QString &path : files) {
        const QResource resource(path);
        if (!resource.isValid() || !resource.data())
            continue;
        begin = std::min(begin, quintptr(resource.data()));
        end = std::max(end, quintptr(resource.data()) + quintptr(resource.size()));
    }
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the files' bytes.
    begin = (begin + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#else
    Q_UNUSED(files);
#endif
}

} // namespace ResourcePages
