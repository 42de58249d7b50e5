/*
 * Runs Xvfb as a child process, learns its display number from its first output line, and stops it
 * on destruction.
 */
#include "bench/common/XvfbDisplay.h"

#include <QTextStream>

XvfbDisplay::~XvfbDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000))
        m_server.kill();
    // Reaps a killed server before QProcess is destroyed; returns at once if it has already ended.
    m_server.waitForFinished(3000);
}

bool XvfbDisplay::start()
{
    // The number it picks comes on its standard output.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000)) {
        QTextStream(stderr) << "Xvfb could not be started: " << m_server.errorString() << '\n';
        return false;
    }
    // Waits for a whole line, so a number arriving in pieces isn't cut short; ends early if Xvfb
    // exits or stays silent for 10 seconds.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
    }
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty()) {
        QTextStream(stderr) << "Xvfb gave no display\n";
        return false;
    }
    m_name = QLatin1Char(':') + number;
    return true;
}
