// Starts a program and reports how long it took from exec to its first mapped top-level window,
// and its resident memory a given time after that. Usage:
//   map_timer <seconds after the map> <program> [arguments...]
// Prints "map_ms=<ms> rss_kib=<KiB>" and ends the program. Needs DISPLAY.
#include <X11/Xlib.h>

#include <csignal>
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

namespace {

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

// Waits for the first top-level window mapped by anyone; false on timeout or a dead child.
bool waitForMap(Display *display, pid_t child, double deadlineMs)
{
    while (nowMs() < deadlineMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    return false;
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <seconds after map> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const double settleSeconds = std::atof(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double started = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own output would only mix with the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (!waitForMap(display, child, started + 60000)) {
        std::fprintf(stderr, "no window was mapped\n");
        stop(child);
        return 1;
    }
    const double mapped = nowMs() - started;
    usleep(static_cast<useconds_t>(settleSeconds * 1e6));
    const long rss = residentKib(child);
    stop(child);
    std::printf("map_ms=%.1f rss_kib=%ld\n", mapped, rss);
    XCloseDisplay(display);
    return 0;
}
