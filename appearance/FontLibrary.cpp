#include "appearance/FontLibrary.h"

#include "resources/Resources.h"

#include <algorithm>

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Registering reads scattered tables of every file, and the kernel maps the pages around each
// read: about 12 of the 19 MB end up resident. The font bytes are read-only pages of the
// executable, so they are handed back in one go once registered; the pages of the few faces a
// screen draws with come back from the page cache when first read.
void handBackPages(quintptr begin, quintptr end)
{
#ifdef Q_OS_LINUX
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the fonts' bytes.
    begin = (begin + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#else
    Q_UNUSED(begin);
    Q_UNUSED(end);
#endif
}

} // namespace

void FontLibrary::registerAll()
{
    static const bool registered = [] {
        // The font files lie side by side in one resource tree, stored uncompressed, mapped
        // for the life of the process.
        quintptr begin = ~quintptr(0);
        quintptr end = 0;
        for (const QString &path : tandryFontFiles()) {
            const QResource resource(path);
            if (!resource.isValid() ||
                resource.compressionAlgorithm() != QResource::NoCompression) {
                QFontDatabase::addApplicationFont(path);
                continue;
            }
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(resource.data()), resource.size()));
            begin = std::min(begin, quintptr(resource.data()));
            end = std::max(end, quintptr(resource.data()) + quintptr(resource.size()));
        }
        // The database reads the fonts once more when it first lists them: let it do so now.
        QFontDatabase::families();
        handBackPages(begin, end);
        return true;
    }();
    Q_UNUSED(registered);
}
