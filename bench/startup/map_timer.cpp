// Starts a program and reports, from exec:
//   map_ms      its first mapped top-level window;
//   content_ms  the first page complete on screen: the window is read back every few
//               milliseconds until the memory is read, and this is the first frame after which
//               no later frame differs from the last one in more than 2% of its pixels (see
//               ScreenFrames); -1 when nothing was read;
//   full_ms     the same within 0.4%, which waits for its small late pictures (stickers) too;
//   rss_kib     its resident memory a given time after the map;
//   cpu_pct     optionally, the CPU it used (percent of one core) over a later stretch without
//               any input.
// Usage: map_timer [--rss-after S] [--cpu-from S --cpu-for S] <program> [arguments...]
// Prints "map_ms=.. content_ms=.. full_ms=.. rss_kib=.. [cpu_pct=..]" and ends the program.
// Needs DISPLAY.
#include "bench/common/ScreenFrames.h"

#include <X11/Xlib.h>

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

double nowMs()
{
    return ScreenFrames::nowMs();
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

    // Frames until the memory is read; the last one is the settled window.
    std::vector<ScreenFrames::Frame> frames;
    while (nowMs() < mapped + rssAfter * 1000) {
        ScreenFrames::Frame frame;
        if (ScreenFrames::read(display, window, &frame))
            ScreenFrames::keepIfNew(&frames, std::move(frame));
        usleep(ScreenFrames::kPollMs * 1000);
    }
    const long rss = residentKib(child);
    const double content = ScreenFrames::settledFrom(frames, ScreenFrames::kContentShare);
    const double full = ScreenFrames::settledFrom(frames, ScreenFrames::kFullShare);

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
    std::printf("map_ms=%.1f content_ms=%.1f full_ms=%.1f rss_kib=%ld", mapped - started,
                content < 0 ? -1.0 : content - started, full < 0 ? -1.0 : full - started, rss);
    if (cpu >= 0)
        std::printf(" cpu_pct=%.1f", cpu);
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
