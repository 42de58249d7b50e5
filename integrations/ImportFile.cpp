/*
 * Turns what a dialog hands over into a path and loads the file under a size cap, with failures
 * carried as a ReadResult that readFailure words for the user.
 */
#include "integrations/ImportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ImportFile {

QString pathFromEntry(const QVariant &entry)
{
    if (entry.metaType().id() == QMetaType::QUrl) {
        const QUrl url = entry.toUrl();
        return url.isLocalFile() ? url.toLocalFile() : url.toString();
    }
    const QString text = entry.toString().trimmed();
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(text, QUrl::TolerantMode).toLocalFile();
    return text;
}

ReadResult readBounded(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return ReadResult::CannotOpen;
    if (info.size() > limit)
        return ReadResult::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::CannotOpen;
    // The size may change between the look and the read: never take more than the limit.
    bytes = file.read(limit + 1);
    // The one byte asked for beyond the limit tells a file of exactly the limit from a longer one.
    if (bytes.size() > limit) {
        bytes.clear();
        return ReadResult::TooLarge;
    }
    return ReadResult::Ok;
}

QString readFailure(ReadResult result)
{
    switch (result) {
    case ReadResult::Ok:
        break;
    case ReadResult::CannotOpen:
        return QStringLiteral("Couldn't open that file.");
    case ReadResult::TooLarge:
        return QStringLiteral("That file is too large to import.");
    }
    return {};
}

} // namespace ImportFile
