/*
 * Copies Qt's log messages into a file of limited size with numbered older copies. After
 * install(), a message goes from the handler to write(), which opens or rotates the file as
 * needed, and then on to the handler that was there before. One lock orders install and uninstall;
 * each logger has its own for the file.
 */
#include "app/FileLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <memory>

namespace {

// The handler holds its own reference while it writes, so an uninstall on another thread
// never frees a logger that is still in use: the last reference to go closes the file.
std::atomic<std::shared_ptr<FileLogger>> currentLogger;
std::atomic<QtMessageHandler> previousHandler{nullptr};
QMutex installLock;
// A message raised by the writing itself would come back to the same thread and wait forever on
// the lock it already holds; this flag sends it past the file.
thread_local bool writingLine = false;

const char *levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "log";
}

} // namespace

// Limits below 1 are raised to 1. The file is not opened until the first write.
FileLogger::FileLogger(const QString &path, qint64 maxBytes, int maxFiles)
    : m_path(path)
    , m_maxBytes(qMax<qint64>(1, maxBytes))
    , m_maxFiles(qMax(1, maxFiles))
    , m_file(path)
{}

FileLogger::~FileLogger()
{
    QMutexLocker locker(&m_lock);
    m_file.close();
}

void FileLogger::install(const QString &path, qint64 maxBytes, int maxFiles)
{
    QMutexLocker locker(&installLock);
    auto logger = std::make_shared<FileLogger>(path, maxBytes, maxFiles);
    const auto before = currentLogger.exchange(logger);
    // Hooked only when no logger was active: a second time, Qt would return our own handler as the
    // previous one, and it would call itself without end.
    if (!before)
        previousHandler.store(qInstallMessageHandler(fileLogMessageHandler));
}

void FileLogger::uninstall()
{
    QMutexLocker locker(&installLock);
    const auto before = currentLogger.exchange(nullptr);
    if (!before)
        return;
    qInstallMessageHandler(previousHandler.exchange(nullptr));
}

QString FileLogger::formatLine(QtMsgType type, const QMessageLogContext &context,
                               const QString &message, const QDateTime &dateTime)
{
    QString line = dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    line += QLatin1String(" [") + QLatin1String(levelWord(type)) + QLatin1String("] ");
    if (context.category && qstrcmp(context.category, "default") != 0)
        line += QString::fromUtf8(context.category) + QLatin1String(": ");
    line += message;
    // Release builds usually carry no source position, so this part is optional;
    // "src/app/Main.cpp" at 12 is written as "(Main.cpp:12)".
    if (context.file && *context.file && context.line > 0) {
        line += QLatin1String(" (") + QFileInfo(QString::fromUtf8(context.file)).fileName() +
                QLatin1Char(':') + QString::number(context.line) + QLatin1Char(')');
    }
    return line;
}

void FileLogger::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray bytes =
        formatLine(type, context, message, QDateTime::currentDateTime()).toUtf8() + '\n';

    QMutexLocker locker(&m_lock);
    if (!ensureOpen())
        return;
    const qint64 size = m_file.size();
    // With a limit of 100, a file of 90 bytes and a line of 20, the file is rotated first. An
    // empty file takes a line of any length, as rotating would gain nothing.
    if (size > 0 && size + bytes.size() > m_maxBytes && !rotate())
        return;
    m_file.write(bytes);
    // Flushed per line, so the last messages before a crash leave the program's buffer.
    m_file.flush();
}

bool FileLogger::ensureOpen()
{
    if (m_file.isOpen())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool FileLogger::rotate()
{
    m_file.close();
    const auto copy = [this](int n) { return m_path + QLatin1Char('.') + QString::number(n); };
    QFile::remove(copy(m_maxFiles));
    // Counts down because rename never overwrites. With three copies, .3 is deleted, .2 becomes
    // .3, .1 becomes .2 and the live file becomes .1.
    for (int n = m_maxFiles - 1; n >= 1; --n) {
        if (QFile::exists(copy(n)))
            QFile::rename(copy(n), copy(n + 1));
    }
    // If the live file can't be renamed it is removed, so that it does not keep growing past the
    // limit.
    if (!QFile::rename(m_path, copy(1)))
        QFile::remove(m_path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void fileLogMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (!writingLine) {
        if (const auto logger = currentLogger.load()) {
            writingLine = true;
            logger->write(type, context, message);
            writingLine = false;
        }
    }
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

QString logFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("logs/tandry.log"));
}
