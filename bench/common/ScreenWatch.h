#pragma once

#include "bench/common/ScreenFrames.h"

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

// Reads one window back from the X server every few milliseconds, on a thread and a display
// connection of its own, and keeps each frame that differs from the one before (see
// ScreenFrames). The window's own program goes on drawing meanwhile, as it would under a
// screen probe.
class ScreenWatch
{
public:
    // The X window of the display the environment names (DISPLAY). With a thread's CPU clock,
    // each frame notes how much CPU time that thread had used when the frame was read.
    explicit ScreenWatch(unsigned long window, clockid_t threadClock = -1);
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;
    ~ScreenWatch();

    // False without an X display, as on the offscreen platform.
    bool isValid() const { return m_display != nullptr; }

    // The window as it is on screen now, read at once.
    ScreenFrames::Frame now();
    // Starts keeping frames, from none.
    void start();
    // Stops and hands over the frames kept since start().
    std::vector<ScreenFrames::Frame> stop();

private:
    void watch();

    _XDisplay *m_display = nullptr;
    unsigned long m_window = 0;
    clockid_t m_threadClock = -1;
    std::atomic<bool> m_watching = false;
    std::thread m_thread;
    std::vector<ScreenFrames::Frame> m_frames;
};
