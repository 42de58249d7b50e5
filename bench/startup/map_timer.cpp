// Starts a program and reports, from exec:
//   map_ms      its first mapped top-level window;
//   content_ms  the first frame from which on the window shows what it settles to: rows across
//               the window are read every few milliseconds and compared with the same rows once
//               the window has settled (a page that fades in counts once it is mostly there);
//               -1 when the window had not settled for 2 s when the memory was read;
//   rss_kib     its resident memory a given time after the map;
//   cpu_pct     optionally, the CPU it used (percent of one core) over a later stretch without
//               any input.
// Usage: map_timer [--rss-after S] [--cpu-from S --cpu-for S] <program> [arguments...]
// Prints "map_ms=.. content_ms=.. rss_kib=.. [cpu_pct=..]" and ends the program. Needs DISPLAY.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Rows read across the window, as fractions of its height.
constexpr double kRows[] = {0.08, 0.18, 0.28, 0.38, 0.48, 0.58, 0.68, 0.78, 0.88};
// A pixel matches when no channel differs by more than this.
constexpr int kTolerance = 24;
// The window shows its content when this share of the pixels match the settled rows.
constexpr double kMatching = 0.9;
constexpr int kPollMs = 5;
// Every second pixel of a row is compared.
constexpr int kStep = 2;
// The window has settled when its rows have matched the last reading for this long.
constexpr double kSettledMs = 2000;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// User plus system time of the process, in clock ticks.
long long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return -1;
    // After the command's closing bracket: state is field 3, utime 14, stime 15.
    const char *p = text.c_str() + end + 2;
    long long fields[13] = {};
    for (int i = 0; i < 13; ++i) {
        while (*p == ' ')
            ++p;
        fields[i] = std::strtoll(p, const_cast<char **>(&p), 10);
        if (i == 0)
            ++p; // the state letter
    }
    return fields[11] + fields[12];
}

// Waits for the first top-level window mapped by anyone; 0 on timeout or a dead child.
Window waitForMap(Display *display, pid_t child, double deadlineMs)
{
    while (nowMs() < deadlineMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return event.xmap.window;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return 0;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 2);
    }
    return 0;
}

using Rows = std::vector<uint32_t>;

// The window's pixels along the sampled rows; empty when the window is gone.
Rows readRows(Display *display, Window window, int width, int height)
{
    Rows rows;
    rows.reserve(std::size(kRows) * width / kStep);
    for (const double fraction : kRows) {
        XImage *image =
            XGetImage(display, window, 0, int(fraction * height), width, 1, AllPlanes, ZPixmap);
        if (!image)
            return {};
        const bool direct = image->bits_per_pixel == 32;
        for (int x = 0; x < width; x += kStep) {
            rows.push_back(direct ? reinterpret_cast<const uint32_t *>(image->data)[x]
                                  : uint32_t(XGetPixel(image, x, 0)));
        }
        XDestroyImage(image);
    }
    return rows;
}

bool matches(const Rows &a, const Rows &b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff);
            worst = std::max(worst, std::abs(d));
        }
        if (worst <= kTolerance)
            ++same;
    }
    return same >= kMatching * a.size();
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

struct Sample
{
    double atMs;
    Rows rows;
};

} // namespace

int main(int argc, char *argv[])
{
    double rssAfter = 5, cpuFrom = -1, cpuFor = 0;
    int first = 1;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        const double value = std::atof(argv[first + 1]);
        if (std::strcmp(argv[first], "--rss-after") == 0)
            rssAfter = value;
        else if (std::strcmp(argv[first], "--cpu-from") == 0)
            cpuFrom = value;
        else if (std::strcmp(argv[first], "--cpu-for") == 0)
            cpuFor = value;
    }
    if (first >= argc) {
        std::fprintf(stderr,
                     "usage: %s [--rss-after S] [--cpu-from S --cpu-for S] <program> [args...]\n",
                     argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double started = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own output would only mix with the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const Window window = waitForMap(display, child, started + 60000);
    if (!window) {
        std::fprintf(stderr, "no window was mapped\n");
        stop(child);
        return 1;
    }
    const double mapped = nowMs();

    // Rows until the memory is read; the last reading is the settled window.
    std::vector<Sample> samples;
    while (nowMs() < mapped + rssAfter * 1000) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            samples.push_back(
                {nowMs(), readRows(display, window, attributes.width, attributes.height)});
        usleep(kPollMs * 1000);
    }
    const long rss = residentKib(child);
    double content = -1;
    if (!samples.empty()) {
        const Rows &settled = samples.back().rows;
        for (size_t i = samples.size(); i-- > 0;) {
            if (!matches(samples[i].rows, settled))
                break;
            content = samples[i].atMs;
        }
        if (samples.back().atMs - content < kSettledMs)
            content = -1;
    }

    double cpu = -1;
    if (cpuFrom >= 0 && cpuFor > 0) {
        const double begin = mapped + cpuFrom * 1000;
        if (nowMs() < begin)
            usleep(useconds_t((begin - nowMs()) * 1000));
        const long long before = cpuTicks(child);
        const double from = nowMs();
        usleep(useconds_t(cpuFor * 1e6));
        const long long after = cpuTicks(child);
        cpu = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) /
              ((nowMs() - from) / 1000.0);
    }
    stop(child);
    std::printf("map_ms=%.1f content_ms=%.1f rss_kib=%ld", mapped - started,
                content < 0 ? -1.0 : content - started, rss);
    if (cpu >= 0)
        std::printf(" cpu_pct=%.1f", cpu);
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
