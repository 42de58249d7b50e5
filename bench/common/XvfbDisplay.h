#pragma once

#include <QProcess>
#include <QString>

// An X display of its own for a benchmark run where none is named: Xvfb, which picks a free
// display number itself, with the screen the planner's benchmarks draw on. Ends with the object.
class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;
    ~XvfbDisplay();

    // False when Xvfb could not be started (said on the error stream).
    bool start();
    // ":N", once started.
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};
