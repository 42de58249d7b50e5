// What a user waits for while typing into the search panel (Ctrl+F) of the real main window over
// a planner of a given size: each key of "meet", from the key press to the frame that shows its
// results, and the GUI thread's CPU time over that span ("work"). One process measures one
// planner; run.sh alternates it with the floor, a window that draws a list of the same length
// straight from a fixed array on every key, and prints the table.
//
// Usage: bench_search_typing type <database> [repetitions] [word]
//        bench_search_typing floor [repetitions] [word]
//        bench_search_typing engine <database> [repetitions] [word]
// "engine" times the search engine alone for each key that searches (two characters and more),
// beside its floor: reading the rows of the same hits by their ids, as a program that knew them
// would; rounds alternate the two and the ratio is the median of the rounds' ratios. A word
// "=text" times that text alone.
// The window runs on the platform and renderer of the environment (QT_QPA_PLATFORM,
// QT_QUICK_BACKEND). Prints "name value" lines, one per key and figure (medians over the
// repetitions): key-<text>-handling (the key's own handling), key-<text>-work, key-<text>-frame (to
// the first frame after the key) and key-<text>-complete (to the last frame before the window
// rests, stickers included).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>

#include "app/ContextPublisher.h"
#include "app/SystemServices.h"
#include "bench/common/Alternate.h"
#include "data/Database.h"
#include "models/EventViewModel.h"
#include "models/SearchEngine.h"
#include "resources/Resources.h"

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Swaps of the window's frames, stamped where they happen (the render thread, where there is
// one), and the waits a key needs.
class Swaps
{
public:
    explicit Swaps(QQuickWindow *window)
        : m_window(window)
    {
        m_clock.start();
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                m_lastNs.store(m_clock.nsecsElapsed());
                m_count.fetch_add(1);
            },
            Qt::DirectConnection);
    }

    qint64 nowNs() const { return m_clock.nsecsElapsed(); }
    int count() const { return m_count.load(); }
    qint64 lastNs() const { return m_lastNs.load(); }

    // Runs the event loop until a frame after `before` is swapped, or `timeoutMs` passes.
    bool waitAfter(int before, int timeoutMs) const
    {
        if (m_count.load() > before)
            return true;
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        const auto swapped = QObject::connect(m_window, &QQuickWindow::frameSwapped, &loop,
                                              &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
        QObject::disconnect(swapped);
        return m_count.load() > before;
    }

    // Runs the event loop until no frame has been swapped for `quietMs`.
    void waitForRest(int quietMs) const
    {
        int seen = m_count.load();
        while (waitAfter(seen, quietMs))
            seen = m_count.load();
    }

private:
    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastNs{0};
    std::atomic<int> m_count{0};
};

struct KeyTiming
{
    double handlingMs = 0; // GUI thread CPU of the key's own handling: the search and the rows
    double workMs = 0;     // GUI thread CPU, key press to the first frame after it
    double frameMs = 0;    // wall time to that frame
    double completeMs = 0; // wall time to the last frame before the window rests
};

KeyTiming typeKey(QQuickWindow *window, const Swaps &swaps, QChar key)
{
    const int before = swaps.count();
    const qint64 start = swaps.nowNs();
    const double cpu = threadCpuMs();
    const int code = Qt::Key_A + (key.toLower().unicode() - 'a');
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(key));
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
    KeyTiming timing;
    timing.handlingMs = threadCpuMs() - cpu;
    window->update();
    if (!swaps.waitAfter(before, 5000))
        return timing;
    timing.workMs = threadCpuMs() - cpu;
    timing.frameMs = (swaps.lastNs() - start) / 1e6;
    swaps.waitForRest(300);
    timing.completeMs = (swaps.lastNs() - start) / 1e6;
    return timing;
}

