/*
 * Starts the running program again with other arguments, waits without a time limit for it to end
 * and turns its output into a map of numbers. A failed exit sets a process-wide flag that
 * anyFailed() reads.
 */
#include "bench/common/ChildStep.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

namespace {
bool g_anyFailed = false;
}

std::map<QString, double> ChildStep::run(const QStringList &arguments,
                                         const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    std::map<QString, double> values;
    const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // "paint 12.5" gives values["paint"] = 12.5. Lines with more or fewer fields are skipped,
        // and a repeated name keeps its last value.
        if (fields.size() == 2)
            values[fields.at(0)] = fields.at(1).toDouble();
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        g_anyFailed = true;
        QTextStream(stderr) << "step failed: " << arguments.join(' ') << '\n'
                            << child.readAllStandardError();
    }
    return values;
}

bool ChildStep::anyFailed()
{
    return g_anyFailed;
}
