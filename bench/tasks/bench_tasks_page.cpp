// Times the first visit of the Tasks page: from Ctrl+3 on the home page to the first frame drawn
// with the page, in the real main window over a seeded planner (events, reminders, tasks with
// steps). Each run starts a new window and a new task model, as the planner does at start.
// Run: bench_tasks_page [--events N] [--runs R] [--database FILE]; without --events it runs
// 1,000, 10,000 and 50,000 events (200, 2,000 and 10,000 tasks), each in a process of its own.
// A --database file is seeded once and reused (for profiling: the visit alone is in
// firstVisit, e.g. valgrind --tool=callgrind --toggle-collect='*firstVisit*').
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>

#include "appearance/FontLibrary.h"
#include "appearance/HolidayProvider.h"
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/StickerCatalog.h"
#include "appearance/ThemeProvider.h"
#include "bench/common/PlannerSeed.h"
#include "data/Database.h"
#include "data/SystemZone.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/SearchEngine.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"

namespace {

struct Options
{
    int events = 0;
    int runs = 7;
    int fromPage = 0; // the page shown before: home, as after start
    QString database;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--events"))
            options.events = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == QLatin1String("--runs"))
            options.runs = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == QLatin1String("--from"))
            options.fromPage = arguments.at(++i).toInt();
        else if (arguments.at(i) == QLatin1String("--database"))
            options.database = arguments.at(++i);
    }
    return options;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

int rows(const char *table)
{
    QSqlQuery query(Database::instance().connection());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
    return query.next() ? query.value(0).toInt() : 0;
}

// Runs the loop until the window has drawn a frame, or two minutes have passed.
void waitForFrame(QQuickWindow *window)
{
    std::atomic<bool> drawn = false;
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; },
        Qt::DirectConnection);
    window->requestUpdate();
    QElapsedTimer guard;
    guard.start();
    while (!drawn && guard.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
}

// Lets timers, deferred calls and animations of the page shown before run out.
void settle(QQuickWindow *window, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        waitForFrame(window);
    }
}

// The services every window of the run shares; the task model is made new for each window.
struct Services
{
    explicit Services(QObject *parent)
        : theme(new ThemeProvider(parent))
        , prefs(new Prefs(parent))
        , stickers(new StickerCatalog(parent))
        , holidays(new HolidayProvider(parent))
        , planner(new PlannerViewModel(parent))
        , categories(new CategoryViewModel(parent))
        , events(new EventViewModel(parent))
        , calendar(new CalendarViewModel(parent))
        , rightNow(new RightNowViewModel(parent))
        , search(new SearchEngine(parent))
    {
        theme->setSeasonalEnabled(false);
        prefs->set(QStringLiteral("welcome.seen"), true);
    }

    void publish(QQmlContext *context, TaskViewModel *tasks) const
    {
        context->setContextProperty(QStringLiteral("Theme"), theme);
        context->setContextProperty(QStringLiteral("Stickers"), stickers);
        context->setContextProperty(QStringLiteral("Holidays"), holidays);
        context->setContextProperty(QStringLiteral("planner"), planner);
        context->setContextProperty(QStringLiteral("Prefs"), prefs);
        context->setContextProperty(QStringLiteral("SettingsManager"), SettingsManager::instance());
        SettingsManager::shareWithScripts(*context->engine());
        context->setContextProperty(QStringLiteral("categoryVM"), categories);
        context->setContextProperty(QStringLiteral("eventVM"), events);
        context->setContextProperty(QStringLiteral("calendarVM"), calendar);
        context->setContextProperty(QStringLiteral("taskVM"), tasks);
        context->setContextProperty(QStringLiteral("rightNowVM"), rightNow);
        context->setContextProperty(QStringLiteral("searchEngine"), search);
    }

    ThemeProvider *theme;
    Prefs *prefs;
    StickerCatalog *stickers;
    HolidayProvider *holidays;
    PlannerViewModel *planner;
    CategoryViewModel *categories;
    EventViewModel *events;
    CalendarViewModel *calendar;
    RightNowViewModel *rightNow;
    SearchEngine *search;
};