// Types the word key by key, `repetitions` times; `restart` empties the field before each round.
void typeAndPrint(QQuickWindow *window, const Swaps &swaps, const QString &word, int repetitions,
                  const std::function<void()> &restart)
{
    std::map<int, QList<KeyTiming>> perKey;
    for (int round = 0; round < repetitions; ++round) {
        restart();
        swaps.waitForRest(300);
        for (int i = 0; i < word.size(); ++i)
            perKey[i].append(typeKey(window, swaps, word.at(i)));
    }
    QTextStream out(stdout);
    for (const auto &[index, timings] : perKey) {
        QList<double> handling;
        QList<double> work;
        QList<double> frame;
        QList<double> complete;
        for (const KeyTiming &t : timings) {
            handling << t.handlingMs;
            work << t.workMs;
            frame << t.frameMs;
            complete << t.completeMs;
        }
        const QString name = QStringLiteral("key-") + word.left(index + 1);
        out << name << "-handling " << QString::number(median(handling), 'f', 2) << '\n';
        out << name << "-work " << QString::number(median(work), 'f', 2) << '\n';
        out << name << "-frame " << QString::number(median(frame), 'f', 2) << '\n';
        out << name << "-complete " << QString::number(median(complete), 'f', 2) << '\n';
    }
}

QObject *contextObject(QQmlApplicationEngine &engine, const char *name)
{
    return engine.rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject *>();
}

