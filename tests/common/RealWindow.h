#pragma once

#include "tests/common/FileDialogStandIn.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <atomic>

class InputLeakWatch;
class QQmlEngine;
class QQuickWindow;

// The whole planner window for Qt Quick Test: every service and view model made by the
// start-up code itself, over a private profile with its own SQLite database, and the real
// qml/Main.qml with its real pages and dialogs. Stand-ins only for the outside world: the
// desktop (tray, notifications, opening links and folders, starting processes), the network
// (no timed update check or feed sync; the update address points nowhere), file dialogs
// (FileDialogStandIn, for the platform's chooser and for Qt's widget file dialogs opened
// directly) and the clock (pinned on request).
//
// CMake adds a folder of tst_*.qml files with tandry_add_window_test(name DIR <folder>), each
// file in a process of its own (its program is TANDRY_REAL_WINDOW_TEST_MAIN(name) alone). In
// QML the root context holds every object the planner publishes ("eventVM", "taskVM", "Prefs",
// ...) and "realWindow", this object:
//
//   const win = realWindow.open(1280, 800)  // Main.qml, shown at that size, first page built
//   realWindow.close(win)                    // before the next open; ends the window cleanly
//   realWindow.openPopups(win) // the pickers and menus open now (String(p) names the type)
//   realWindow.closeAll(win)   // closes every open popup and dialog and waits out their fades
//   realWindow.count("SELECT COUNT(*) FROM events")     // first column of the first row
//   realWindow.rows(sql), realWindow.exec(sql)          // every first column; run a statement
//   realWindow.snapshot()      // every table's rows as text: equal before and after = unchanged
//   realWindow.countIn(path, sql)  // count() on another database file (a backup), read-only
//   realWindow.file("x.json")  // a path in a private folder of the test's own
//   realWindow.holdWrites()    // another program takes the database's write lock and keeps it
//   realWindow.releaseWrites() //   ... until this; background writers wait meanwhile
//   realWindow.pinClock("2026-03-10T09:00:00")  // "now" of the planner model and of the theme's
//                                                // seasons, local time
//   realWindow.unpinClock()    // the home page takes its own clock function: page.clock = fn
//   realWindow.moveClockTo("2026-04-01T00:00:05")     // pins it there and runs the calendar's
//                                                     // day-change check, as its timer would
//   realWindow.key(win, Qt.Key_Tab, Qt.ShiftModifier)   // keys go through the window's shortcuts
//   realWindow.type(win, "Gym")
//   realWindow.moveCursor(win, x, y)  // the pointer itself (menus open where it is), window coords
//   realWindow.press(win, x, y), .drag(win, x, y), .release(win, x, y)  // the left button, as the
//                              // desktop delivers it (a held button moves with it), window coords
//   realWindow.watchBeneath(win, dialog)  // records input reaching what lies beneath the dialog
//                                         // (or beneath the popup layer, given a popup or menu)
//   realWindow.leaks()         // what was recorded ("press: MouseArea in monthView"); stops
//   realWindow.viewOf(item)    // what the item shows, as text: equal before and after = unchanged
//   realWindow.warnings()      // the script faults since the last call (each fails its test)
//   realWindow.shownTexts(list.contentItem, "taskTitle")  // the texts of the shown items so named
//   realWindow.frames()        // frames the open window has swapped so far
//   realWindow.opened, realWindow.messages              // links opened, tray messages shown
//   realWindow.fileDialogs     // every file dialog opened, newest last (title, nameFilters,
//                              // several)
//   realWindow.answerFileDialog(["file:///..."])  // the next file dialog picks these (asked for
//                              // before the click: a dialog returns only once files are chosen)
//
// Mouse input goes through TestCase as usual: mouseClick(item) finds the item's window. The
// window counts as left alone (appSystem.userIdle) after 1.5 s without input.
class RealWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList opened READ opened)
    Q_PROPERTY(QStringList messages READ messages)
    Q_PROPERTY(QVariantList fileDialogs READ fileDialogs)
public:
    explicit RealWindow(QQmlEngine *engine);
    ~RealWindow() override;

    Q_INVOKABLE QObject *open(int width = 1280, int height = 800);
    Q_INVOKABLE void close(QObject *window);
    Q_INVOKABLE QVariantList openPopups(QObject *window) const;
    Q_INVOKABLE void closeAll(QObject *window);

    Q_INVOKABLE int count(const QString &sql) const;
    Q_INVOKABLE QStringList rows(const QString &sql) const;
    Q_INVOKABLE bool exec(const QString &sql);
    Q_INVOKABLE QString snapshot() const;
    Q_INVOKABLE int countIn(const QString &path, const QString &sql) const;
    Q_INVOKABLE QString file(const QString &name) const;
    Q_INVOKABLE bool holdWrites();
    Q_INVOKABLE void releaseWrites();

    Q_INVOKABLE void pinClock(const QString &localDateTime);
    Q_INVOKABLE void unpinClock();
    Q_INVOKABLE void moveClockTo(const QString &localDateTime);

    Q_INVOKABLE void key(QObject *window, int key, int modifiers = 0);
    Q_INVOKABLE void type(QObject *window, const QString &text);
    Q_INVOKABLE void moveCursor(QObject *window, qreal x, qreal y);
    Q_INVOKABLE void press(QObject *window, qreal x, qreal y);
    Q_INVOKABLE void drag(QObject *window, qreal x, qreal y);
    Q_INVOKABLE void release(QObject *window, qreal x, qreal y);

    Q_INVOKABLE QStringList warnings();

    // What the item and everything shown inside it show, as one text: names, texts, what is
    // checked or chosen. Items named in `leftOut` are skipped with what lies inside them.
    Q_INVOKABLE QString viewOf(QObject *item, const QStringList &leftOut = {}) const;
    // The texts on screen of the items named `objectName` inside `root` (shown ones only), in
    // the order of the item tree: what a list shows of its rows, say.
    Q_INVOKABLE QStringList shownTexts(QObject *root, const QString &objectName) const;
    Q_INVOKABLE int frames() const { return m_frames.load(); }

    Q_INVOKABLE void watchBeneath(QObject *window, QObject *item);
    Q_INVOKABLE QStringList leaks();

    Q_INVOKABLE void answerFileDialog(const QStringList &urls);

    QStringList opened() const { return m_opened; }
    QStringList messages() const { return m_messages; }
    QVariantList fileDialogs() const;

    // The start-up, with its outside world replaced; fails the test program when the database
    // cannot be opened.
    static int run(int argc, char **argv, const char *name, const char *sourceDir);

private slots:
    // Links the planner opens through Qt itself (Qt.openUrlExternally) are recorded too.
    void openLink(const QUrl &url) { m_opened.append(url.toString()); }

protected:
    // Answers a widget file dialog as it shows, as the stand-in answers the platform's chooser.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recheckSeason();

    QQmlEngine *m_engine;
    InputLeakWatch *m_leakWatch;
    QStringList m_opened;
    QStringList m_messages;
    TandryTest::FileDialogStandIn m_fileDialogs;
    // Counted where the frames are swapped, on the render thread where there is one.
    std::atomic<int> m_frames{0};

    friend class RealWindowSetup;
};

#define TANDRY_REAL_WINDOW_TEST_MAIN(name)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return RealWindow::run(argc, argv, #name, QUICK_TEST_SOURCE_DIR);                          \
    }
