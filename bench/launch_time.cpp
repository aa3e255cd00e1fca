// Launch to window: starts the game, its standard input at its end so the
// prompt passes at once, and times from the start until the X server maps
// a window of it, N times; prints each time and the median.
//
//   DISPLAY=:9 build/bench/launch_time N GAME_DIR [ARGUMENTS...]
//
// It watches the root window for the mapping of a new top-level window, so
// it needs a display where nothing else maps windows meanwhile (a private
// Xvfb; with a window manager the manager's frame is what is mapped).
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Starts the game in its folder with the given arguments; returns its pid.
static pid_t start_game(const char *dir, char **args)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    if (chdir(dir) != 0) _exit(127);
    execv("./vkgame", args);
    _exit(127);
}

// Milliseconds until the next top-level window is mapped; -1 when the game
// ends first.
static double time_to_window(Display *d, const char *dir, char **args)
{
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = start_game(dir, args);
    double ms = -1;
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && ms < 0)
                ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
        }
        if (ms >= 0 || waitpid(pid, nullptr, WNOHANG) == pid) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tick{0, 1000};
        select(fd + 1, &fds, nullptr, nullptr, &tick);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: launch_time N GAME_DIR [ARGUMENTS...]\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    Display *d = XOpenDisplay(nullptr);
    if (!d) return 2;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    std::vector<char *> args = {const_cast<char *>("vkgame")};
    for (int i = 3; i < argc; i++) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        const double ms = time_to_window(d, argv[2], args.data());
        printf("%.1f ms\n", ms);
        if (ms >= 0) times.push_back(ms);
        usleep(200000);
    }
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    printf("median %.1f ms of %zu, best %.1f ms\n", times[times.size() / 2], times.size(),
           times[0]);
    return 0;
}
