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
    X(archive_entry_set_pathname)                                                                  \
    X(archive_write_header)                                                                        \
    X(archive_entry_size)                                                                          \
    X(archive_write_finish_entry)                                                                  \
    X(archive_read_data_block)                                                                     \
    X(archive_write_data_block)

struct Archive
{
    TANDRY_ARCHIVE_FUNCTIONS(TANDRY_DECLARE_FUNCTION)
};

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

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() > 1 && name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

bool copyData(const Archive &a, archive *reader, archive *writer)
{
    const void *buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = a.archive_read_data_block(reader, &buffer, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return false;
        if (a.archive_write_data_block(writer, buffer, size, offset) != ARCHIVE_OK)
            return false;
    }
}

} // namespace

bool unpack(const QString &archivePath, const QString &folder, QString *error)
{
    const Archive *library = archiveLibrary();
    if (!library) {
        *error = QStringLiteral("the system's archive library (libarchive) can't be loaded");
        return false;
    }
    const Archive &a = *library;
    ReadArchive reader(a.archive_read_new(), a.archive_read_free);
    WriteArchive writer(a.archive_write_disk_new(), a.archive_write_free);
    a.archive_read_support_format_zip(reader.get());
    a.archive_read_support_format_tar(reader.get());
    a.archive_read_support_filter_all(reader.get());
    // Entry names are checked here and then rooted in the target folder, so the writer sees
    // absolute paths of our own making; it still refuses ".." and paths through links.
    a.archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                       ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                       ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    const QByteArray path = QFile::encodeName(archivePath);
    if (a.archive_read_open_filename(reader.get(), path.constData(), 64 * 1024) != ARCHIVE_OK) {
        *error = QStringLiteral("the archive can't be opened");
        return false;
    }
    const QDir target(folder);
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = a.archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK) {
            *error = QString::fromUtf8(a.archive_error_string(reader.get()));
            return false;
        }
        const QString name = QString::fromUtf8(a.archive_entry_pathname_utf8(entry)
                                                   ? a.archive_entry_pathname_utf8(entry)
                                                   : a.archive_entry_pathname(entry));
        const bool isLink = a.archive_entry_filetype(entry) == AE_IFLNK ||
                            a.archive_entry_hardlink(entry) != nullptr;
        if (!isSafeEntryName(name) || isLink) {
            *error = QStringLiteral("the archive holds an unsafe entry \"%1\"").arg(name);
            return false;
        }
        const QByteArray destination = QFile::encodeName(target.filePath(name));
        a.archive_entry_set_pathname(entry, destination.constData());
        if (a.archive_write_header(writer.get(), entry) != ARCHIVE_OK ||
            (a.archive_entry_size(entry) > 0 && !copyData(a, reader.get(), writer.get())) ||
            a.archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            *error = QString::fromUtf8(a.archive_error_string(writer.get()));
            return false;
        }
    }
}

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
