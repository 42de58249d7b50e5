/*
 * Unpacks a zip or tar archive into a folder with libarchive, opened at run time, and finds files
 * in the result. unpack() moves entry by entry from a reader to a disk writer: it checks the name
 * and the kind, narrows the permissions, roots the path in the folder, creates the entry and lets
 * EntryCopy move the data. EntryCopy counts the bytes against Limits, which limitsFor() derives
 * from the package size, and one running total spans the whole archive. The first problem ends the
 * run with a text in `error`, and what was unpacked until then stays in the folder.
 */
#include "maintenance/PackageUnpacker.h"

#include "maintenance/OnDemandLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace PackageUnpacker {

namespace {

// libarchive's functions, resolved when the first update is unpacked.
#define TANDRY_ARCHIVE_FUNCTIONS(X)                                                                \
    X(archive_read_new)                                                                            \
    X(archive_read_free)                                                                           \
    X(archive_write_disk_new)                                                                      \
    X(archive_write_free)                                                                          \
    X(archive_read_support_format_zip)                                                             \
    X(archive_read_support_format_tar)                                                             \
    X(archive_read_support_filter_all)                                                             \
    X(archive_write_disk_set_options)                                                              \
    X(archive_read_open_filename)                                                                  \
    X(archive_read_next_header)                                                                    \
    X(archive_error_string)                                                                        \
    X(archive_entry_pathname_utf8)                                                                 \
    X(archive_entry_pathname)                                                                      \
    X(archive_entry_filetype)                                                                      \
    X(archive_entry_hardlink)                                                                      \
    X(archive_entry_perm)                                                                          \
    X(archive_entry_set_perm)                                                                      \
    X(archive_entry_set_pathname)                                                                  \
    X(archive_write_header)                                                                        \
    X(archive_entry_size)                                                                          \
    X(archive_entry_size_is_set)                                                                   \
    X(archive_write_finish_entry)                                                                  \
    X(archive_read_data_block)                                                                     \
    X(archive_write_data_block)

// One pointer per listed libarchive function. The reader and the writer are both of type archive,
// so only the deleters in the two aliases below tell them apart.
struct Archive
{
    TANDRY_ARCHIVE_FUNCTIONS(TANDRY_DECLARE_FUNCTION)
};

// Stops at the first symbol the library lacks; unpack() then reports that the library can't be
// loaded.
bool resolveArchive(QLibrary &library, Archive &functions)
{
    return true TANDRY_ARCHIVE_FUNCTIONS(TANDRY_RESOLVE_FUNCTION);
}

const Archive *archiveLibrary()
{
    return OnDemandLibrary::load<Archive>("archive", TANDRY_LIBARCHIVE_SOVERSION, resolveArchive);
}

using ReadArchive = std::unique_ptr<archive, decltype(&::archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&::archive_write_free)>;

// Executables compress to about a third at best; eight times the package and 64 MiB beyond it
// leave room for any honest package and stop a bomb early.
constexpr qint64 expansionFactor = 8;
constexpr qint64 expansionMargin = 64LL * 1024 * 1024;
// Caps the size before it is multiplied: 2^40 times 8 plus 2^26 stays far below the limit of a
// qint64.
constexpr qint64 largestPackage = 1LL << 40;
// Read and written in pieces of this size at most, so a limit is never overshot by much.
constexpr size_t readBlockBytes = 64 * 1024;

// Refuses names that are empty, absolute, or climb with "..". Only whole path parts count, so
// "a/../b" is refused and "a..b" passes. Backslashes count as separators for the check, on a copy:
// the name itself isn't changed.
bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Catches drive letters such as "C:x", and with them any other name that has a colon in second
    // place.
    if (name.size() > 1 && name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

QString quoted(const QString &name)
{
    return QStringLiteral("\u201C%1\u201D").arg(name);
}

// What a refused entry is (a link, a device, a pipe, a socket); empty for a file or a folder.
QString refusedKind(const Archive &a, archive_entry *entry)
{
    // Asked before the file type, because an archive can list a hard link as a regular file.
    if (a.archive_entry_hardlink(entry))
        return QStringLiteral("a hard link");
    switch (a.archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return {};
    case AE_IFLNK:
        return QStringLiteral("a link");
    case AE_IFIFO:
        return QStringLiteral("a pipe");
    case AE_IFCHR:
    case AE_IFBLK:
        return QStringLiteral("a device");
    case AE_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("an entry of an unknown kind");
    }
}

// The library may have no message for a failure, so the caller supplies a text to fall back on.
QString libraryText(const Archive &a, archive *handle, const QString &fallback)
{
    const char *text = a.archive_error_string(handle);
    return text && *text ? QString::fromUtf8(text) : fallback;
}

// Copies one entry's data and keeps count, against the limits and against its own header.
class EntryCopy
{
public:
    // Keeps references and pointers only, so the function table, the limits and the total must
    // outlive the object. `cancel` may be null.
    EntryCopy(const Archive &a, const Limits &limits, qint64 *total, const std::atomic_bool *cancel)
        : m_a(a)
        , m_limits(limits)
        , m_total(total)
        , m_cancel(cancel)
    {}

    bool run(archive *reader, archive *writer, archive_entry *entry, const QString &name,
             QString *error)
    {
        // -1 stands for a header without a size, as archives written as a stream can have. Such an
        // entry is held only to the limits, while a declared size over the limit is refused before
        // any data is read.
        const qint64 declared =
            m_a.archive_entry_size_is_set(entry) ? m_a.archive_entry_size(entry) : -1;
        if (declared > m_limits.maxFileBytes) {
            *error = QStringLiteral("%1 would unpack to %2 bytes, more than the %3 bytes an "
                                    "update file may have")
                         .arg(quoted(name))
                         .arg(declared)
                         .arg(m_limits.maxFileBytes);
            return false;
        }
        const void *buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // The furthest position reached in the file, not the number of bytes copied. Blocks carry
        // offsets and may leave gaps: 4096 bytes at offset 1048576 put the end at 1052672 but add
        // just 4096 to the total.
        qint64 end = 0;
        for (;;) {
            // Read before each block, so a stop takes effect in the middle of a large file too.
            if (m_cancel && m_cancel->load()) {
                *error = QStringLiteral("the unpacking was stopped");
                return false;
            }
            const int status = m_a.archive_read_data_block(reader, &buffer, &size, &offset);
            if (status == ARCHIVE_EOF)
                return true;
            // Anything but ARCHIVE_OK counts as a failure, the library's warnings included.
            if (status != ARCHIVE_OK) {
                *error = QStringLiteral("%1 couldn't be read: %2")
                             .arg(quoted(name),
                                  libraryText(m_a, reader,
                                              QStringLiteral("the archive is damaged or cut "
                                                             "short")));
                return false;
            }
            // Counted before the write, so the block that crosses a limit never gets to the disk.
            end = qMax(end, qint64(offset) + qint64(size));
            *m_total += qint64(size);
            if (declared >= 0 && end > declared) {
                *error = QStringLiteral("%1 holds more data than its header says (%2 bytes)")
                             .arg(quoted(name))
                             .arg(declared);
                return false;
            }
            if (end > m_limits.maxFileBytes) {
                *error = QStringLiteral("%1 unpacks to more than the %2 bytes an update file "
                                        "may have")
                             .arg(quoted(name))
                             .arg(m_limits.maxFileBytes);
                return false;
            }
            if (*m_total > m_limits.maxTotalBytes) {
                *error = QStringLiteral("the archive unpacks to more than the %1 bytes the "
                                        "update may take")
                             .arg(m_limits.maxTotalBytes);
                return false;
            }
            // The offset goes along with the data, so a block after a gap lands in its own place.
            if (m_a.archive_write_data_block(writer, buffer, size, offset) != ARCHIVE_OK) {
                *error = QStringLiteral("%1 couldn't be written: %2")
                             .arg(quoted(name),
                                  libraryText(m_a, writer, QStringLiteral("the disk refused it")));
                return false;
            }
        }
    }

private:
    const Archive &m_a;
    const Limits &m_limits;
    // Belongs to unpack() and isn't reset between entries; many small files together can therefore
    // reach the limit.
    qint64 *m_total;
    const std::atomic_bool *m_cancel;
};

} // namespace

// The same figure serves as both limits, so a single file may use up the whole allowance. A
// package of 10 MiB may unpack to 80 + 64 = 144 MiB; a size of zero or less gives the bare 64 MiB.
Limits limitsFor(qint64 packageSize)
{
    const qint64 size = qBound(qint64(0), packageSize, largestPackage);
    const qint64 bytes = size * expansionFactor + expansionMargin;
    return {bytes, bytes};
}

// `error` must not be null, since each failure writes to it unchecked. `cancel` is looked at only
// while file data is copied, and a stop counts as a failure with its own text.
bool unpack(const QString &archivePath, const QString &folder, const Limits &limits, QString *error,
            const std::atomic_bool *cancel)
{
    const Archive *library = archiveLibrary();
    if (!library) {
        *error = QStringLiteral("the system's archive library (libarchive) can't be loaded");
        return false;
    }
    const Archive &a = *library;
    ReadArchive reader(a.archive_read_new(), a.archive_read_free);
    WriteArchive writer(a.archive_write_disk_new(), a.archive_write_free);
    // Formats and filters have to be registered before the archive is opened, as opening picks
    // among them. The filters cover the compression around a tar.
    a.archive_read_support_format_zip(reader.get());
    a.archive_read_support_format_tar(reader.get());
    a.archive_read_support_filter_all(reader.get());
    // Entry names are checked here and then rooted in the target folder, so the writer sees
    // absolute paths of our own making; it still refuses ".." and paths through links. Owners,
    // extended attributes and file flags stay the writer's defaults (not restored).
    a.archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME |
                                                       ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                       ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    // libarchive takes the path as bytes, so it is encoded the way Qt encodes file names for this
    // system.
    const QByteArray path = QFile::encodeName(archivePath);
    if (a.archive_read_open_filename(reader.get(), path.constData(), readBlockBytes) !=
        ARCHIVE_OK) {
        *error = QStringLiteral("the archive can't be opened: %1")
                     .arg(libraryText(a, reader.get(), QStringLiteral("unknown reason")));
        return false;
    }
    const QDir target(folder);
    qint64 total = 0;
    EntryCopy copy(a, limits, &total, cancel);
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = a.archive_read_next_header(reader.get(), &entry);
        // The only successful way out: the archive's regular end. An archive without entries gets
        // here at once and succeeds.
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK) {
            *error = QStringLiteral("the archive can't be read: %1")
                         .arg(libraryText(a, reader.get(),
                                          QStringLiteral("it is damaged or cut short")));
            return false;
        }
        // The UTF-8 form is null when the stored name can't be converted; the raw bytes are then
        // decoded as a local file name. With neither, the name is empty and the next check refuses
        // it.
        const char *utf8 = a.archive_entry_pathname_utf8(entry);
        const char *raw = a.archive_entry_pathname(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(raw ? raw : "");
        if (!isSafeEntryName(name)) {
            *error = QStringLiteral("the archive holds %1, which would land outside its folder")
                         .arg(quoted(name));
            return false;
        }
        // Runs before the header is written, so a refused entry leaves nothing of its own on the
        // disk.
        const QString kind = refusedKind(a, entry);
        if (!kind.isEmpty()) {
            *error = QStringLiteral("the archive holds %1, which is %2: only files and folders "
                                    "are unpacked")
                         .arg(quoted(name), kind);
            return false;
        }
        // No set-user-id, set-group-id or sticky bit, and nobody but the owner writes.
        a.archive_entry_set_perm(entry, a.archive_entry_perm(entry) & 0755);
        // QDir::filePath returns an absolute name unchanged, so the folder is put in front only
        // because isSafeEntryName() has already refused names with a leading slash.
        const QByteArray destination = QFile::encodeName(target.filePath(name));
        a.archive_entry_set_pathname(entry, destination.constData());
        if (a.archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            *error = QStringLiteral("%1 couldn't be created: %2")
                         .arg(quoted(name),
                              libraryText(a, writer.get(), QStringLiteral("the disk refused it")));
            return false;
        }
        // Folders have no data to copy. EntryCopy::run() has already filled `error` when it
        // returns false.
        if (a.archive_entry_filetype(entry) == AE_IFREG &&
            !copy.run(reader.get(), writer.get(), entry, name, error))
            return false;
        // Finishing each entry here ties a late failure, such as one on setting its time, to the
        // entry's name.
        if (a.archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            *error = QStringLiteral("%1 couldn't be finished: %2")
                         .arg(quoted(name),
                              libraryText(a, writer.get(), QStringLiteral("the disk refused it")));
            return false;
        }
    }
}

// Searches all levels below the folder and compares the bare file name without regard to case, so
// "Setup.BIN" matches "setup.bin". With several matches the first one met wins, and the iterator
// promises no order. Empty when nothing matches.
QString findFile(const QString &folder, const QString &fileName)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return path;
    }
    return {};
}

} // namespace PackageUnpacker
