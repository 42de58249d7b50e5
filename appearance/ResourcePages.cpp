#include "appearance/ResourcePages.h"

#include <QDirIterator>
#include <QResource>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ResourcePages {

namespace {

#ifdef Q_OS_LINUX
// Hands back the whole pages inside [begin, end).
void handBackRange(quintptr begin, quintptr end)
{
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    begin = (begin + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
}

// The first object listed is the program itself. Its segments that are neither writable nor
// executable hold only what was read from the file; the part made read-only after relocation
// (RELRO) was written and is left alone.
int handBackReadOnlySegments(dl_phdr_info *info, size_t, void *)
{
    quintptr relroBegin = 0;
    quintptr relroEnd = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type == PT_GNU_RELRO) {
            relroBegin = info->dlpi_addr + header.p_vaddr;
            relroEnd = relroBegin + header.p_memsz;
        }
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & (PF_W | PF_X)) ||
            !(header.p_flags & PF_R))
            continue;
        const quintptr begin = info->dlpi_addr + header.p_vaddr;
        const quintptr end = begin + header.p_filesz;
        if (begin < relroEnd && relroBegin < end)
            continue;
        handBackRange(begin, end);
    }
    return 1;
}
#endif

} // namespace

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
    if (end > begin)
        handBackRange(begin, end);
#else
    Q_UNUSED(files);
#endif
}

void handBackProgramData()
{
#ifdef Q_OS_LINUX
    dl_iterate_phdr(&handBackReadOnlySegments, nullptr);
#endif
}

} // namespace ResourcePages
