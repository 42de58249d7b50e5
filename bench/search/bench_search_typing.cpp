// What a user waits for while typing into the search panel (Ctrl+F) of the real main window over
// a planner of a given size: each key of "meet", from the key press to its results complete on
// screen (read back from the screen, see ChangeOnScreen), and the window thread's CPU time over
// that span ("work"). One process measures one planner; run.sh alternates it with the floor, a
// window that draws a list of the same length straight from a fixed array on every key, and
// prints the table.
//
// Usage: bench_search_typing type <database> [repetitions] [word]
//        bench_search_typing floor [repetitions] [word]
//        bench_search_typing engine <database> [repetitions] [word]
// "engine" times the search engine alone for each key that searches (two characters and more),
// beside its floor: reading the rows of the same hits by their ids, as a program that knew them
// would; rounds alternate the two and the ratio is the median of the rounds' ratios. A word
// "=text" times that text alone.
// Prints "name value" lines, medians over the repetitions: key-<text>-handling (the window
// thread's work in the key's own handling: the search and the rows) and key-<text>-work (to the
// results complete on screen); word-complete and word-full (the word typed, from its first key
// to the results complete on screen, and with their stickers drawn) and word-work-per-key.
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <map>

#include "bench/common/Alternate.h"
#include "bench/common/BenchWindow.h"
#include "bench/common/ChangeOnScreen.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "data/Database.h"
#include "models/SearchEngine.h"
#include "resources/Resources.h"

namespace {

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// How long the screen is watched after a key or a word.
int kWatchMs = 700;

void sendKey(QQuickWindow *window, QChar key)
{
    const int code = Qt::Key_A + (key.toLower().unicode() - 'a');
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

void print(const QString &name, const QList<double> &values)
{
    QTextStream(stdout) << name << ' ' << QString::number(median(values), 'f', 2) << '\n';
}

// Types the word `repetitions` times, `restart` emptying the field before each round: once key by
// key, each key watched on its own, and once as a typist does (12 ms between keys, as xdotool
// types), watched from the first key to the results complete on screen. A key whose change the
// screen hardly shows (the same results as the key before) has no screen time; its work is then
// that of its handling.
void typeAndPrint(QQuickWindow *window, const QString &word, int repetitions,
                  const std::function<void()> &restart)
{
    std::map<int, QList<double>> handling;
    std::map<int, QList<double>> work;
    QList<double> wordComplete;
    QList<double> wordFull;
    QList<double> wordWork;
    for (int round = 0; round < repetitions; ++round) {
        restart();
        ChangeOnScreen::runFor(BenchSmoke::pick(600, 100));
        for (int i = 0; i < word.size(); ++i) {
            const ChangeOnScreen::Timing key = ChangeOnScreen::measure(
                window, [window, &word, i] { sendKey(window, word.at(i)); }, kWatchMs);
            handling[i] << key.changeWorkMs;
            work[i] << (key.completeWorkMs >= 0 ? key.completeWorkMs : key.changeWorkMs);
        }
        restart();
        ChangeOnScreen::runFor(BenchSmoke::pick(600, 100));
        const ChangeOnScreen::Timing typed = ChangeOnScreen::measure(
            window,
            [window, &word] {
                for (int i = 0; i < word.size(); ++i) {
                    if (i > 0)
                        ChangeOnScreen::runFor(12);
                    sendKey(window, word.at(i));
                }
            },
            kWatchMs + 500);
        wordComplete << typed.completeMs;
        wordFull << typed.fullMs;
        wordWork << typed.completeWorkMs / word.size();
    }
    for (const auto &[index, values] : handling) {
        const QString name = QStringLiteral("key-") + word.left(index + 1);
        print(name + "-handling", values);
        print(name + "-work", work[index]);
    }
    print(QStringLiteral("word-complete"), wordComplete);
    print(QStringLiteral("word-full"), wordFull);
    print(QStringLiteral("word-work-per-key"), wordWork);
}

int measurePlanner(BenchWindow &bench, const QString &database, int repetitions,
                   const QString &word)
{
    if (!bench.open(database, BenchSmoke::pick(2500, 300)))
        return 1;
    QQuickWindow *window = bench.window();
    // The panel as Ctrl+F opens it (made at its first opening); each round starts from an empty
    // field, as a new search does.
    auto *loader = window->findChild<QObject *>(QStringLiteral("searchLoader"));
    if (!loader) {
        QTextStream(stderr) << "no search panel\n";
        return 1;
    }
    typeAndPrint(window, word, repetitions, [window, loader] {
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
    QQuickWindow *window = engine.rootObjects().isEmpty()
                               ? nullptr
                               : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !ChangeOnScreen::waitForFrame(window, 5000))
        return 1;
    ChangeOnScreen::runFor(BenchSmoke::pick(1000, 100));
    typeAndPrint(window, word, repetitions,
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
    const int repetitions =
        argc > first ? std::max(1, QByteArray(argv[first]).toInt()) : BenchSmoke::pick(9, 1);
    const QString word =
        argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : QStringLiteral("meet");
    kWatchMs = BenchSmoke::pick(700, 200);
    if (what == "engine") {
        QTemporaryDir profile;
        BenchSeed::usePrivateProfile(profile.path());
        tandryInitResources();
        QCoreApplication app(argc, argv);
        return measureEngine(QString::fromLocal8Bit(argv[2]), profile.path(), repetitions, word);
    }
    BenchWindow bench(argc, argv);
    if (what == "floor")
        return measureFloor(repetitions, word);
    return measurePlanner(bench, QString::fromLocal8Bit(argv[2]), repetitions, word);
}
