#include "bench/common/ScreenWatch.h"

#include <X11/Xlib.h>

#include <chrono>
#include <utility>

ScreenWatch::ScreenWatch(unsigned long window, clockid_t threadClock)
    : m_display(XOpenDisplay(nullptr))
    , m_window(window)
    , m_threadClock(threadClock)
{}

namespace {

double cpuMs(clockid_t clock)
{
    timespec used{};
    if (clock == clockid_t(-1) || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

} // namespace

ScreenWatch::~ScreenWatch()
{
    stop();
    if (m_display)
        XCloseDisplay(m_display);
}

ScreenFrames::Frame ScreenWatch::now()
{
    ScreenFrames::Frame frame;
    if (m_display && !m_watching && ScreenFrames::read(m_display, m_window, &frame))
        frame.threadCpuMs = cpuMs(m_threadClock);
    return frame;
}

void ScreenWatch::start()
{
    stop();
    m_frames.clear();
    if (!m_display)
        return;
    m_watching = true;
    m_thread = std::thread([this] { watch(); });
}

std::vector<ScreenFrames::Frame> ScreenWatch::stop()
{
    m_watching = false;
    if (m_thread.joinable())
        m_thread.join();
    return std::exchange(m_frames, {});
}

void ScreenWatch::watch()
{
    while (m_watching) {
        ScreenFrames::Frame frame;
        if (ScreenFrames::read(m_display, m_window, &frame)) {
            frame.threadCpuMs = cpuMs(m_threadClock);
            ScreenFrames::keepIfNew(&m_frames, std::move(frame));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ScreenFrames::kPollMs));
    }
}
