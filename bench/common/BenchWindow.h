#pragma once

#include <QString>

#include <memory>

class GraphicsWarmUp;
class PlannerStart;
class QApplication;
class QObject;
class QQuickWindow;
class QTemporaryDir;

// The planner's main window in a benchmark, started as the program starts it (PlannerStart)
// over a copy of a seeded database in a private profile, with the planner's run-time settings,
// a normal window of a fixed size and no timed checks (update, feed, backup). The window
// shows its first page; the benchmark then times what a user does next.
class BenchWindow
{
public:
    // Makes the application object, first pointing the process into a private profile (HOME
    // and the XDG folders) and setting the planner's run-time settings. The kept caches
    // (compiled shaders and pipelines) go to the folder TANDRY_BENCH_CACHE names, when it is
    // set, so that runs after the first meet them as a returning user does; otherwise each run
    // starts with empty ones.
    BenchWindow(int &argc, char **argv);
    BenchWindow(const BenchWindow &) = delete;
    BenchWindow &operator=(const BenchWindow &) = delete;
    ~BenchWindow();

    QApplication *application() const { return m_application.get(); }

    // Starts the planner over a copy of `database` and shows the window at the given size;
    // returns once its first page is on screen and `settleMs` have passed. False when the
    // database or the window could not be made (said on the error stream).
    bool open(const QString &database, int settleMs, int width = 1400, int height = 900);

    QQuickWindow *window() const { return m_window; }
    // A root-context object ("calendarVM", "taskVM", ...).
    QObject *contextObject(const char *name) const;
    // The planner's navigation, as Ctrl+1 to Ctrl+7 do it.
    void navigate(int page) const;

private:
    std::unique_ptr<QTemporaryDir> m_profile;
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<GraphicsWarmUp> m_graphicsWarmUp;
    std::unique_ptr<PlannerStart> m_start;
    QQuickWindow *m_window = nullptr;
};
