#include "bench/common/ChangeOnScreen.h"

#include "bench/common/ScreenWatch.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <pthread.h>

namespace ChangeOnScreen {

namespace {

clockid_t thisThreadClock()
{
    clockid_t clock{};
    return pthread_getcpuclockid(pthread_self(), &clock) == 0 ? clock : clockid_t(-1);
}

double thisThreadCpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// Runs the event loop, idle between events, until `untilMs` on the frames' clock.
void runUntil(double untilMs)
{
    const int left = int(untilMs - ScreenFrames::nowMs());
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(left, &loop, &QEventLoop::quit);
    loop.exec();
}

double workUntil(const std::vector<ScreenFrames::Frame> &frames, double atMs, double cpuStart)
{
    const auto frame = std::find_if(frames.begin(), frames.end(), [atMs](const auto &candidate) {
        return candidate.atMs == atMs;
    });
    return frame == frames.end() || frame->threadCpuMs < 0 ? -1 : frame->threadCpuMs - cpuStart;
}

} // namespace

void runFor(int ms)
{
    runUntil(ScreenFrames::nowMs() + ms);
}

bool waitForFrame(QQuickWindow *window, int timeoutMs)
{
    bool shown = false;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            shown = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    window->update();
    loop.exec();
    return shown;
}

bool canWatch(QQuickWindow *window)
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           ScreenWatch(window->winId()).isValid();
}

namespace {

// What the frames watched since `start` (the change) say about it.
Timing judge(const std::vector<ScreenFrames::Frame> &frames, const ScreenFrames::Frame &before,
             double start, double cpuStart)
{
    Timing timing;
    timing.frames = int(frames.size());
    const double first = ScreenFrames::firstChange(frames, before, ScreenFrames::kChangedShare);
    if (before.pixels.empty() || first < 0)
        return timing;
    // The frames read before the change settle nothing: the change shows from `first` on.
    const auto since = [&](double atMs) { return std::max(atMs, first) - start; };
    timing.firstMs = first - start;
    const double complete = ScreenFrames::settledFrom(frames, ScreenFrames::kContentShare);
    timing.completeMs = since(complete);
    timing.fullMs = since(ScreenFrames::settledFrom(frames, ScreenFrames::kFullShare));
    timing.completeWorkMs = workUntil(frames, std::max(complete, first), cpuStart);
    return timing;
}

// The X server stamps an event with its monotonic clock in milliseconds, cut to 32 bits: the
// stamp on the frames' clock, or -1 when it cannot be one (another clock, or older than 10 s).
double serverStampToNowMs(unsigned long stamp)
{
    const double now = ScreenFrames::nowMs();
    const auto age = uint32_t(uint32_t(uint64_t(now)) - uint32_t(stamp));
    return age < 10000 ? double(uint64_t(now) - age) : -1;
}

// Notes the first key press (but for a modifier's) that reaches the application: the server's
// stamp on it and the window thread's CPU time when it came.
class KeyArrival : public QObject
{
    static bool isModifier(int key)
    {
        return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
               key == Qt::Key_Meta;
    }

public:
    double atMs = -1;
    double cpuMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool pressed =
            event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        const auto *key = pressed ? static_cast<QKeyEvent *>(event) : nullptr;
        if (key && atMs < 0 && !isModifier(key->key())) {
            const double stamped = serverStampToNowMs(key->timestamp());
            atMs = stamped >= 0 ? stamped : ScreenFrames::nowMs();
            cpuMs = thisThreadCpuMs();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Timing measure(QQuickWindow *window, const std::function<void()> &change, int watchMs)
{
    ScreenWatch watch(window->winId(), thisThreadClock());
    const ScreenFrames::Frame before = watch.now();
    watch.start();
    const double start = ScreenFrames::nowMs();
    const double cpuStart = thisThreadCpuMs();
    change();
    const double changeWorkMs = thisThreadCpuMs() - cpuStart;
    window->update();
    runUntil(start + watchMs);
    Timing timing = judge(watch.stop(), before, start, cpuStart);
    timing.changeWorkMs = changeWorkMs;
    return timing;
}

Timing measureKeys(QQuickWindow *window, const char *combo, int watchMs)
{
    ScreenWatch watch(window->winId(), thisThreadClock());
    const ScreenFrames::Frame before = watch.now();
    // This thread reads the keys only when its event loop runs, below: the watch that starts
    // after them misses nothing.
    if (!watch.press(combo))
        return {};
    const double start = ScreenFrames::nowMs();
    const double cpuStart = thisThreadCpuMs();
    watch.start();
    runUntil(start + watchMs);
    return judge(watch.stop(), before, start, cpuStart);
}

Timing measureAwaitedKey(QQuickWindow *window, int waitMs, int watchMs)
{
    ScreenWatch watch(window->winId(), thisThreadClock());
    KeyArrival key;
    QCoreApplication::instance()->installEventFilter(&key);
    watch.start();
    const double waitUntil = ScreenFrames::nowMs() + waitMs;
    while (key.atMs < 0 && ScreenFrames::nowMs() < waitUntil)
        runUntil(ScreenFrames::nowMs() + 2);
    QCoreApplication::instance()->removeEventFilter(&key);
    if (key.atMs < 0) {
        watch.stop();
        return {};
    }
    runUntil(key.atMs + watchMs);
    std::vector<ScreenFrames::Frame> frames = watch.stop();
    // The window before the key: the last frame read before it.
    const auto after = std::find_if(frames.begin(), frames.end(),
                                    [&key](const auto &frame) { return frame.atMs > key.atMs; });
    if (after == frames.begin())
        return {};
    const ScreenFrames::Frame before = *(after - 1);
    frames.erase(frames.begin(), after);
    return judge(frames, before, key.atMs, key.cpuMs);
}

} // namespace ChangeOnScreen
