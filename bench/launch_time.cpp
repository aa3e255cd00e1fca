// Launch to window: starts the game, its standard input at its end so the
// prompt passes at once, and times from the start until the X server maps
// a window of it, N times; prints each time and the median, beside the
// same for a bare X client (this program with --bare: open the display,
// make a window, map it) started in turn with the game, as the reference
// from the same run. Target: 25 ms on level1.lev.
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
#include <string>
#include <vector>

// The bare client: a 320 x 200 window mapped, then a wait to be ended.
static int bare_client()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 320, 200, 0, 0, 0);
    XMapWindow(d, w);
    XFlush(d);
    pause();
    return 0;
}

// The path of this program, for its bare client.
static char Self[4096];

// Starts the game in its folder with the given arguments (or, with `bare`,
// this program's bare client); returns its pid.
static pid_t start_game(const char *dir, char **args, bool bare)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    if (chdir(dir) != 0) _exit(127);
    if (bare) {
        char *self_args[] = {Self, const_cast<char *>("--bare"), nullptr};
        execv(Self, self_args);
    }
    execv("./vkgame", args);
    _exit(127);
}

// Milliseconds until the next top-level window is mapped; -1 when the game
// ends first.
static double time_to_window(Display *d, const char *dir, char **args, bool bare)
{
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = start_game(dir, args, bare);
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

// The median of some times, and the best.
static void print_times(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    printf("%s: median %.1f ms of %zu, best %.1f ms\n", what, times[times.size() / 2], times.size(),
           times[0]);
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare") return bare_client();
    const ssize_t n = readlink("/proc/self/exe", Self, sizeof Self - 1);
    if (n <= 0) return 2;
    Self[n] = 0;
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
    std::vector<double> times, bare;
    for (int i = 0; i < runs; i++) {
        const double ms = time_to_window(d, argv[2], args.data(), false);
        printf("%.1f ms\n", ms);
        if (ms >= 0) times.push_back(ms);
        usleep(200000);
        const double ref = time_to_window(d, argv[2], args.data(), true);
        if (ref >= 0) bare.push_back(ref);
        usleep(200000);
    }
    if (times.empty() || bare.empty()) return 1;
    print_times("launch to window (at most 25 ms on level1.lev)", times);
    print_times("reference, a bare X client", bare);
    return 0;
}
