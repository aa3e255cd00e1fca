// The frame timer measured as the game uses it: the pacing of a frame loop
// that waits for each refresh (the intervals between the ends of its waits
// over a span of seconds), and how often the game's thread wakes and what
// the process's other threads (SDL's audio thread, mixing) cost in each
// state the game can be in. The figures come from the kernel's
// /proc/self/task/*/schedstat: run time in nanoseconds and the number of
// times the thread was run.
//
//   cd build/game && ../bench/timer_bench [SECONDS]   (default 20 for the pacing)
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "level/globals.h"
#include "shell/exits.h"
#include "shell/midas.h"

namespace {

using Clock = std::chrono::steady_clock;

// The refresh the timer follows, in milliseconds.
const double RefreshMs = 1000.0 / 70.0;
// A play frame's updates and drawing take about this long.
const auto FrameWork = std::chrono::microseconds(60);
// How long each wake-up state is watched.
const int StateSeconds = 5;

// What the kernel says of one thread: run time and times run.
struct ThreadStat {
    double CpuNs = 0;
    double Runs = 0;
};

// The threads of this process other than the main one.
std::vector<std::string> other_threads()
{
    std::vector<std::string> found;
    DIR *dir = opendir("/proc/self/task");
    while (dirent *entry = dir ? readdir(dir) : nullptr) {
        const std::string name = entry->d_name;
        if (name[0] != '.' && name != std::to_string(getpid())) found.push_back(name);
    }
    if (dir) closedir(dir);
    return found;
}

ThreadStat read_stat(const std::string &tid)
{
    ThreadStat stat;
    const std::string path = "/proc/self/task/" + tid + "/schedstat";
    if (FILE *f = fopen(path.c_str(), "r")) {
        double wait = 0;
        if (fscanf(f, "%lf %lf %lf", &stat.CpuNs, &wait, &stat.Runs) != 3) stat = {};
        fclose(f);
    }
    return stat;
}

// Spins for the time a frame's work takes.
void do_frame_work()
{
    const auto until = Clock::now() + FrameWork;
    while (Clock::now() < until) continue;
}

// Runs the game's frame loop for `seconds` and prints the pacing.
void measure_pacing(int seconds)
{
    std::vector<double> intervals;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    auto last = Clock::time_point();
    while (Clock::now() < end) {
        do_frame_work();
        wait_refresh();
        const auto now = Clock::now();
        Refr = 0;
        if (last != Clock::time_point())
            intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    if (intervals.empty()) return;
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0, squares = 0;
    int within = 0;
    for (double v : intervals) {
        sum += v;
        within += std::fabs(v - RefreshMs) <= 1.0;
    }
    const double mean = sum / intervals.size();
    for (double v : intervals) squares += (v - mean) * (v - mean);
    printf("pacing over %d s, %zu frames (reference: a 70 Hz refresh, %.3f ms)\n", seconds,
           intervals.size(), RefreshMs);
    printf("  median %.3f ms, mean %.3f ms, sd %.3f ms, min %.3f ms, max %.3f ms\n",
           sorted[sorted.size() / 2], mean, std::sqrt(squares / intervals.size()), sorted.front(),
           sorted.back());
    printf("  within 1 ms of the refresh: %.2f %%\n", 100.0 * within / intervals.size());
}

// The main thread's figures, and those of all the others added up.
std::pair<ThreadStat, ThreadStat> read_stats()
{
    ThreadStat others;
    for (const std::string &tid : other_threads()) {
        const ThreadStat one = read_stat(tid);
        others.CpuNs += one.CpuNs;
        others.Runs += one.Runs;
    }
    return {read_stat(std::to_string(getpid())), others};
}

// Watches the process for a few seconds while `during` runs on the main
// thread (or the main thread sleeps, for null); prints the main thread's
// wake-ups a second beside the reference, and the other threads' share of
// a core.
void measure_state(const char *name, double reference, void (*during)())
{
    if (during) {
        for (int i = 0; i < 10; i++) during();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto before = read_stats();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(StateSeconds);
    if (during) {
        while (Clock::now() < end) during();
    } else {
        std::this_thread::sleep_until(end);
    }
    const double secs = std::chrono::duration<double>(Clock::now() - start).count();
    const auto after = read_stats();
    printf("  %-36s main %6.1f wake-ups/s (reference %5.1f), others %6.3f %% of a core\n", name,
           (after.first.Runs - before.first.Runs) / secs, reference,
           100.0 * (after.second.CpuNs - before.second.CpuNs) / (secs * 1e9));
}

// One frame of a game that waits for each refresh.
void play_frame()
{
    do_frame_work();
    wait_refresh();
    Refr = 0;
}

// Starts the sound layer in the game's order on the given driver.
MIDASmodule start_sound(const char *driver, const char *params)
{
    MIDASforceDriver(driver, params);
    MIDASstartup();
    if (!MIDASinit() || !MIDASopenChannels(9)) return nullptr;
    MIDASmodule module = MIDASloadModule("testmod.mod");
    MIDASsetTimerCallbacks(120000, 1, WaitRefr, nullptr, nullptr);
    if (!module || !MIDASallocAutoEffectChannels(4)) return nullptr;
    return module;
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? atoi(argv[1]) : 20;
    MIDASmodule module = start_sound("nosound", "");
    if (!module) {
        fprintf(stderr, "the sound layer does not start: run from the game folder\n");
        return 1;
    }
    measure_pacing(seconds);

    printf("on the silent device (no mixing)\n");
    measure_state("nothing awaited (prompt, idle)", 0, nullptr);
    measure_state("a frame awaited each refresh (play)", 70, play_frame);
    MIDASmodulePlayHandle music = MIDASplayModule(module, 1);
    measure_state("music, nothing awaited", 0, nullptr);
    MIDASstopModule(music);
    MIDASfreeModule(module);
    MIDASclose();

    // SDL's dummy output: its thread asks for sound at the pace of a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    module = start_sound("sdlmix", "");
    if (!module) {
        fprintf(stderr, "SDL's output does not start: %s\n",
                MIDASgetErrorMessage(MIDASgetLastError()));
        return 1;
    }
    printf("on SDL's output (its thread mixes)\n");
    music = MIDASplayModule(module, 1);
    measure_state("music, nothing awaited", 0, nullptr);
    MIDASpauseModule(music);
    measure_state("music held, nothing awaited (pause)", 0, nullptr);
    measure_state("music held, frames awaited", 70, play_frame);
    MIDASresumeModule(music);
    measure_state("music and frames awaited (play)", 70, play_frame);
    MIDASstopModule(music);
    MIDASfreeModule(module);
    MIDASclose();
    return 0;
}
