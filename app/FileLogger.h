#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

class QDateTime;

// Appends every Qt log message as one UTF-8 line to a file that rotates by size. One
// process-wide logger sits behind the Qt message handler and passes each message on to the
// handler that was in place before it.
class FileLogger
{
public:
    FileLogger(const QString &path, qint64 maxBytes, int maxFiles);
    ~FileLogger();
    FileLogger(const FileLogger &) = delete;
    FileLogger &operator=(const FileLogger &) = delete;

    static void install(const QString &path, qint64 maxBytes, int maxFiles);
    static void uninstall();

    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);
    static QString formatLine(QtMsgType type, const QMessageLogContext &context,
                              const QString &message, const QDateTime &dateTime);

    QString path() const { return m_path; }

private:
    bool ensureOpen();
    bool rotate();

    QString m_path;
    qint64 m_maxBytes;
    int m_maxFiles;
    QMutex m_lock;
    QFile m_file;
};

void fileLogMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message);

// "logs/tandry.log" below the writable application-data folder.
QString logFilePath();
