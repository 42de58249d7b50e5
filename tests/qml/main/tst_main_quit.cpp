/*
 * Loads the real Main.qml over fake services, starts an undoable change from script and quits at
 * once, then checks that the change was committed and not undone. Both callbacks leave their mark
 * in the Prefs fake, written from QML and read back here.
 */
#include <QQmlApplicationEngine>
#include <QQmlExpression>
#include <QTimer>

#include "tests/common/PageFakes.h"
#include "tests/common/TestMain.h"

// Quitting runs the event loop's aboutToQuit before any window is torn down; a change that
// still waits on the undo snackbar must be written then, while the services exist.
class TestMainQuit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TandryTest::ScriptErrorGuard::install(); }
    void pendingChangeIsCommittedOnQuit()
    {
        QQmlApplicationEngine engine;
        new MainFakes(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        QObject *window = engine.rootObjects().constFirst();
        auto *prefs =
            engine.rootContext()->contextProperty(QStringLiteral("Prefs")).value<QObject *>();
        QVERIFY(prefs);

        // With the window as scope object, the expression can use the window's own members by bare
        // name.
        QQmlExpression pending(
            engine.rootContext(), window,
            QStringLiteral("undoable('Deleted “Lab”', function() { Prefs.set('undone', true) },"
                           " function() { Prefs.set('committed', true) })"));
        pending.evaluate();
        QVERIFY(!pending.hasError());

        // The fallback is false, so a key that no callback has set reads as false.
        const auto read = [prefs](const char *key) {
            QVariant value;
            QMetaObject::invokeMethod(prefs, "get", Q_RETURN_ARG(QVariant, value),
                                      Q_ARG(QString, QString::fromLatin1(key)),
                                      Q_ARG(QVariant, false));
            return value.toBool();
        };
        QVERIFY(!read("committed"));

        // The quit must be queued, since calling quit before exec has started a loop would do
        // nothing.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();

        QVERIFY(read("committed"));
        QVERIFY(!read("undone"));
    }
};

TANDRY_TEST_MAIN(TestMainQuit)

#include "tst_main_quit.moc"
