#pragma once

#include <cstdint>
#include <vector>

// What a user sees of a window, read back from the X server: every frame of the whole window,
// sampled at every fourth pixel of every fourth row, with the time it was read. A change is
// complete at the first frame after which no later frame differs from the settled window (the
// last frame read) in more than a given share of the sampled pixels; a pixel differs when one of
// its channels moved by more than 24. The benchmarks and the start-up timer all read the screen
// through here, so they agree with each other and with screen probes that read it so.
// Xlib's display, declared here so that Qt code can use the frames (Xlib's macros clash with Qt).
struct _XDisplay;

namespace ScreenFrames {

// The page is there: its cards, texts and rows.
inline constexpr double kContentShare = 0.02;
// Its small late pictures too, such as stickers.
inline constexpr double kFullShare = 0.004;
// Anything of a change shows.
inline constexpr double kChangedShare = 0.003;
// How often the window is read.
inline constexpr int kPollMs = 3;

struct Frame
{
    double atMs = 0;
    double readMs = 0;       // when its reading had ended, as a probe outside stamps its frames
    double threadCpuMs = -1; // the CPU time of a watched thread when the frame was read
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB
};

// The monotonic clock the frames are stamped with, in milliseconds.
double nowMs();

// Reads the window as it is on screen now; false when it is not on screen.
bool read(_XDisplay *display, unsigned long window, Frame *frame);

bool same(const Frame &a, const Frame &b);

// The share of the sampled pixels that differ between two frames; 1 when their sizes differ.
double differingShare(const Frame &a, const Frame &b);

// The time of the first frame after which every frame stays within `share` of the last one;
// -1 without frames.
double settledFrom(const std::vector<Frame> &frames, double share);

// The time of the first frame that differs from `before` in more than `share`; -1 when none does.
double firstChange(const std::vector<Frame> &frames, const Frame &before, double share);

// Adds the frame unless it shows what the last one kept does; false when it was the same.
bool keepIfNew(std::vector<Frame> *frames, Frame frame);

} // namespace ScreenFrames
