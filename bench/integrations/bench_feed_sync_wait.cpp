// How long the window's save waits while a feed sync runs. A planner of 10,000 events syncs a
// generated Canvas feed of 20,000 items from a local HTTPS server, three times: the first sync
// (every item new), a sync in which every item changed, and one in which nothing did. Meanwhile
// the window's thread saves a new event every 20 ms, as the event editor writes it (a
// transaction of its own on the window's connection), and times each save: the wait for the
// write lock, and the whole save. The floor is the same save with nothing running. Reported per
// sync: its length, the saves made during it, the median and longest wait, the longest save, and
// the longest save as a ratio to the floor's longest. The goal: no save waits more than 100 ms.
// Run: bench_feed_sync_wait [items (default 20000)] [planner events (default 10000)]
// It fails (exit code 1) when a sync or a save fails.
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "data/Database.h"
#include "data/EventRepository.h"
#include "integrations/CanvasSync.h"
#include "models/Clock.h"
#include "models/SqlTransaction.h"
#include "resources/Resources.h"
#include "tests/common/FeedBuilder.h"
#include "tests/common/LocalHttpsServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString feedPath = QStringLiteral("/feeds/calendars/bench.ics");
constexpr int saveEveryMs = 20;
bool failed = false;

struct Saves
{
    // Each save's wait for the write lock, and the whole save.
    std::vector<double> waits;
    std::vector<double> ms;

    void add(const std::pair<double, double> &save)
    {
        waits.push_back(save.first);
        ms.push_back(save.second);
    }
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    static double longest(const std::vector<double> &values)
    {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
};

// One save as the event editor makes it: its wait for the write lock, which the transaction
// takes as it begins, and the whole save.
std::pair<double, double> timedSave(EventRepository &events, int n)
{
    const QDateTime start = Clock::now().addDays(n % 30);
    Event event(-1, QStringLiteral("Saved %1").arg(n), start, start.addSecs(3600));
    QElapsedTimer clock;
    clock.start();
    SqlTransaction transaction(Database::instance().connection());
    const double waited = double(clock.nsecsElapsed()) / 1e6;
    const bool saved = events.create(event) > 0 && transaction.commit();
    if (!saved) {
        std::fprintf(stderr, "a save failed\n");
        failed = true;
    }
    return {waited, double(clock.nsecsElapsed()) / 1e6};
}

// Saves every few milliseconds until the sync ends; the sync's length comes back in `syncMs`.
Saves savesDuring(CanvasSync &sync, EventRepository &events, const std::function<void()> &start,
                  double &syncMs, int &saved)
{
    Saves saves;
    QEventLoop loop;
    QTimer saver;
    saver.setInterval(saveEveryMs);
    QObject::connect(&saver, &QTimer::timeout, [&] { saves.add(timedSave(events, saved++)); });
    bool ok = false;
    const auto finished =
        QObject::connect(&sync, &CanvasSync::syncFinished, &loop, [&](bool result) {
            ok = result;
            loop.quit();
        });
    QElapsedTimer clock;
    clock.start();
    saver.start();
    start();
    loop.exec();
    syncMs = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(finished);
    if (!ok) {
        std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync.lastError()));
        failed = true;
    }
    return saves;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir profile;
    BenchSeed::usePrivateProfile(profile.path());
    tandryInitResources();
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    const int items = argc > 1 ? std::max(1, atoi(argv[1])) : BenchSmoke::pick(20000, 300);
    const int plannerEvents = argc > 2 ? std::max(0, atoi(argv[2])) : BenchSmoke::pick(10000, 100);
    const int floorSaves = BenchSmoke::pick(50, 5);

    Clock::setNow(QDateTime(QDate(2025, 9, 1), QTime(9, 0)));
    if (!Database::instance().initialize()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    BenchSeed::seedGrown(Database::instance().connection(), plannerEvents, Clock::today());
    EventRepository events(Database::instance().connection());

    Saves floor;
    int saved = 0;
    for (int i = 0; i < floorSaves; ++i)
        floor.add(timedSave(events, saved++));

    LocalHttpsServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "the local server did not start\n");
        return 1;
    }
    CanvasSync sync(nullptr, false);
    sync.setExtraTrustedCertificates({LocalHttpsServer::trustedCertificate()});
    const QDate firstDay = Clock::today().addDays(1);
    LocalHttpsServer::Response response;

    std::printf("feed: %d items; planner: %d events; a save every %d ms\n", items, plannerEvents,
                saveEveryMs);
    std::printf("%-24s %15s %4zu saves  wait median %6.2f longest %6.2f ms  save longest "
                "%6.2f ms\n",
                "floor (nothing running)", "", floor.ms.size(), Saves::median(floor.waits),
                Saves::longest(floor.waits), Saves::longest(floor.ms));
    struct Round
    {
        const char *name;
        QByteArray titles;
        bool connect;
    };
    const Round rounds[] = {{"first sync (all new)", "Item", true},
                            {"every item changed", "Renamed", false},
                            {"nothing changed", "Renamed", false}};
    double worstWait = 0;
    double worstSave = 0;
    for (const Round &round : rounds) {
        response.body = FeedBuilder::feed(items, firstDay, round.titles);
        server.setResponse(feedPath, response);
        double syncMs = 0;
        const Saves during = savesDuring(
            sync, events,
            [&] {
                if (round.connect)
                    sync.connectFeed(server.url(feedPath).toString());
                else
                    sync.syncNow();
            },
            syncMs, saved);
        worstWait = std::max(worstWait, Saves::longest(during.waits));
        worstSave = std::max(worstSave, Saves::longest(during.ms));
        const double floorLongest = Saves::longest(floor.ms);
        std::printf("%-24s sync %7.0f ms %4zu saves  wait median %6.2f longest %6.2f ms  save "
                    "longest %6.2f ms = %.1f x floor\n",
                    round.name, syncMs, during.ms.size(), Saves::median(during.waits),
                    Saves::longest(during.waits), Saves::longest(during.ms),
                    floorLongest > 0 ? Saves::longest(during.ms) / floorLongest : 0.0);
    }
    std::printf("during a sync: longest wait for the write lock %.1f ms (goal: at most 100 ms), "
                "longest whole save %.1f ms (with nothing running: %.1f ms)\n",
                worstWait, worstSave, Saves::longest(floor.ms));
    return failed ? 1 : 0;
}
