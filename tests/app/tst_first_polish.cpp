#include "app/FirstPolish.h"
#include "tests/common/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// An item that asks for a polish as it joins a window and notes when it gets one.
class PolishProbe : public QQuickItem
{
public:
    bool polished = false;

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override
    {
        if (change == ItemSceneChange && data.window)
            polish();
        QQuickItem::itemChange(change, data);
    }
    void updatePolish() override { polished = true; }
};

bool nextFrame(QQuickWindow *window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(20000);
}

} // namespace

// Needs an X display with OpenGL and the threaded render loop, as the planner's window has.
class TestFirstPolish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TandryTest::ScriptErrorGuard::install(); }
    void taskBuildsIntoTheFirstFrame_data();
    void taskBuildsIntoTheFirstFrame();
    void windowClosedUnshownTakesTheTask();
};

void TestFirstPolish::taskBuildsIntoTheFirstFrame_data()
{
    QTest::addColumn<bool>("shownLater");
    QTest::newRow("shown at once") << false;
    // A window started hidden, as to the tray, builds nothing until it is first shown.
    QTest::newRow("shown later") << true;
}

void TestFirstPolish::taskBuildsIntoTheFirstFrame()
{
    QFETCH(bool, shownLater);
    QQuickWindow window;
    window.resize(64, 48);
    int runs = 0;
    bool exposedWhenRun = false;
    PolishProbe *built = nullptr;
    FirstPolish::schedule(&window, [&] {
        ++runs;
        exposedWhenRun = window.isExposed();
        built = new PolishProbe;
        built->setParent(window.contentItem());
        built->setParentItem(window.contentItem());
    });
    // Read on the render thread while this one waits for the synchronisation.
    std::atomic<bool> synced{false};
    std::atomic<bool> builtAtFirstSync{false};
    std::atomic<bool> polishedAtFirstSync{false};
    connect(
        &window, &QQuickWindow::afterSynchronizing, &window,
        [&] {
            if (synced.exchange(true))
                return;
            builtAtFirstSync = built != nullptr;
            polishedAtFirstSync = built && built->polished;
        },
        Qt::DirectConnection);

    if (shownLater) {
        window.create();
        QTest::qWait(200);
        QCOMPARE(runs, 0);
    }
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.show();
    QVERIFY(swapped.wait(20000));
    QVERIFY(exposedWhenRun);
    QVERIFY(builtAtFirstSync);
    QVERIFY(polishedAtFirstSync);

    // Once only, across later frames and a second showing.
    QVERIFY(nextFrame(&window));
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(nextFrame(&window));
    QCOMPARE(runs, 1);
}

// Started to the tray and quit from there: the task never runs, and goes with the window.
void TestFirstPolish::windowClosedUnshownTakesTheTask()
{
    auto captured = std::make_shared<int>();
    const std::weak_ptr<int> held = captured;
    bool ran = false;
    {
        QQuickWindow window;
        FirstPolish::schedule(&window, [&ran, captured = std::move(captured)] { ran = true; });
        QTest::qWait(50);
        QVERIFY(!held.expired());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ran);
    QVERIFY(held.expired());
}

TANDRY_TEST_MAIN(TestFirstPolish)
#include "tst_first_polish.moc"
