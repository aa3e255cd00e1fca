// Preloaded into the game by frame_pacing.sh: notes the monotonic time of
// each XFlush the game's presentation makes (one a frame that changed
// something) and writes them, one a line in nanoseconds, into the file
// named by VK_PRESENT_TIMES when the game ends.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<long long> *Times = nullptr;

// Writes the times out at the end of the run.
void write_times()
{
    const char *path = getenv("VK_PRESENT_TIMES");
    FILE *f = path && Times ? fopen(path, "w") : nullptr;
    if (!f) return;
    for (long long t : *Times) fprintf(f, "%lld\n", t);
    fclose(f);
}

} // namespace

extern "C" int XFlush(Display *display)
{
    static auto real = reinterpret_cast<int (*)(Display *)>(dlsym(RTLD_NEXT, "XFlush"));
    if (!Times) {
        Times = new std::vector<long long>;
        Times->reserve(1 << 16);
        atexit(write_times);
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    Times->push_back(now.tv_sec * 1000000000LL + now.tv_nsec);
    return real(display);
}
