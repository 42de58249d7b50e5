// Times the first visit of the Tasks page: from Ctrl+3 pressed on the home page, through the X
// server as a user presses it, to the page complete on screen (read back from the screen, see
// ChangeOnScreen), in the real main window over a planner grown to a given size (events with
// reminders, a task for every five events, a fifth of them with steps), a few seconds after
// the start (the window settled, its pages built ahead), beside the same visit in a floor
// window whose page is built ahead. Every visit is a process of its own, so each is a real
// first; the planner's and the floor's alternate round by round, and the figure to compare is
// the median of the rounds' ratios.
//
// Run: bench_tasks_page [--events N] [--runs R] [--watch MS]
//   without --events: 1,000, 10,000, 50,000 and 200,000 events. It draws on the X display the
//   environment names, or on an Xvfb display of its own when none is named (OpenGL on Mesa's
//   software rasteriser, as the planner draws on a desktop without a graphics card), and keeps
//   the drawing caches of one size's runs from run to run, as a returning user's are kept.
// The steps it runs, each in a process of its own:
//   bench_tasks_page seed <database> <events>
//   bench_tasks_page visit <database> [watch ms]     prints "name value" lines
//   bench_tasks_page visit-floor [watch ms]
//   bench_tasks_page entrance <database>    the page entrance alone, as if drawing cost nothing:
//   bench_tasks_page entrance-floor         the earliest moment each page can be complete under
//     it (see PageVisit::entranceInPlanner)
//   bench_tasks_page visit-by-key <database> [watch ms]   the visit a key sent from outside
//     starts (a screen probe's, see bench/probe-compare.sh), whichever page it shows: prints
//     "ready" once it watches the screen, then the visit's times from the key on
// For counting instructions, the visit's own work is in the window thread's event loop after
// the settled start: valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*measureKeys*'
//   build/bench/tasks/bench_tasks_page visit <database>
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <map>

#include "bench/common/Alternate.h"
#include "bench/common/BenchWindow.h"
#include "bench/common/ChildStep.h"
#include "bench/common/PageVisit.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "bench/common/XvfbDisplay.h"

namespace {

constexpr int kTasksPage = 2;

struct Options
{
    QList<int> sizes = BenchSmoke::on() ? QList<int>{1000} : QList<int>{1000, 10000, 50000, 200000};
    int runs = BenchSmoke::pick(7, 1);
    int watchMs = PageVisit::watchMs();
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--events"))
            options.sizes = {std::max(1, arguments.at(++i).toInt())};
        else if (arguments.at(i) == QLatin1String("--runs"))
            options.runs = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == QLatin1String("--watch"))
            options.watchMs = std::max(100, arguments.at(++i).toInt());
    }
    return options;
}

int visit(int argc, char *argv[], const QString &database, int watchMs)
{
    BenchWindow bench(argc, argv);
    if (!PageVisit::openSettled(bench, database))
        return 1;
    return PageVisit::inPlanner(bench, QStringLiteral("tasks-visit"), watchMs, kTasksPage);
}

// A probe's key may come some seconds after "ready".
int visitByKey(int argc, char *argv[], const QString &database, int watchMs)
{
    constexpr int kKeyWaitMs = 20000;
    BenchWindow bench(argc, argv);
    if (!PageVisit::openSettled(bench, database))
        return 1;
    return PageVisit::byOutsideKey(bench, QStringLiteral("visit"), kKeyWaitMs, watchMs);
}

int visitFloor(int argc, char *argv[], int watchMs)
{
    BenchWindow bench(argc, argv);
    return PageVisit::inFloor(kTasksPage, QStringLiteral("tasks-visit-floor"), watchMs);
}

int entrance(int argc, char *argv[], const QString &database)
{
    BenchWindow bench(argc, argv);
    if (!PageVisit::openSettled(bench, database))
        return 1;
    return PageVisit::entranceInPlanner(bench, QStringLiteral("tasks-entrance"), kTasksPage);
}

int entranceFloor(int argc, char *argv[])
{
    BenchWindow bench(argc, argv);
    return PageVisit::entranceInFloor(kTasksPage, QStringLiteral("tasks-entrance-floor"));
}

