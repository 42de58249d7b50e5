/*
 * Checks the script error guard at three levels. Single messages go straight to isFault, a sample
 * log goes through faultsInLog, and a separate fixture program is run on planted QML files to see
 * its output and exit code. The separate process is needed because a program that meets a fault
 * must fail, which would otherwise fail this test too.
 */
#include <QProcess>
#include <QtTest>

#include "tests/common/ScriptErrorGuard.h"
#include "tests/common/TestMain.h"

namespace Guard = TandryTest::ScriptErrorGuard;

// The guard that fails every QML test program on a script error or warning: which messages it
// takes for faults, and how a program that meets one ends.
class TestScriptErrorGuard : public QObject
{
    Q_OBJECT

private slots:
    // The rows pair a message type with a source file and text. Warnings and criticals tied to QML
    // count as faults; debug and info messages do not, even from a QML file.
    void tellsFaultsFromOtherMessages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fault");
        const QString widget =
            QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/widgets/TodayWidget.qml");
        QTest::newRow("type error") << int(QtWarningMsg) << widget
                                    << widget + QStringLiteral(":110: TypeError: Cannot call "
                                                               "method 'openEditEvent' of null")
                                    << true;
        // The file is empty here, so the address inside the message is the only sign of where it
        // came from.
        QTest::newRow("reference error")
            << int(QtWarningMsg) << QString()
            << QStringLiteral(
                   "qrc:/qt/qml/TandryPlanner/qml/views/DayPanel.qml:49: ReferenceError: "
                   "Holidays is not defined")
            << true;
        QTest::newRow("unable to assign")
            << int(QtWarningMsg) << widget
            << widget + QStringLiteral(":19:5: Unable to assign [undefined] to int") << true;
        QTest::newRow("binding loop")
            << int(QtWarningMsg) << widget
            << widget +
                   QStringLiteral(":12:5: QML Item: Binding loop detected for property \"width\"")
            << true;
        QTest::newRow("animation misuse")
            << int(QtWarningMsg)
            << QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/components/AppBackground.qml")
            << QStringLiteral(
                   "qrc:/qt/qml/TandryPlanner/qml/components/AppBackground.qml:131:9: QML "
                   "NumberAnimation: setPaused() cannot be used when animation isn't "
                   "running.")
            << true;
        // The reverse case: the text names no QML file, so the file column has to mark it as a
        // script's warning.
        QTest::newRow("console.warn") << int(QtWarningMsg) << widget
                                      << QStringLiteral("The action “navigate” cannot run") << true;
        QTest::newRow("console.error")
            << int(QtCriticalMsg) << widget << QStringLiteral("Something broke") << true;
        // Neither a file nor an address is given; the text alone must be enough.
        QTest::newRow("component")
            << int(QtWarningMsg) << QString()
            << QStringLiteral("QQmlComponent: Component is not ready") << true;
        QTest::newRow("console.log")
            << int(QtDebugMsg) << widget << QStringLiteral("hello") << false;
        QTest::newRow("console.info")
            << int(QtInfoMsg) << widget << QStringLiteral("hello") << false;
        // Same level as the faults above, but raised by C++ code about a failed write, so it must
        // pass.
        QTest::newRow("native warning")
            << int(QtWarningMsg) << QStringLiteral("models/TaskViewModel.cpp")
            << QStringLiteral("TaskRepository::create failed: disk full") << false;
    }
    void tellsFaultsFromOtherMessages()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, fault);
        QCOMPARE(Guard::isFault(type, file, message), fault);
    }

    // The planner's own log, as the whole-program test reads it.
    void findsFaultsInTheLog()
    {
        // Five entries, two of them faults: the TypeError with its QML address and the warning
        // marked "qml:". The TaskRepository warning has neither mark, and the last entry is marked
        // "qml:" but is only at debug level.
        const QString log = QStringLiteral(
            "2026-03-10 09:00:00.000 [info] Tandry Planner 2.1.2 starting\n"
            "2026-03-10 09:00:01.000 [warning] qrc:/qt/qml/TandryPlanner/qml/widgets/"
            "UpNextWidget.qml:19: TypeError: Cannot read property 'startTime' of undefined "
            "(UpNextWidget.qml:19)\n"
            "2026-03-10 09:00:01.500 [warning] qml: The action “toast” cannot run: no main "
            "window is open (Main.qml:40)\n"
            "2026-03-10 09:00:02.000 [warning] TaskRepository::create failed: disk full "
            "(TaskRepository.cpp:88)\n"
            "2026-03-10 09:00:03.000 [debug] qml: shown (HomePage.qml:12)\n");
        const QStringList faults = Guard::faultsInLog(log);
        // The exact count also proves that the harmless entries were left out; the order follows
        // the log.
        QCOMPARE(faults.size(), 2);
        QVERIFY(faults.at(0).contains(QLatin1String("TypeError")));
        QVERIFY(faults.at(1).contains(QLatin1String("cannot run")));
    }

    // A QML test program over the shared set-up, on one planted file.
    void failsTheProgramThatMeetsAFault_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing planted") << "tst_clean.qml" << true << "0 failed";
        QTest::newRow("type error in a binding")
            << "tst_type_error.qml" << false << "Received a warning that resulted in a failure";
        QTest::newRow("action with no window")
            << "tst_dead_action.qml" << false << "cannot run: no main window is open";
        QTest::newRow("binding loop") << "tst_binding_loop.qml" << false << "Binding loop detected";
        // No test function is running while the file is being created, so the failure is reported
        // in different words from the other rows.
        QTest::newRow("while the file is built")
            << "tst_at_creation.qml" << false << "script errors outside every test function";
    }
    void failsTheProgramThatMeetsAFault()
    {
        QFETCH(QString, file);
        QFETCH(bool, passes);
        QFETCH(QString, said);
        QProcess fixture;
        // Test results and Qt messages may arrive on different channels; merging them lets one
        // search find the expected text in either.
        fixture.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the fixture open its windows without a display; the rest of the environment is
        // inherited.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        fixture.setProcessEnvironment(environment);
        fixture.start(QStringLiteral(TANDRY_GUARD_FIXTURE),
                      {QStringLiteral("-input"), QStringLiteral(TANDRY_GUARD_CASES "/") + file});
        // Also false when the program could not be started, not just after a minute without an
        // end.
        QVERIFY(fixture.waitForFinished(60000));
        const QString output = QString::fromUtf8(fixture.readAll());
        QVERIFY2(output.contains(said), qPrintable(output));
        // A crash must not pass for the expected failure, so the program has to end by itself even
        // in the rows that fail.
        QCOMPARE(fixture.exitStatus(), QProcess::NormalExit);
        // Both sides must agree: a row with passes set needs exit code 0, and one without it needs
        // any other code.
        QVERIFY2((fixture.exitCode() == 0) == passes, qPrintable(output));
    }
};

TANDRY_TEST_MAIN(TestScriptErrorGuard)

#include "tst_script_error_guard.moc"
