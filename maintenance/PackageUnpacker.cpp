#include "maintenance/PackageUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace PackageUnpacker {

namespace {

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;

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

bool copyData(archive *reader, archive *writer)
{
    const void *buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(reader, &buffer, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return false;
        if (archive_write_data_block(writer, buffer, size, offset) != ARCHIVE_OK)
            return false;
    }
}

} // namespace

bool unpack(const QString &archivePath, const QString &folder, QString *error)
{
    ReadArchive reader(archive_read_new(), archive_read_free);
    WriteArchive writer(archive_write_disk_new(), archive_write_free);
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_filter_all(reader.get());
    // Entry names are checked here and then rooted in the target folder, so the writer sees
    // absolute paths of our own making; it still refuses ".." and paths through links.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    const QByteArray path = QFile::encodeName(archivePath);
    if (archive_read_open_filename(reader.get(), path.constData(), 64 * 1024) != ARCHIVE_OK) {
        *error = QStringLiteral("the archive can't be opened");
        return false;
    }
    const QDir target(folder);
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK) {
            *error = QString::fromUtf8(archive_error_string(reader.get()));
            return false;
        }
        const QString name = QString::fromUtf8(archive_entry_pathname_utf8(entry)
                                                   ? archive_entry_pathname_utf8(entry)
                                                   : archive_entry_pathname(entry));
        const bool isLink =
            archive_entry_filetype(entry) == AE_IFLNK || archive_entry_hardlink(entry) != nullptr;
        if (!isSafeEntryName(name) || isLink) {
            *error = QStringLiteral("the archive holds an unsafe entry \"%1\"").arg(name);
            return false;
        }
        const QByteArray destination = QFile::encodeName(target.filePath(name));
        archive_entry_set_pathname(entry, destination.constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK ||
            (archive_entry_size(entry) > 0 && !copyData(reader.get(), writer.get())) ||
            archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            *error = QString::fromUtf8(archive_error_string(writer.get()));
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