void runSize(int events, const Options &options, const QProcessEnvironment &base)
{
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("planner.db"));
    ChildStep::run({QStringLiteral("seed"), database, QString::number(events)}, base);
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("TANDRY_BENCH_CACHE"), work.filePath(QStringLiteral("cache")));
    const QString watch = QString::number(options.watchMs);
    const QStringList ours{QStringLiteral("visit"), database, watch};
    const QStringList floor{QStringLiteral("visit-floor"), watch};
    // An untimed visit of each first fills the caches a returning user has.
    if (!BenchSmoke::on()) {
        ChildStep::run(ours, env);
        ChildStep::run(floor, env);
    }
    QList<double> oursMs, floorMs, ratios, workMs;
    for (int round = 0; round < options.runs; ++round) {
        // Which of the two goes first changes every round.
        const bool oursFirst = round % 2 == 0;
        std::map<QString, double> a = ChildStep::run(oursFirst ? ours : floor, env);
        std::map<QString, double> b = ChildStep::run(oursFirst ? floor : ours, env);
        if (!oursFirst)
            std::swap(a, b);
        const double mine = a["tasks-visit"];
        const double least = b["tasks-visit-floor"];
        oursMs.append(mine);
        floorMs.append(least);
        workMs.append(a["tasks-visit-work"]);
        if (mine > 0 && least > 0)
            ratios.append(mine / least);
    }
    QTextStream(stdout)
        << QStringLiteral("Tasks page first visit, %1 events: complete on screen %2 ms, "
                          "floor %3 ms, x%4 (median of %5 rounds' ratios, x%6-x%7); "
                          "window thread %8 ms to complete\n")
               .arg(events)
               .arg(BenchAlternate::median(oursMs), 0, 'f', 1)
               .arg(BenchAlternate::median(floorMs), 0, 'f', 1)
               .arg(BenchAlternate::median(ratios), 0, 'f', 2)
               .arg(ratios.size())
               .arg(ratios.isEmpty() ? 0 : *std::min_element(ratios.begin(), ratios.end()), 0, 'f',
                    2)
               .arg(ratios.isEmpty() ? 0 : *std::max_element(ratios.begin(), ratios.end()), 0, 'f',
                    2)
               .arg(BenchAlternate::median(workMs), 0, 'f', 1);
    std::map<QString, double> curve = ChildStep::run({QStringLiteral("entrance"), database}, env);
    std::map<QString, double> floorCurve = ChildStep::run({QStringLiteral("entrance-floor")}, env);
    QTextStream(stdout) << QStringLiteral(
                               "  the entrance alone (drawing at no cost): complete from "
                               "%1 ms, floor %2 ms; its small pictures %3 ms, floor %4 ms\n")
                               .arg(curve["tasks-entrance"])
                               .arg(floorCurve["tasks-entrance-floor"])
                               .arg(curve["tasks-entrance-full"])
                               .arg(floorCurve["tasks-entrance-floor-full"]);
}

int runAll(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = parse(QCoreApplication::arguments());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    XvfbDisplay display;
    if (!env.contains(QStringLiteral("DISPLAY"))) {
        if (!display.start())
            return 1;
        env.insert(QStringLiteral("DISPLAY"), display.name());
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const int events : options.sizes)
        runSize(events, options, env);
    return ChildStep::anyFailed() ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray step = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const int watchArgument = step == "visit" || step == "visit-by-key" ? 3 : 2;
    const int watchMs =
        argc > watchArgument ? std::max(100, atoi(argv[watchArgument])) : PageVisit::watchMs();
    if (step == "seed" && argc > 3)
        return BenchSeed::writeGrownPlanner(argc, argv, QString::fromLocal8Bit(argv[2]),
                                            atoi(argv[3]));
    if (step == "visit" && argc > 2)
        return visit(argc, argv, QString::fromLocal8Bit(argv[2]), watchMs);
    if (step == "visit-by-key" && argc > 2)
        return visitByKey(argc, argv, QString::fromLocal8Bit(argv[2]), watchMs);
    if (step == "visit-floor")
        return visitFloor(argc, argv, watchMs);
    if (step == "entrance" && argc > 2)
        return entrance(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (step == "entrance-floor")
        return entranceFloor(argc, argv);
    return runAll(argc, argv);
}
