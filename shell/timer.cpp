// The frame timer: a grid of absolute deadlines, slept to with
// clock_nanosleep on the waiting thread.
#include "shell/timer.h"

#include <time.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// The timer takes a late wait as a rest, not a slow frame, past this many periods.
constexpr int64_t kMaxTimerLag = 5;

// The callbacks of one start of the timer.
struct Callbacks {
    void (*PreVR)() = nullptr;
    void (*ImmVR)() = nullptr;
    void (*InVR)() = nullptr;
};

// The timer as one wait sees it.
struct TimerState {
    bool Running = false;
    int64_t Period = 0;   // nanoseconds
    int64_t Deadline = 0; // of the next tick, on CLOCK_MONOTONIC
    Callbacks Calls;
};

} // namespace

static std::mutex TimerLock;
static TimerState Timer;
static std::atomic<unsigned long> Wakeups{0};

static int64_t now_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Sleeps until the monotonic clock reads `deadline`, signals or not.
static void sleep_until(int64_t deadline)
{
    const timespec until = {static_cast<time_t>(deadline / 1000000000LL),
                            static_cast<long>(deadline % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) continue;
    Wakeups.fetch_add(1);
}

int timer_start(unsigned milliHz, void (*preVR)(), void (*immVR)(), void (*inVR)())
{
    std::lock_guard<std::mutex> guard(TimerLock);
    Timer = TimerState();
    if (milliHz == 0) return 0;
    Timer.Period = 1000000000000LL / milliHz;
    Timer.Deadline = now_ns() + Timer.Period;
    Timer.Calls = Callbacks{preVR, immVR, inVR};
    Timer.Running = true;
    return 1;
}

void timer_stop()
{
    std::lock_guard<std::mutex> guard(TimerLock);
    Timer.Running = false;
}

// Takes the deadline of the next tick for a wait that begins at `now`,
// moving the grid past it; false when no timer runs.
static bool take_deadline(int64_t now, int64_t *deadline, Callbacks *calls)
{
    std::lock_guard<std::mutex> guard(TimerLock);
    if (!Timer.Running) return false;
    const int64_t period = Timer.Period;
    int64_t next = Timer.Deadline;
    if (now >= next) {
        const int64_t behind = (now - next) / period;
        // A late frame ticks at once; after a rest the tick waits for the grid.
        next += (behind < kMaxTimerLag ? behind : behind + 1) * period;
    }
    *deadline = next;
    Timer.Deadline = next + period;
    *calls = Timer.Calls;
    return true;
}

void timer_wait(const std::atomic<int> &flag)
{
    while (flag.load() == 0) {
        const int64_t now = now_ns();
        int64_t deadline;
        Callbacks calls;
        if (!take_deadline(now, &deadline, &calls)) {
            flag.wait(0);
            continue;
        }
        if (deadline > now) sleep_until(deadline);
        if (calls.PreVR) calls.PreVR();
        if (calls.ImmVR) calls.ImmVR();
        if (calls.InVR) calls.InVR();
    }
}

unsigned long timer_wakeups()
{
    return Wakeups.load();
}
