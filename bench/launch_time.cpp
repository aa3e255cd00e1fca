// Launch to window: starts the game, its standard input at its end so the
// prompt passes at once, and times from the start until the X server maps
// a window of it, N times; prints each time and the median, beside the
// same for the references started in turn with the game in the same run: a
// bare X client (this program with --bare: open the display, make a window,
// map it) and the least SDL2 program that shows a window (ref_sdl_window,
// beside this program). Target: at most 1.1 times the SDL2 window's.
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

// What is started: the game, the bare client, the SDL2 window.
enum Launched { Game, Bare, SdlWindow };

// Starts the game in its folder with the given arguments (or a reference);
// returns its pid.
static pid_t start_game(const char *dir, char **args, Launched what)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    if (chdir(dir) != 0) _exit(127);
    if (what == Bare) {
        char *self_args[] = {Self, const_cast<char *>("--bare"), nullptr};
        execv(Self, self_args);
    }
    if (what == SdlWindow) {
        std::string ref = Self;
        ref = ref.substr(0, ref.rfind('/') + 1) + "ref_sdl_window";
        char *ref_args[] = {ref.data(), nullptr};
        execv(ref.c_str(), ref_args);
        _exit(127);
    }
    execv("./vkgame", args);
    _exit(127);
}

// Milliseconds until the next top-level window is mapped; -1 when the game
// ends first.
static double time_to_window(Display *d, const char *dir, char **args, Launched what)
{
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = start_game(dir, args, what);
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

// The median of some times.
static double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of some times, and the best.
static void print_times(const char *what, const std::vector<double> &times)
{
    printf("%s: median %.1f ms of %zu, best %.1f ms\n", what, median(times), times.size(),
           *std::min_element(times.begin(), times.end()));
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
    std::vector<double> times, bare, sdl;
    for (int i = 0; i < runs; i++) {
        const double ms = time_to_window(d, argv[2], args.data(), Game);
        printf("%.1f ms\n", ms);
        if (ms >= 0) times.push_back(ms);
        usleep(200000);
        const double ref = time_to_window(d, argv[2], args.data(), Bare);
        if (ref >= 0) bare.push_back(ref);
        usleep(200000);
        const double window = time_to_window(d, argv[2], args.data(), SdlWindow);
        if (window >= 0) sdl.push_back(window);
        usleep(200000);
    }
    if (times.empty() || bare.empty() || sdl.empty()) return 1;
    print_times("launch to window", times);
    print_times("reference, a bare X client", bare);
    print_times("reference, an SDL2 program's window", sdl);
    printf("the game beside the SDL2 window: %.2fx (target at most 1.10x)\n",
           median(times) / median(sdl));
    return 0;
}
