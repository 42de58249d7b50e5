// Quitting the real window while a JSON import writes its rows: the program's loop ends at once,
// the import stops at its next row instead of running on to its end, and the planner's data stays
// as it was before the import.
#include "maintenance/DataManager.h"
#include "tests/common/PlannerWindow.h"
#include "tests/common/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using TandryTest::PlannerWindow;

class TestQuitDuringImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quittingStopsTheImportAndKeepsTheData();

private:
    PlannerWindow m_window;
    QTemporaryDir m_folder;
};

void TestQuitDuringImport::initTestCase()
{
    TandryTest::ScriptErrorGuard::install();
    QVERIFY(m_window.open());
}

void TestQuitDuringImport::quittingStopsTheImportAndKeepsTheData()
{
    // Large enough that the import writes for many seconds on any machine.
    QJsonArray tasks;
    for (int id = 1; id <= 400000; ++id)
        tasks.append(QJsonObject{{"id", id}, {"title", "Imported task"}});
    const QString file = m_folder.filePath(QStringLiteral("large.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(QJsonObject{{"_app", "TandryPlanner"}, {"tasks", tasks}}).toJson());
    out.close();
    QVERIFY(m_window.createTask(QStringLiteral("Mine")) > 0);

    auto *manager = qobject_cast<DataManager *>(m_window.service("dataManager"));
    QVERIFY(manager);
    QSignalSpy done(manager, &DataManager::importCompleted);
    QVERIFY(manager->importFromJson(file));
    QTRY_VERIFY_WITH_TIMEOUT(manager->progress() > 0, 30000);
    QVERIFY(manager->progress() < 1);

    QObject *system = m_window.service("appSystem");
    QVERIFY(system);
    QTimer::singleShot(0, system, [system] { QMetaObject::invokeMethod(system, "quitApp"); });
    QElapsedTimer loop;
    loop.start();
    qApp->exec();
    QVERIFY2(loop.elapsed() < 2000, "the window waited for the import");

    // The job ends at its next row and takes back what it wrote; given the time, it would
    // have written every row and replaced the data.
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isReplacing(), 60000);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first(), QVariant(false));
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Imported task")), 0);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Mine")), 1);
}

TANDRY_TEST_MAIN(TestQuitDuringImport)

#include "tst_quit_during_import.moc"
