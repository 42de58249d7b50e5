#include "tests/common/RealWindow.h"

#include "app/AppSystem.h"
#include "app/ContextPublisher.h"
#include "app/SystemServices.h"
#include "appearance/ThemeProvider.h"
#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/Clock.h"
#include "resources/Resources.h"
#include "tests/common/DesktopStandIn.h"
#include "tests/common/InputLeakWatch.h"
#include "tests/common/KeyInput.h"
#include "tests/common/ScriptErrorGuard.h"
#include "tests/common/TestMain.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQuickTest>

#include <functional>

namespace {

const QUrl mainUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml"));

// Errors are not reported here: a failed statement comes back as an inactive query, and callers
// find out through isActive() or next().
QSqlQuery runSql(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    query.exec(sql);
    return query;
}

} // namespace

// Quick Test's set-up hooks: the planner's own start-up publishes everything, over the
// stand-ins for the outside world.
class RealWindowSetup : public QObject
{
    Q_OBJECT
public slots:
    // The database must already be open, because the name of its connection is handed to the
    // services here; run() sees to that.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        TandryTest::ScriptErrorGuard::installForQuickTest(engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Parented to the engine, so each test file gets a fresh probe with empty records. The
        // factory below captures it by pointer.
        auto *probe = new RealWindow(engine);
        SystemServices::Outside outside;
        outside.desktop = [probe] {
            return std::make_unique<TandryTest::QuietDesktop>(&probe->m_opened, &probe->m_messages,
                                                              &probe->m_fileDialogs);
        };
        outside.schedules = false;
        // Tests that wait for the decoration to rest need not wait the planner's own delay.
        outside.idleAfter = std::chrono::milliseconds(1500);
        // The theme's seasons follow the planner model's clock, which a test may pin.
        outside.today = [] { return Clock::now().date(); };
        ContextPublisher publisher(engine->rootContext());
        SystemServices::publishAll(*engine, publisher, qobject_cast<QApplication *>(qApp),
                                   Database::instance().connection().connectionName(), outside);
        engine->rootContext()->setContextProperty(QStringLiteral("realWindow"), probe);
    }
};

RealWindow::RealWindow(QQmlEngine *engine)
    : QObject(engine)
    , m_engine(engine)
    , m_leakWatch(new InputLeakWatch(this))
{
    // The filter sits on the application because the dialogs to catch are made deep inside the
    // planner's code, where no test can reach them.
    qApp->installEventFilter(this);
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")})
        QDesktopServices::setUrlHandler(scheme, this, "openLink");
}

RealWindow::~RealWindow()
{
    // URL handlers are registered for the whole process and would otherwise outlive this object.
    // The event filter needs no such step, as Qt drops it with the object.
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")})
        QDesktopServices::unsetUrlHandler(scheme);
}

// The JSON export and import open Qt's widget dialog themselves. It is answered once its own
// event loop runs, with the files a test gave, or cancelled.
bool RealWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the Show event of a widget file dialog matters; everything else passes through
    // untouched.
    auto *dialog = event->type() == QEvent::Show ? qobject_cast<QFileDialog *>(watched) : nullptr;
    if (!dialog || dialog->property("tandryAnswered").toBool())
        return QObject::eventFilter(watched, event);
    // A dialog can be shown more than once. The mark keeps a second Show from using up the answer
    // meant for the next dialog.
    dialog->setProperty("tandryAnswered", true);
    const QList<QUrl> files =
        m_fileDialogs.choose({dialog->windowTitle(), dialog->nameFilters(),
                              dialog->fileMode() == QFileDialog::ExistingFiles});
    // At the Show event the dialog's own loop is not running yet, so closing it now would be too
    // early. With the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, files] {
        if (files.isEmpty()) {
            dialog->reject();
            return;
        }
        // Otherwise saving over an existing file would raise a question that nobody is there to
        // answer.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        // Only the first file is selected, even when the dialog would accept several.
        dialog->selectUrl(files.constFirst());
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides its own override
    });
    return QObject::eventFilter(watched, event);
}

