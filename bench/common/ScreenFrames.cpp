/*
 * Reads a window's pixels through Xlib into small sampled frames and works out from a series of
 * them when a change began and when it was complete. Two measures of equality are used: an exact
 * one decides whether a frame is worth keeping, and a tolerant one, by share of differing pixels,
 * decides the timing. The timing functions expect frames in the order they were read.
 */
#include "bench/common/ScreenFrames.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace ScreenFrames {

namespace {

constexpr int kSampleStep = 4;
constexpr int kTolerance = 24;

// Compares channel by channel: 0x10 against 0x28 is a difference of 24 and still counts as equal,
// 25 does not.
bool differs(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > kTolerance)
            return true;
    }
    return false;
}

} // namespace

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool read(_XDisplay *display, unsigned long window, Frame *frame)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width < kSampleStep || attributes.height < kSampleStep)
        return false;
    // Taken before the image is requested, so a change is never dated later than the request that
    // showed it.
    const double at = nowMs();
    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    frame->atMs = at;
    // Division drops the remainder: a width of 1403 gives 350 columns, the last one read at x =
    // 1396, inside the image.
    frame->width = attributes.width / kSampleStep;
    frame->height = attributes.height / kSampleStep;
    frame->pixels.resize(size_t(frame->width) * size_t(frame->height));
    const bool direct = image->bits_per_pixel == 32;
    for (int y = 0; y < frame->height; ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(
            image->data + size_t(y * kSampleStep) * size_t(image->bytes_per_line));
        for (int x = 0; x < frame->width; ++x) {
            const uint32_t pixel =
                direct ? row[x * kSampleStep]
                       : uint32_t(XGetPixel(image, x * kSampleStep, y * kSampleStep));
            // The top byte is not colour; left in, it could make same() tell equal pictures apart.
            frame->pixels[size_t(y) * size_t(frame->width) + size_t(x)] = pixel & 0xffffff;
        }
    }
    XDestroyImage(image);
    frame->readMs = nowMs();
    return true;
}

bool same(const Frame &a, const Frame &b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

double differingShare(const Frame &a, const Frame &b)
{
    // A frame that was never filled has no pixels and so counts as wholly different.
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (differs(a.pixels[i], b.pixels[i]))
            ++differing;
    }
    return double(differing) / double(a.pixels.size());
}

double settledFrom(const std::vector<Frame> &frames, double share)
{
    if (frames.empty())
        return -1;
    double from = frames.back().atMs;
    // Walks back from the last frame and stops at the first that is too different. With shares
    // 0.5, 0.01, 0.03, 0.01 and 0 against a limit of 0.02, the answer is the fourth frame; the
    // early dip does not count.
    for (size_t i = frames.size(); i-- > 0;) {
        if (differingShare(frames[i], frames.back()) > share)
            break;
        from = frames[i].atMs;
    }
    return from;
}

double firstChange(const std::vector<Frame> &frames, const Frame &before, double share)
{
    const auto changed = std::find_if(frames.begin(), frames.end(), [&](const Frame &frame) {
        return differingShare(frame, before) > share;
    });
    return changed == frames.end() ? -1 : changed->atMs;
}

bool keepIfNew(std::vector<Frame> *frames, Frame frame)
{
    if (!frames->empty() && same(frames->back(), frame))
        return false;
    frames->push_back(std::move(frame));
    return true;
}

} // namespace ScreenFrames
