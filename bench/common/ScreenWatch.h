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
    // each frame notes how much CPU time that thread had used when the frame was read; with the
    // process's (CLOCK_PROCESS_CPUTIME_ID), how much every thread of the process had used less
    // this watch's own reading of the screen, which a probe outside the process does not cost.
    explicit ScreenWatch(unsigned long window, clockid_t threadClock = -1);
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;
    ~ScreenWatch();

    // False without an X display, as on the offscreen platform.
    bool isValid() const { return m_display != nullptr; }

    // The window as it is on screen now, read at once.
    ScreenFrames::Frame now();
    // Presses and lets go the keys of `combo` ("ctrl+2": modifiers first, then the key) through
    // the X server, to the window, as a user's keyboard would, and returns once the server has
    // them. Only while not watching; false when a key has no code on this display.
    bool press(const char *combo);
    // Starts keeping frames, from none.
    void start();
    // Stops and hands over the frames kept since start().
    std::vector<ScreenFrames::Frame> stop();
    // The CPU time the watch's own thread has used since start(); after stop(), all it used.
    double ownCpuMs() const;

private:
    void watch();

    _XDisplay *m_display = nullptr;
    unsigned long m_window = 0;
    clockid_t m_threadClock = -1;
    std::atomic<bool> m_watching = false;
    double m_ownCpuAtEnd = 0;
    std::thread m_thread;
    std::thread::native_handle_type m_threadHandle{};
    std::vector<ScreenFrames::Frame> m_frames;
};