int RealWindow::run(int argc, char **argv, const char *name, const char *sourceDir)
{
    // Must come before anything that reads settings or opens the database, or the tests would work
    // on the user's own data.
    TandryTest::makePrivateProfile();
    // No update server: a check the user asks for fails at once, on this machine.
    qputenv("TANDRY_UPDATE_URL", "https://127.0.0.1:9/");
    tandryInitResources();
    // Quick Test uses an application that already exists instead of making its own. It has to be a
    // QApplication, since the planner opens widget dialogs.
    QApplication application(argc, argv);
    SystemServices::setIdentity(&application);
    SystemServices::registerFonts();
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (!Database::instance().initialize()) {
        qCritical() << "The test database could not be opened";
        return 1;
    }
    RealWindowSetup setup;
    return TandryTest::ScriptErrorGuard::finish(
        quick_test_main_with_setup(argc, argv, name, sourceDir, &setup));
}

// Returns null, with the component's errors logged, when Main.qml yields no window. A window that
// is late to show or become active is only logged and still returned. Each opened window should be
// given to close() in the end.
QObject *RealWindow::open(int width, int height)
{
    QQmlComponent component(m_engine, mainUrl);
    QObject *object = component.create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning() << "Main.qml did not make a window:" << component.errors();
        delete object;
        return nullptr;
    }
    // An object returned to QML from a C++ call may otherwise be claimed by the JavaScript engine
    // and deleted by its garbage collector in the middle of a test.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // The direct connection may run on the render thread, so the counter is raised atomically.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { m_frames.fetch_add(1); },
        Qt::DirectConnection);
    // Handed over as start-up hands it over, with a remembered normal window of this size.
    AppSystem *system = SystemServices::appSystem();
    // Written before attachWindow(), so that the remembered state is already in place at the
    // handover.
    system->settings()->setValue(QStringLiteral("window/state"), QStringLiteral("normal"));
    system->settings()->setValue(QStringLiteral("window/normalGeometry"),
                                 QRect(0, 0, width, height));
    system->attachWindow(window);
    // Tests rely on the exact size, so it is set again if the handover left another one.
    if (window->size() != QSize(width, height))
        window->resize(width, height);
    if (!QTest::qWaitForWindowExposed(window))
        qWarning() << "The planner window was never shown";
    // Keys typed by a test go to the active window.
    if (!QTest::qWaitForWindowActive(window, 1000))
        qWarning() << "The planner window never became active";
    return window;
}

void RealWindow::close(QObject *window)
{
    if (!window)
        return;
    // Detached first, so the system object is not left holding a window about to be deleted.
    SystemServices::appSystem()->attachWindow(nullptr);
    window->deleteLater();
    // Lets the event loop turn, so the deferred deletion can happen before the next test step.
    QTest::qWait(0);
}

QVariantList RealWindow::openPopups(QObject *window) const
{
    QVariantList open;
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow)
        return open;
    // Popups and menus live in the window's overlay, each item a child of its popup.
    for (QQuickItem *item : quickWindow->contentItem()->childItems()) {
        // The overlay and popup classes are private to Qt, so they are recognised by class name.
        if (!item->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem *popupItem : item->childItems()) {
            QObject *popup = popupItem->parent();
            // A closed popup can stay in the overlay, hence the check for visible.
            if (popup && popup->inherits("QQuickPopup") && popup->property("visible").toBool())
                open << QVariant::fromValue(popup);
        }
    }
    return open;
}

void RealWindow::closeAll(QObject *window)
{
    if (!window)
        return;
    // Popups go before dialogs, since a menu may lie over the dialog that opened it.
    for (const QVariant &popup : openPopups(window))
        QMetaObject::invokeMethod(popup.value<QObject *>(), "close");
    // A dialog may refuse to close, and then the stack never empties; ten rounds keep that from
    // hanging the test.
    for (int guard = 0; guard < 10; ++guard) {
        if (window->property("_dialogStack").toList().isEmpty())
            break;
        QMetaObject::invokeMethod(window, "_closeTopDialog");
    }
    QTest::qWait(400);
}

// Gives -1 for a failed statement or an empty result, which keeps both apart from a true count of
// 0.
int RealWindow::count(const QString &sql) const
{
    QSqlQuery query = runSql(sql);
    return query.next() ? query.value(0).toInt() : -1;
}

QStringList RealWindow::rows(const QString &sql) const
{
    QSqlQuery query = runSql(sql);
    // The failure becomes a row of its own, so a test comparing lists shows the faulty statement
    // instead of an empty result.
    if (!query.isActive())
        return {QStringLiteral("query failed: ") + sql};
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

QStringList RealWindow::shownTexts(QObject *root, const QString &objectName) const
{
    QStringList texts;
    // Walks depth first and stops at a hidden item, leaving out its whole branch. The children of
    // a match are searched as well.
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == objectName)
            texts.append(item->property("text").toString());
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(qobject_cast<QQuickItem *>(root));
    return texts;
}

