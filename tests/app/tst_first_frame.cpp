// The planner's own start, up to its first frame: what the start leaves for after that frame is
// done by then, not by the fallback some seconds later, and the first screen's stickers are in
// that frame, not a frame after the page.
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "tests/common/PlannerWindow.h"
#include "tests/common/ScriptErrorGuard.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>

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
    void firstScreensStickersAreInTheFirstFrame();

private:
    // Notes, when the first frame is synchronised (the window's thread waits meanwhile), the
    // stickers shown and those whose picture is not there yet.
    void watchFirstFrame(QQuickWindow *window);
    void noteStickers(QQuickItem *item);

    PlannerWindow m_window;
    std::atomic<bool> m_firstFrameSeen = false;
    QStringList m_stickersShown;
    QStringList m_stickersMissing;
};

void TestFirstFrame::watchFirstFrame(QQuickWindow *window)
{
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [this, window] {
            if (!m_firstFrameSeen.exchange(true))
                noteStickers(window->contentItem());
        },
        Qt::DirectConnection);
}

void TestFirstFrame::noteStickers(QQuickItem *item)
{
    const QString sticker = item->property("sticker").toString();
    if (item->isVisible() && item->property("atOnce").isValid() && !sticker.isEmpty()) {
        m_stickersShown << sticker;
        // Image.Ready
        if (item->property("status").toInt() != 1)
            m_stickersMissing << sticker;
    }
    for (QQuickItem *child : item->childItems())
        noteStickers(child);
}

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
    QVERIFY(m_window.open({}, [this](QQuickWindow *window) { watchFirstFrame(window); }));
    QVERIFY(m_window.frames() >= 1);
    // Past this the start's fallback would have written the series anyway, and the first
    // frame's part could not be told from it.
    if (started.elapsed() >= 2500)
        QSKIP("The first frame came too late to tell it from the fallback on this machine");
    QCOMPARE(PlannerWindow::value(lastOfSeries).toString(), QStringLiteral("2025-06-01T07:00:00"));
}

// Home's greeting, its widgets' and the backdrop's stickers are read before the first frame,
// which shows them with the page.
void TestFirstFrame::firstScreensStickersAreInTheFirstFrame()
{
    QVERIFY(m_firstFrameSeen);
    QVERIFY2(m_stickersShown.size() >= 5, qPrintable(m_stickersShown.join(u' ')));
    QCOMPARE(m_stickersMissing, QStringList());
}

TANDRY_TEST_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
