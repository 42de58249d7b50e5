/*
 * Presses keys in an X window and records its frames on a background thread over an own display
 * connection. While that thread runs it has the connection to itself: single reads and key presses
 * are refused until stop() has ended it. Starting clears the earlier frames, and stopping hands
 * the new ones to the caller.
 */
#include "bench/common/ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <string>
#include <utility>
#include <vector>

ScreenWatch::ScreenWatch(unsigned long window, clockid_t threadClock)
    : m_display(XOpenDisplay(nullptr))
    , m_window(window)
    , m_threadClock(threadClock)
{}

namespace {

double cpuMs(clockid_t clock)
{
    timespec used{};
    // A clock of -1 means that no thread is watched.
    if (clock == clockid_t(-1) || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

} // namespace

ScreenWatch::~ScreenWatch()
{
    // The thread reads through the display, so it must have ended before the connection is closed.
    stop();
    if (m_display)
        XCloseDisplay(m_display);
}

// Returns an empty frame when nothing could be read, which differingShare counts as wholly
// different.
ScreenFrames::Frame ScreenWatch::now()
{
    ScreenFrames::Frame frame;
    if (m_display && !m_watching && ScreenFrames::read(m_display, m_window, &frame))
        frame.threadCpuMs = cpuMs(m_threadClock);
    return frame;
}

bool ScreenWatch::press(const char *combo)
{
    if (!m_display || m_watching)
        return false;
    // The whole combination is resolved before a key is sent, so an unknown name presses nothing
    // and leaves no key held down. "ctrl+1" splits into "ctrl" and "1".
    std::vector<unsigned int> codes;
    std::string keys(combo);
    for (size_t from = 0; from <= keys.size();) {
        const size_t plus = std::min(keys.find('+', from), keys.size());
        const std::string name = keys.substr(from, plus - from);
        from = plus + 1;
        KeySym symbol = XStringToKeysym(name.c_str());
        if (strcasecmp(name.c_str(), "ctrl") == 0)
            symbol = XK_Control_L;
        else if (strcasecmp(name.c_str(), "shift") == 0)
            symbol = XK_Shift_L;
        const unsigned int code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    for (const unsigned int code : codes)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
    // Xlib queues requests; this sends them and waits until the server has processed them.
    XSync(m_display, False);
    return true;
}

void ScreenWatch::start()
{
    stop();
    m_frames.clear();
    if (!m_display)
        return;
    // Set before the thread starts, or its loop could end at once.
    m_watching = true;
    m_ownCpuAtEnd = 0;
    m_thread = std::thread([this] { watch(); });
    m_threadHandle = m_thread.native_handle();
}

std::vector<ScreenFrames::Frame> ScreenWatch::stop()
{
    m_watching = false;
    if (m_thread.joinable())
        m_thread.join();
    // Taken only after the join, since the thread appends to the list. A second stop() returns an
    // empty list.
    return std::exchange(m_frames, {});
}

double ScreenWatch::ownCpuMs() const
{
    clockid_t clock{};
    // Once the thread has ended its clock is gone, so the value it saved last is used.
    if (!m_watching)
        return m_ownCpuAtEnd;
    if (pthread_getcpuclockid(m_threadHandle, &clock) != 0)
        return 0;
    return std::max(0.0, cpuMs(clock));
}

void ScreenWatch::watch()
{
    // The process clock includes this thread's own reading, which is taken off: 120 ms in all with
    // 15 ms here leaves 105.
    const bool lessOwn = m_threadClock == CLOCK_PROCESS_CPUTIME_ID;
    while (m_watching) {
        ScreenFrames::Frame frame;
        if (ScreenFrames::read(m_display, m_window, &frame)) {
            frame.threadCpuMs = cpuMs(m_threadClock);
            if (lessOwn)
                frame.threadCpuMs -= cpuMs(CLOCK_THREAD_CPUTIME_ID);
            ScreenFrames::keepIfNew(&m_frames, std::move(frame));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ScreenFrames::kPollMs));
    }
    // Read by stop()'s caller once the thread has been joined.
    m_ownCpuAtEnd = std::max(0.0, cpuMs(CLOCK_THREAD_CPUTIME_ID));
}