// True means the statement ran, not that it changed a row.
bool RealWindow::exec(const QString &sql)
{
    return runSql(sql).isActive();
}

// Turns the tables into one text, so that equal texts before and after a change and its undo show
// that the data came back. A row of 3, Lunch and NULL reads "3|Lunch|"; NULL and an empty string
// look the same.
QString RealWindow::snapshot() const
{
    QStringList out;
    const QStringList tables = rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        // The search's text index holds no data of its own, and its pages differ after a
        // change and its undo.
        "AND name NOT LIKE 'search\\_%' ESCAPE '\\' ORDER BY name"));
    for (const QString &table : tables) {
        out << QStringLiteral("== ") + table;
        // Without a fixed order, equal tables could give different texts.
        QSqlQuery query = runSql(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

int RealWindow::countIn(const QString &path, const QString &sql) const
{
    const QString name = QStringLiteral("real-window-reader");
    // Stays -1 if the file cannot be opened, the statement fails or no row comes back.
    int value = -1;
    {
        // The inner block ends the query and the connection object before removeDatabase(), which
        // needs the connection to be out of use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        // Read-only also keeps SQLite from creating an empty file when the path does not exist.
        other.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(other);
        if (other.open() && query.exec(sql) && query.next())
            value = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QString RealWindow::file(const QString &name) const
{
    // One folder serves the whole program, so the same name gives the same path in every test
    // file. Only the path is made here, not the file.
    static QTemporaryDir folder;
    return folder.filePath(name);
}

// BEGIN IMMEDIATE takes SQLite's write lock at once, so the planner can still read but its writes
// find the database busy. The connection stays registered under its name with the transaction open
// until releaseWrites() ends it.
bool RealWindow::holdWrites()
{
    const QString name = QStringLiteral("real-window-writer");
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    other.setDatabaseName(Database::instance().connection().databaseName());
    return other.open() && QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void RealWindow::releaseWrites()
{
    const QString name = QStringLiteral("real-window-writer");
    {
        // `false` means the connection is not opened if it was closed, so a call without a
        // matching holdWrites() commits nothing.
        QSqlDatabase other = QSqlDatabase::database(name, false);
        if (other.isOpen())
            QSqlQuery(other).exec(QStringLiteral("COMMIT"));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void RealWindow::pinClock(const QString &localDateTime)
{
    // A text without an offset is taken as local time.
    Clock::setNow(QDateTime::fromString(localDateTime, Qt::ISODate));
    recheckSeason();
}

void RealWindow::unpinClock()
{
    Clock::reset();
    recheckSeason();
}

// What the theme's hourly check does: a season starts or ends with the day.
void RealWindow::recheckSeason()
{
    // Does nothing when "Theme" is not a real ThemeProvider.
    if (auto *theme = qobject_cast<ThemeProvider *>(
            m_engine->rootContext()->contextProperty(QStringLiteral("Theme")).value<QObject *>()))
        theme->recheckSeason();
}

// Goes further than pinClock(): the calendar model is also told to check for a new day, as if time
// had passed while the window was open.
void RealWindow::moveClockTo(const QString &localDateTime)
{
    pinClock(localDateTime);
    auto *calendar = qobject_cast<CalendarViewModel *>(
        m_engine->rootContext()->contextProperty(QStringLiteral("calendarVM")).value<QObject *>());
    if (!calendar)
        qFatal("RealWindow: no calendar model to move the clock for");
    calendar->checkDayChange();
}

void RealWindow::key(QObject *window, int key, int modifiers)
{
    // Anything that is not a window, null included, is silently ignored here and in the mouse
    // functions below.
    if (auto *target = qobject_cast<QWindow *>(window))
        TandryTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

void RealWindow::type(QObject *window, const QString &text)
{
    auto *target = qobject_cast<QWindow *>(window);
    if (!target)
        return;
    // Only Latin-1 text can be typed, since toLatin1() turns any other character into 0.
    for (const QChar c : text)
        TandryTest::keyClick(target, c.toLatin1());
}

void RealWindow::moveCursor(QObject *window, qreal x, qreal y)
{
    // Moves the real pointer, which takes screen coordinates; 10.6 in the window is first rounded
    // to 11.
    if (auto *target = qobject_cast<QWindow *>(window))
        QCursor::setPos(target->mapToGlobal(QPointF(x, y).toPoint()));
}

// Through the window system's queue, as the desktop's own input arrives.
void RealWindow::press(QObject *window, qreal x, qreal y)
{
    if (auto *target = qobject_cast<QWindow *>(window))
        QTest::mousePress(target, Qt::LeftButton, {}, QPointF(x, y).toPoint());
}

void RealWindow::drag(QObject *window, qreal x, qreal y)
{
    // A drag is press(), one or more of these moves, then release(); the move itself names no
    // button.
    if (auto *target = qobject_cast<QWindow *>(window))
        QTest::mouseMove(target, QPointF(x, y).toPoint());
}

void RealWindow::release(QObject *window, qreal x, qreal y)
{
    if (auto *target = qobject_cast<QWindow *>(window))
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPointF(x, y).toPoint());
}

namespace {

// Adds one part for each visible item that has something to tell, parents before children. A
// ticked item named saveBox with the text Save gives "saveBox+'Save".
void describe(const QQuickItem *item, const QStringList &leftOut, QStringList &parts)
{
    if (!item->isVisible())
        return;
    const QString name = item->objectName();
    // The children are skipped along with the item.
    if (!name.isEmpty() && leftOut.contains(name))
        return;
    QString part;
    // Names starting with QQuick are left out, as they tell nothing about the planner's own items.
    if (!name.isEmpty() && !name.startsWith(QLatin1String("QQuick")))
        part += name;
    // A flag the item lacks adds nothing; the others add a bare sign in this order, so checked
    // false and current true give "-+".
    for (const char *flag : {"checked", "selected", "chosen", "expanded", "isActive", "current"}) {
        const QVariant value = item->property(flag);
        if (value.metaType().id() == QMetaType::Bool)
            part += value.toBool() ? QLatin1Char('+') : QLatin1Char('-');
    }
    // The key row of a list follows the pointer, not a press.
    const QVariant index = item->property("currentIndex");
    if (index.isValid() && !item->property("highlightRangeMode").isValid())
        part += QLatin1Char('#') + QString::number(index.toInt());
    // Only items with a font count, which leaves out objects that carry a text property without
    // drawing it.
    const QVariant text = item->property("text");
    if (text.metaType().id() == QMetaType::QString && !text.toString().isEmpty() &&
        item->property("font").isValid())
        part += QLatin1Char('\'') + text.toString();
    if (!part.isEmpty())
        parts << part;
    for (const QQuickItem *child : item->childItems())
        describe(child, leftOut, parts);
}

} // namespace

// Two views taken around a press differ if a name, flag, index or text on show changed. An object
// that is not an item gives an empty string.
QString RealWindow::viewOf(QObject *item, const QStringList &leftOut) const
{
    QStringList parts;
    if (auto *quickItem = qobject_cast<QQuickItem *>(item))
        describe(quickItem, leftOut, parts);
    return parts.join(QLatin1Char('|'));
}

QStringList RealWindow::warnings()
{
    return TandryTest::ScriptErrorGuard::take();
}

void RealWindow::watchBeneath(QObject *window, QObject *item)
{
    auto *top = qobject_cast<QQuickItem *>(item);
    // A popup or menu: everything beneath the window's popup layer.
    if (item && item->inherits("QQuickPopup")) {
        // Climbs from the popup's content to the overlay. For a popup that is not in one, `top`
        // ends as null.
        top = item->property("contentItem").value<QQuickItem *>();
        while (top && !top->inherits("QQuickOverlay"))
            top = top->parentItem();
    }
    m_leakWatch->watch(qobject_cast<QQuickWindow *>(window), top);
}

QStringList RealWindow::leaks()
{
    return m_leakWatch->take();
}

QVariantList RealWindow::fileDialogs() const
{
    return m_fileDialogs.requests();
}

// Call this before the step that opens the dialog, as the answer is fetched when the dialog is
// shown. The strings are parsed as URLs, so a local file needs its file scheme. With no files the
// dialog is cancelled.
void RealWindow::answerFileDialog(const QStringList &urls)
{
    QList<QUrl> files;
    for (const QString &url : urls)
        files << QUrl(url);
    m_fileDialogs.answerNext(files);
}

#include "RealWindow.moc"
