// The planner's own start, up to its first frame: what the start leaves for after that frame is
// done by then, not by the fallback some seconds later.
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "tests/common/PlannerWindow.h"
#include "tests/common/ScriptErrorGuard.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <QElapsedTimer>
#include <QQuickWindow>

using namespace ModelTest;
using TandryTest::PlannerWindow;

namespace {

const NewYorkZone newYorkZone;

QVariantMap walk()
{
    return {{"title", "Walk"},
            {"startTime", "2024-05-01T07:00:00"},
            {"endTime", "2024-05-01T08:00:00"}};
}

QVariantMap daily()
{
    return {{"frequency", "daily"}, {"intervalVal", 1}, {"endType", "never"}};
}

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TandryTest::ScriptErrorGuard::install(); }
    void neverEndingSeriesReachesItsHorizonByTheFirstFrame();

private:
    PlannerWindow m_window;
};

void TestFirstFrame::neverEndingSeriesReachesItsHorizonByTheFirstFrame()
{
    // Written a month before this start, the series reaches a year past that day: far past
    // what the first screen shows, so the start leaves the top-up for after the first frame.
    QVERIFY(openDatabase());
    Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    QVERIFY(EventViewModel().createEventSeries(walk(), daily(), {}) > 0);
    const QString lastOfSeries = QStringLiteral("SELECT MAX(start_time) FROM events");
    QCOMPARE(PlannerWindow::value(lastOfSeries).toString(), QStringLiteral("2025-05-01T07:00:00"));

    Clock::setNow(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    QElapsedTimer started;
    started.start();
    QVERIFY(m_window.open());
    QVERIFY(m_window.frames() >= 1);
    // Past this the start's fallback would have written the series anyway, and the first
    // frame's part could not be told from it.
    if (started.elapsed() >= 2500)
        QSKIP("The first frame came too late to tell it from the fallback on this machine");
    QCOMPARE(PlannerWindow::value(lastOfSeries).toString(), QStringLiteral("2025-06-01T07:00:00"));
}

TANDRY_TEST_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
