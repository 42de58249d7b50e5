#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The files that the import dialogs hand over: turning a list entry into a path, and reading
// a chosen file without trusting what it is.
namespace ImportFile {

// Larger than any printed schedule or syllabus, small enough to hold in memory at once.
constexpr qint64 maxBytes = 64 * 1024 * 1024;

enum class ReadResult { Ok, CannotOpen, TooLarge };

// A URL's local file path (else its full text); a text trimmed, and read as a URL when it
// begins with "file:" in any letter case.
QString pathFromEntry(const QVariant &entry);

// Reads the whole file when it is a regular file (a link to one counts) of at most `limit`
// bytes. Pipes, devices and folders are refused before they are opened.
ReadResult readBounded(const QString &path, QByteArray &bytes, qint64 limit = maxBytes);

// The message for a file that could not be read: "Couldn't open that file." or "That file is
// too large to import."; empty for Ok.
QString readFailure(ReadResult result);

} // namespace ImportFile
