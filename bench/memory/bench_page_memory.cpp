// The planner's memory after a visit of every page, over planners grown to 1,000, 10,000,
// 50,000 and 200,000 events: the resident memory of the process once each page has been shown
// in turn (calendar, tasks, journal, focus, style, settings, then home again) and has settled,
// as a user who has looked everywhere leaves it. The goal is memory flat in the data's size:
// each size is given against the smallest, measured in the same run, round by round.
//
// Run: bench_page_memory [--events N] [--runs R]
//   on the X display the environment names, or on an Xvfb display of its own.
// The steps it runs, each in a process of its own:
//   bench_page_memory seed <database> <events>
//   bench_page_memory visit <database>      prints "name value" lines (KiB)
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <malloc.h>
#include <map>

#include "bench/common/Alternate.h"
#include "bench/common/BenchWindow.h"
#include "bench/common/ChangeOnScreen.h"
#include "bench/common/ChildStep.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "bench/common/XvfbDisplay.h"

namespace {

constexpr int kPages = 7;

struct Options
{
    QList<int> sizes = BenchSmoke::on() ? QList<int>{1000} : QList<int>{1000, 10000, 50000, 200000};
    int runs = BenchSmoke::pick(3, 1);
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--events"))
            options.sizes = {std::max(1, arguments.at(++i).toInt())};
        else if (arguments.at(i) == QLatin1String("--runs"))
            options.runs = std::max(1, arguments.at(++i).toInt());
    }
    return options;
}

long statusKib(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A file of /proc has no size: read it whole.
    const QByteArray prefix(key);
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int visit(int argc, char *argv[], const QString &database)
{
    BenchWindow bench(argc, argv);
    const int settleMs = BenchSmoke::pick(1500, 200);
    if (!bench.open(database, settleMs))
        return 1;
    const long startKib = statusKib("VmRSS:");
    for (int page = 1; page <= kPages; ++page) {
        bench.navigate(page % kPages);
        ChangeOnScreen::runFor(settleMs);
    }
    // What the start and the visits freed goes back to the system as the planner gives it back
    // once its first screen has settled: the figure is what the pages hold.
    ChangeOnScreen::runFor(BenchSmoke::pick(2500, 200));
    QTextStream out(stdout);
    out << "rss-start " << startKib << '\n';
    out << "rss-visited " << statusKib("VmRSS:") << '\n';
    const struct mallinfo2 heap = mallinfo2();
    out << "heap-visited " << (heap.uordblks + heap.hblkhd) / 1024 << '\n';
    return 0;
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
    QTemporaryDir work;
    env.insert(QStringLiteral("TANDRY_BENCH_CACHE"), work.filePath(QStringLiteral("cache")));
    QStringList databases;
    for (const int events : options.sizes) {
        databases.append(work.filePath(QStringLiteral("%1.db").arg(events)));
        ChildStep::run({QStringLiteral("seed"), databases.last(), QString::number(events)}, env);
    }
    // Per size: the memory of each round, and each round's against the smallest size's.
    std::map<int, QList<double>> visited, start, heap, ratios;
    for (int round = 0; round < options.runs; ++round) {
        double smallest = 0;
        for (int i = 0; i < options.sizes.size(); ++i) {
            std::map<QString, double> values =
                ChildStep::run({QStringLiteral("visit"), databases.at(i)}, env);
            const int events = options.sizes.at(i);
            visited[events].append(values["rss-visited"] / 1024);
            start[events].append(values["rss-start"] / 1024);
            heap[events].append(values["heap-visited"] / 1024);
            if (i == 0)
                smallest = values["rss-visited"];
            if (smallest > 0)
                ratios[events].append(values["rss-visited"] / smallest);
        }
    }
    QTextStream out(stdout);
    out << QStringLiteral("memory after visiting every page, %1 rounds (MiB, medians)\n")
               .arg(options.runs);
    for (const int events : options.sizes) {
        out << QStringLiteral("%1 events: resident %2 (at start %3), allocated %4, x%5 the "
                              "smallest planner's\n")
                   .arg(events, 7)
                   .arg(BenchAlternate::median(visited[events]), 0, 'f', 1)
                   .arg(BenchAlternate::median(start[events]), 0, 'f', 1)
                   .arg(BenchAlternate::median(heap[events]), 0, 'f', 1)
                   .arg(BenchAlternate::median(ratios[events]), 0, 'f', 3);
    }
    return ChildStep::anyFailed() ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray step = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (step == "seed" && argc > 3)
        return BenchSeed::writeGrownPlanner(argc, argv, QString::fromLocal8Bit(argv[2]),
                                            atoi(argv[3]));
    if (step == "visit" && argc > 2)
        return visit(argc, argv, QString::fromLocal8Bit(argv[2]));
    return runAll(argc, argv);
}
