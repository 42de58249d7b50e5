#pragma once

#include <functional>

#include "app/SystemServices.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class GraphicsWarmUp;
class PlannerStart;
class QQuickWindow;

namespace TandryTest {

// The planner as its own start builds it (PlannerStart), in a Qt Test program: the real main
// window with its pages, dialogs, services and view models over the private profile's
// database, the desktop replaced by QuietDesktop and no timed checks. Made once per program;
// the program's event loop may run and end as the planner's does (a quit ends it).
//
// The user's edits go through the window's own editors, as a tap on Save does: the event
// editor, the task editor, the calendar's delete with undo and the tasks page's.
class PlannerWindow
{
public:
    PlannerWindow();
    ~PlannerWindow();
    PlannerWindow(const PlannerWindow &) = delete;
    PlannerWindow &operator=(const PlannerWindow &) = delete;

    // The window, shown; false (logged) when it could not be made.
    // `beforeShown` is given the window before it is first shown.
    bool open(SystemServices::Outside outside = {},
              const std::function<void(QQuickWindow *)> &beforeShown = {});
    QQuickWindow *window() const { return m_window; }
    // A root-context object by the name start-up publishes it under ("canvasSync", "taskVM").
    QObject *service(const char *name) const;
    // Frames the window has swapped so far.
    int frames() const { return m_frames.load(); }

    // Through the event editor: the new event's id (-1 when it was not saved), a rename, and
    // the calendar's delete, its undo left to run out.
    int createEvent(const QString &title, const QDateTime &start);
    bool renameEvent(int id, const QString &title);
    bool deleteEvent(int id);
    // The same through the task editor and the tasks page. A task page deletion is written when
    // its undo runs out: `undoRunsOut` false leaves the undo on offer.
    int createTask(const QString &title);
    bool renameTask(int id, const QString &title);
    bool deleteTask(int id, bool undoRunsOut = true);

    // The first column of the first row, from the planner's own connection.
    static QVariant value(const QString &sql);
    // How many events and tasks carry exactly this title.
    static int rowsTitled(const QString &title);

private:
    // The id of the newest row of the table with this title; -1 when there is none.
    static int newestTitled(const char *table, const QString &title);
    QObject *eventEditor() const;
    QObject *taskEditor() const;
    QVariant call(QObject *object, const char *function, const QVariantList &arguments = {});

    std::unique_ptr<GraphicsWarmUp> m_graphicsWarmUp;
    std::unique_ptr<PlannerStart> m_start;
    QQuickWindow *m_window = nullptr;
    QStringList m_opened;
    QStringList m_messages;
    std::atomic<int> m_frames{0};
};

} // namespace TandryTest
