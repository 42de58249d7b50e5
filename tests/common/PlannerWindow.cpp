/*
 * Runs the planner's real main window inside a Qt Test program and edits it the way a user would.
 * open() has to succeed first, because the editing helpers and service() work on the start object
 * and window it stores. An edit calls a function of the window's QML to open an editor, fills
 * properties such as _title, calls _save and then judges the outcome from the editor's state or
 * from the database. QML functions are reached by name through call(), and the results are read
 * through the planner's own connection.
 */
#include "tests/common/PlannerWindow.h"

#include "app/GraphicsWarmUp.h"
#include "app/PlannerStart.h"
#include "data/Database.h"
#include "tests/common/DesktopStandIn.h"

#include <QApplication>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTest>

namespace TandryTest {

PlannerWindow::PlannerWindow() = default;

PlannerWindow::~PlannerWindow()
{
    m_start.reset();
    m_graphicsWarmUp.reset();
}

bool PlannerWindow::open(SystemServices::Outside outside,
                         const std::function<void(QQuickWindow *)> &beforeShown)
{
    // This replaces a desktop factory the caller may have set in `outside`, as the next line does
    // for schedules; the other fields pass through unchanged.
    outside.desktop = [this] { return std::make_unique<QuietDesktop>(&m_opened, &m_messages); };
    outside.schedules = false;
    m_graphicsWarmUp = std::make_unique<GraphicsWarmUp>();
    m_start =
        std::make_unique<PlannerStart>(qobject_cast<QApplication *>(qApp), m_graphicsWarmUp.get());
    // The window is asked for only after run() succeeds, so m_window stays null when start-up
    // fails.
    if (!m_start->run(nullptr, outside) || !(m_window = m_start->window())) {
        qWarning() << "PlannerWindow: the main window was not made";
        return false;
    }
    // With a threaded render loop frameSwapped comes from the render thread. The direct connection
    // counts there at once, which is why the counter is atomic.
    QObject::connect(
        m_window, &QQuickWindow::frameSwapped, m_window, [this] { ++m_frames; },
        Qt::DirectConnection);
    if (beforeShown)
        beforeShown(m_window);
    m_window->show();
    // Being exposed does not mean a frame was drawn, so the QML's own firstFrameShown flag is
    // awaited too. If either wait times out the result is false, without a log line from here.
    return QTest::qWaitForWindowExposed(m_window) &&
           QTest::qWaitFor([this] { return m_window->property("firstFrameShown").toBool(); });
}

// An unknown name yields an invalid variant and so a null pointer.
QObject *PlannerWindow::service(const char *name) const
{
    return m_start->engine().rootContext()->contextProperty(QLatin1String(name)).value<QObject *>();
}

// Untyped QML functions take and return QVariant, so the arguments are passed as that type. A
// failed call is only logged and gives an invalid QVariant, the same as a function that returns
// nothing. Three arguments are the most it passes on.
QVariant PlannerWindow::call(QObject *object, const char *function, const QVariantList &arguments)
{
    QVariant result;
    bool called = false;
    switch (arguments.size()) {
    case 0:
        called = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
        break;
    case 1:
        called = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                           Q_ARG(QVariant, arguments.at(0)));
        break;
    case 2:
        called = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                           Q_ARG(QVariant, arguments.at(0)),
                                           Q_ARG(QVariant, arguments.at(1)));
        break;
    default:
        called = QMetaObject::invokeMethod(
            object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, arguments.at(0)),
            Q_ARG(QVariant, arguments.at(1)), Q_ARG(QVariant, arguments.at(2)));
        break;
    }
    if (!called)
        qWarning() << "PlannerWindow: no function" << function << "on" << object;
    return result;
}

QObject *PlannerWindow::eventEditor() const
{
    // The dialog sits behind a loader, whose item is null while nothing is loaded; callers must
    // expect null.
    auto *loader = m_window->findChild<QObject *>(QStringLiteral("eventDialogLoader"));
    return loader ? loader->property("item").value<QObject *>() : nullptr;
}

