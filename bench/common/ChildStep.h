#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <map>

// One step of a benchmark run in a fresh process of the benchmark's own program, so that no
// step inherits another's caches; the step reports on stdout as "name value" lines.
class ChildStep
{
public:
    // A step that fails prints why on stderr and marks the whole run failed.
    static std::map<QString, double> run(const QStringList &arguments,
                                         const QProcessEnvironment &env);
    static bool anyFailed();
};
