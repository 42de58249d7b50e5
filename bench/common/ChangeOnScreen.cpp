#include "bench/common/ChangeOnScreen.h"

#include "bench/common/ScreenWatch.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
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

Timing measure(QQuickWindow *window, const std::function<void()> &change, int watchMs)
{
    Timing timing;
    ScreenWatch watch(window->winId(), thisThreadClock());
    const ScreenFrames::Frame before = watch.now();
    watch.start();
    const double start = ScreenFrames::nowMs();
    const double cpuStart = thisThreadCpuMs();
    change();
    timing.changeWorkMs = thisThreadCpuMs() - cpuStart;
    window->update();
    runUntil(start + watchMs);
    const std::vector<ScreenFrames::Frame> frames = watch.stop();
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

} // namespace ChangeOnScreen