QObject *PlannerWindow::taskEditor() const
{
    return m_window->findChild<QObject *>(QStringLiteral("taskDialog"));
}

QVariant PlannerWindow::value(const QString &sql)
{
    // A failed statement and an empty result both give an invalid QVariant.
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

int PlannerWindow::newestTitled(const char *table, const QString &title)
{
    QSqlQuery query(Database::instance().connection());
    // SQL cannot bind a table name, so it goes into the text while the title is bound. With ids 3
    // and 7 under one title, the result is 7.
    query.prepare(QStringLiteral("SELECT id FROM %1 WHERE title = ? ORDER BY id DESC")
                      .arg(QLatin1String(table)));
    query.addBindValue(title);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

int PlannerWindow::rowsTitled(const QString &title)
{
    QSqlQuery query(Database::instance().connection());
    // Two events and one task with the title give 3; a failed query gives -1, never 0.
    query.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM events WHERE title = ?) + (SELECT "
                                 "COUNT(*) FROM tasks WHERE title = ?)"));
    query.addBindValue(title);
    query.addBindValue(title);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

int PlannerWindow::createEvent(const QString &title, const QDateTime &start)
{
    // The time goes in twice, whole and split: a start at 14:30 also passes 14 and 30.
    call(m_window, "openNewEvent", {start, start.time().hour(), start.time().minute()});
    QObject *editor = eventEditor();
    if (!editor)
        return -1;
    editor->setProperty("_title", title);
    call(editor, "_save");
    // A dialog that stays visible after _save means the event was not saved.
    return editor->property("dialogVisible").toBool() ? -1 : newestTitled("events", title);
}

bool PlannerWindow::renameEvent(int id, const QString &title)
{
    call(m_window, "openEditEvent", {id});
    QObject *editor = eventEditor();
    // Without the id check, an editor still holding another event would be renamed instead.
    if (!editor || editor->property("editId").toInt() != id)
        return false;
    editor->setProperty("_title", title);
    call(editor, "_save");
    return !editor->property("dialogVisible").toBool();
}

// The result is true whatever the calls did; a test that needs proof has to look in the database.
bool PlannerWindow::deleteEvent(int id)
{
    call(m_window, "deleteEventWithUndo", {id});
    // The undo runs out: nothing brings the event back.
    call(m_window, "_flushUndo");
    return true;
}

int PlannerWindow::createTask(const QString &title)
{
    call(m_window, "openNewTask");
    QObject *editor = taskEditor();
    if (!editor)
        return -1;
    editor->setProperty("_title", title);
    call(editor, "_save");
    // The id is looked up by title alone, so give each new task a title no other task has.
    return newestTitled("tasks", title);
}

bool PlannerWindow::renameTask(int id, const QString &title)
{
    call(m_window, "openTask", {id});
    QObject *editor = taskEditor();
    if (!editor || editor->property("editId").toInt() != id)
        return false;
    editor->setProperty("_title", title);
    call(editor, "_save");
    // Here success is read from the editor's error text, not from whether the dialog closed.
    return editor->property("_error").toString().isEmpty();
}

bool PlannerWindow::deleteTask(int id, bool undoRunsOut)
{
    // The task is fetched before anything is deleted, because _deleteWithUndo takes the whole task
    // map and not an id. An empty map, as for an unknown id, ends in false with nothing changed.
    QObject *page = call(m_window, "_pageItem", {2}).value<QObject *>();
    QVariantMap task;
    QMetaObject::invokeMethod(service("taskVM"), "getTask", Q_RETURN_ARG(QVariantMap, task),
                              Q_ARG(int, id));
    if (!page || task.isEmpty())
        return false;
    call(page, "_deleteWithUndo", {task});
    if (undoRunsOut)
        call(m_window, "_flushUndo");
    return true;
}

} // namespace TandryTest
