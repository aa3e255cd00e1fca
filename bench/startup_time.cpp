// Start-up to the window: the time from starting the program to its window
// being mapped, read as the X server's MapNotify on the root window, beside
// the same for a bare X client (this tool itself with --bare: open the
// display, make a window, map it) from the same run.
//
//   bench/startup_time GAME_DIR [RUNS]   (default 20 of each; needs DISPLAY)
//
// The game plays level1.lev with standard input at its end, which passes
// the prompt at once; it is ended with SIGTERM once its window is mapped.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The bare client: a 320 x 200 window mapped, then a wait to be ended.
int bare_client()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) return 2;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 320, 200, 0, 0, 0);
    XMapWindow(d, w);
    XFlush(d);
    pause();
    return 0;
}

// Starts argv in `dir` with its standard streams on /dev/null and returns
// the time until a window is mapped on the root, in ms; -1 if the program
// ends first or nothing is mapped within 10 s.
double time_to_window(Display *d, const std::string &dir, std::vector<const char *> argv)
{
    XSync(d, True);
    const double t0 = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        argv.push_back(nullptr);
        execv(argv[0], const_cast<char **>(argv.data()));
        _exit(127);
    }
    double ms = -1;
    while (now_ms() - t0 < 10000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && ms < 0) ms = now_ms() - t0;
        }
        if (ms >= 0 || waitpid(pid, nullptr, WNOHANG) == pid) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval tv{0, 1000};
        select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare") return bare_client();
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_time GAME_DIR [RUNS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 20;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 2;
    self[n] = 0;
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "startup_time: no X display\n");
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    const std::string game = dir + "/vkgame";
    std::vector<double> game_ms, bare_ms;
    for (int i = 0; i < runs; i++) {
        const double g = time_to_window(d, dir, {game.c_str(), "level1.lev"});
        const double b = time_to_window(d, dir, {self, "--bare"});
        if (g >= 0) game_ms.push_back(g);
        if (b >= 0) bare_ms.push_back(b);
    }
    std::printf("start-up to the window, level1.lev: median %.1f ms (best %.1f) of %zu runs "
                "(at most 25)\n",
                median(game_ms),
                game_ms.empty() ? -1 : *std::min_element(game_ms.begin(), game_ms.end()),
                game_ms.size());
    std::printf("reference, a bare X client: median %.1f ms (best %.1f)\n", median(bare_ms),
                bare_ms.empty() ? -1 : *std::min_element(bare_ms.begin(), bare_ms.end()));
    return game_ms.size() == static_cast<size_t>(runs) ? 0 : 1;
}