struct Visit
{
    double created = 0; // until the page exists (its bindings evaluated)
    double framed = 0;  // until the first frame with it is drawn
    double cpu = 0;     // processor time of the process until then: on a busy machine the
                        // wall-clock figures wait for other programs too
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Ctrl+3 and the frame that shows the page.
Q_NEVER_INLINE Visit firstVisit(QQuickWindow *window)
{
    const double cpuBefore = processCpuMs();
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(window, "navigate", Q_ARG(QVariant, 2));
    Visit visit;
    visit.created = timer.nsecsElapsed() / 1e6;
    waitForFrame(window);
    visit.framed = timer.nsecsElapsed() / 1e6;
    visit.cpu = processCpuMs() - cpuBefore;
    return visit;
}

Visit visitTasksPage(const Services &services, int fromPage)
{
    auto tasks = std::make_unique<TaskViewModel>();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    installImageProviders(engine);
    services.publish(engine.rootContext(), tasks.get());
    engine.setInitialProperties({{QStringLiteral("currentPage"), fromPage}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return {};
    window->resize(1400, 900);
    window->show();
    settle(window, 1500);
    return firstVisit(window);
}

int runOne(const Options &options)
{
    QTemporaryDir profile;
    const QString file = options.database.isEmpty() ? profile.filePath(QStringLiteral("bench.db"))
                                                    : options.database;
    if (!Database::instance().initialize(file))
        return 1;
    Clock::setNow(QDateTime(QDate(2025, 6, 2), QTime(12, 0)));
    if (rows("events") == 0) {
        EventViewModel seeder;
        BenchSeed::seed(seeder, options.events > 0 ? options.events : BenchSeed::kFullEvents);
    }
    // Its event model tops the never-ending series up, as the planner's start does.
    Services services(qApp);
    QTextStream out(stdout);
    const int events = rows("events");
    out << "events: " << events << ", reminders: " << rows("reminders")
        << ", tasks: " << rows("tasks") << "\n";

    QList<double> created;
    QList<double> framed;
    QList<double> cpu;
    for (int run = 0; run < options.runs; ++run) {
        const Visit visit = visitTasksPage(services, options.fromPage);
        created.append(visit.created);
        framed.append(visit.framed);
        cpu.append(visit.cpu);
        out << QStringLiteral("  run %1: page built %2 ms, first frame %3 ms (processor %4 ms)\n")
                   .arg(run + 1)
                   .arg(visit.created, 0, 'f', 1)
                   .arg(visit.framed, 0, 'f', 1)
                   .arg(visit.cpu, 0, 'f', 1);
        out.flush();
    }
    out << QStringLiteral("Tasks page first visit, %1 events: page built %2 ms, first frame %3 ms, "
                          "processor %4 ms (medians of %5)\n")
               .arg(events)
               .arg(median(created), 0, 'f', 1)
               .arg(median(framed), 0, 'f', 1)
               .arg(median(cpu), 0, 'f', 1)
               .arg(options.runs);
    return 0;
}

// Each size in a process of its own: the database is a process-wide singleton.
int runAll(const Options &options)
{
    int result = 0;
    for (const int events : {1000, 10000, 50000}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--events"), QString::number(events), QStringLiteral("--runs"),
                     QString::number(options.runs)});
        child.waitForFinished(-1);
        result |= child.exitCode();
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir profile;
    BenchSeed::usePrivateProfile(profile.path());
    qputenv("XDG_RUNTIME_DIR", profile.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the planner runs its screens' scripts (see app/main).
    if (qEnvironmentVariableIsEmpty("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
    SystemZone zone;
    tandryInitResources();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    FontLibrary::registerAll();
    QGuiApplication::setFont(QFont(QStringLiteral("Nunito")));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const Options options = parse(QCoreApplication::arguments());
    return options.events > 0 || !options.database.isEmpty() ? runOne(options) : runAll(options);
}