QQuickWindow *firstWindow(QQmlApplicationEngine &engine)
{
    return engine.rootObjects().isEmpty()
               ? nullptr
               : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

int measurePlanner(QApplication &app, const QString &source, const QString &profile,
                   int repetitions, const QString &word)
{
    const QString copy = profile + QStringLiteral("/tandry_planner.db");
    if (!QFile::copy(source, copy) || !Database::instance().initialize(copy))
        return 1;
    SystemServices::registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ContextPublisher publisher(engine.rootContext());
    SystemServices::publishServices(engine, publisher, &app);
    publisher.publish(QStringLiteral("startHidden"), QVariant(false));
    QMetaObject::invokeMethod(contextObject(engine, "Prefs"), "set",
                              Q_ARG(QString, QStringLiteral("welcome.seen")),
                              Q_ARG(QVariant, true));
    engine.setInitialProperties({{QStringLiteral("deferFirstPage"), true}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    QQuickWindow *window = firstWindow(engine);
    if (!window)
        return 1;
    window->resize(1400, 900);
    window->show();
    Swaps swaps(window);
    swaps.waitAfter(0, 5000);
    window->setProperty("firstFrameShown", true);
    if (auto *events = qobject_cast<EventViewModel *>(contextObject(engine, "eventVM")))
        events->finishSeriesTopUp();
    swaps.waitForRest(1000);

    // The panel as Ctrl+F opens it (made at its first opening); each round starts from an empty
    // field, as a new search does.
    auto *loader = window->findChild<QObject *>(QStringLiteral("searchLoader"));
    if (!loader) {
        QTextStream(stderr) << "no search panel\n";
        return 1;
    }
    typeAndPrint(window, swaps, word, repetitions, [window, loader] {
        if (auto *overlay = loader->property("item").value<QObject *>())
            QMetaObject::invokeMethod(overlay, "close");
        QMetaObject::invokeMethod(window, "openSearch");
    });
    return 0;
}

// The floor: a field over a list of hit rows (a mark and two lines each, as many as the panel
// shows), rebuilt on every key from a fixed array, with no search behind it.
int measureFloor(int repetitions, const QString &word)
{
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    id: root
    width: 1400
    height: 900
    visible: true
    color: "#F6EDF1"
    property var rows: []
    function restart() { field.text = ""; field.forceActiveFocus() }
    readonly property var all: {
        const list = []
        for (let i = 0; i < 22; ++i)
            list.push({ title: "Appointment " + i, line: "Tomorrow, Mar " + (i + 1) + "  \u00B7  9:30 AM" })
        return list
    }
    Rectangle {
        x: 360; y: 72; width: 680; height: column.height
        radius: 28
        color: "white"
        Column {
            id: column
            width: parent.width
            TextInput {
                id: field
                width: parent.width
                height: 68
                font.pixelSize: 19
                focus: true
                onTextChanged: root.rows = text.trim().length >= 2 ? root.all : []
            }
            Repeater {
                model: root.rows
                Item {
                    required property var modelData
                    width: column.width
                    height: 58
                    Rectangle { x: 22; y: 22; width: 14; height: 14; radius: 7; color: "#F2A1B3" }
                    Text { x: 60; y: 10; text: modelData.title; font.pixelSize: 15; font.bold: true }
                    Text { x: 60; y: 32; text: modelData.line; font.pixelSize: 12; color: "#888" }
                }
            }
        }
    }
})");
    QQuickWindow *window = firstWindow(engine);
    if (!window)
        return 1;
    Swaps swaps(window);
    swaps.waitAfter(0, 5000);
    swaps.waitForRest(1000);
    typeAndPrint(window, swaps, word, repetitions,
                 [window] { QMetaObject::invokeMethod(window, "restart"); });
    return 0;
}

// The floor of one search: the rows of its hits, read by id.
void readHitsById(const QVariantList &hits)
{
    QStringList events;
    QStringList tasks;
    for (const QVariant &hit : hits) {
        const QVariantMap map = hit.toMap();
        (map.value(QStringLiteral("type")) == QLatin1String("event") ? events : tasks)
            << map.value(QStringLiteral("id")).toString();
    }
    const auto drain = [](const QString &sql) {
        QSqlQuery query(Database::instance().connection());
        query.setForwardOnly(true);
        query.exec(sql);
        while (query.next()) {
            for (int column = 0; column < 10; ++column)
                query.value(column);
        }
    };
    drain(QStringLiteral("SELECT id, title, description, location, start_time, end_time, color, "
                         "category_id, priority, icon FROM events WHERE id IN (%1)")
              .arg(events.join(QLatin1Char(','))));
    drain(QStringLiteral("SELECT id, title, description, due_date, category_id, priority, "
                         "is_completed, tags, course FROM tasks WHERE id IN (%1)")
              .arg(tasks.join(QLatin1Char(','))));
}

int measureEngine(const QString &source, const QString &profile, int repetitions,
                  const QString &word)
{
    const QString copy = profile + QStringLiteral("/tandry_planner.db");
    if (!QFile::copy(source, copy) || !Database::instance().initialize(copy))
        return 1;
    SearchEngine engine;
    QTextStream out(stdout);
    // "=text" times that text alone, as a profile of one search wants it.
    const bool alone = word.startsWith(QLatin1Char('='));
    const QString typed = alone ? word.mid(1) : word;
    for (int length = alone ? int(typed.size()) : 2; length <= typed.size(); ++length) {
        const QString text = typed.left(length);
        engine.search(text);
        const QVariantList hits = engine.results();
        const BenchAlternate::Result result = BenchAlternate::compare(
            repetitions, [&engine, &text] { engine.search(text); },
            [&hits] { readHitsById(hits); });
        const QString name = QStringLiteral("engine-") + text;
        out << name << "-ms " << QString::number(result.ours, 'f', 3) << '\n';
        out << name << "-floor-ms " << QString::number(result.floor, 'f', 3) << '\n';
        out << name << "-ratio " << QString::number(result.ratio, 'f', 2) << '\n';
        out << name << "-hits " << hits.size() << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool planner = what == "type" || what == "engine";
    if (what != "floor" && (!planner || argc < 3)) {
        QTextStream(stderr) << "usage: " << argv[0] << " type <database> [repetitions] [word]\n"
                            << "       " << argv[0] << " floor [repetitions] [word]\n"
                            << "       " << argv[0] << " engine <database> [repetitions] [word]\n";
        return 2;
    }
    const int first = planner ? 3 : 2;
    const int repetitions = argc > first ? std::max(1, QByteArray(argv[first]).toInt()) : 9;
    const QString word =
        argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : QStringLiteral("meet");

    // A private profile, so settings and files of a real planner are never touched.
    QTemporaryDir profile;
    qputenv("HOME", profile.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (profile.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (profile.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (profile.path() + "/cache").toLocal8Bit());
    // The planner's own run-time settings (see its program entry).
    qputenv("QSG_ATLAS_WIDTH", "512");
    qputenv("QSG_ATLAS_HEIGHT", "512");
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    if (qEnvironmentVariableIsEmpty("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
    tandryInitResources();
    if (what == "engine") {
        QCoreApplication app(argc, argv);
        return measureEngine(QString::fromLocal8Bit(argv[2]), profile.path(), repetitions, word);
    }
    QApplication app(argc, argv);
    SystemServices::setIdentity(&app);
    if (what == "floor")
        return measureFloor(repetitions, word);
    return measurePlanner(app, QString::fromLocal8Bit(argv[2]), profile.path(), repetitions, word);
}
