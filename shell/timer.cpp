// The frame timer's thread: ticks on absolute deadlines so the rate does
// not drift, and sleeps on a condition variable whenever no frame is wanted
// and nothing is to be mixed.
#include "shell/timer.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The timer starts over from now when it falls this many periods behind.
constexpr int kMaxTimerLag = 5;

// Frame ticks still given after the last wait, so that the frame code,
// which waits again a moment after each frame, finds the ticks in phase.
constexpr int kLingerTicks = 3;

// The callbacks one thread runs, fixed when it starts.
struct Callbacks {
    void (*PreVR)();
    void (*ImmVR)();
    void (*InVR)();
};

} // namespace

// Guards the thread object and the thread's decision to sleep.
static std::mutex TimerLock;
static std::condition_variable TimerWake;
static std::thread TimerThread;
static std::atomic<unsigned> TimerGeneration{0}; // a thread runs while it holds the current one
static std::atomic<bool> TimerSleeping{false};
static std::atomic<unsigned long> Wakeups{0};

static std::atomic<void (*)()> TickHook{nullptr};
static std::atomic<int (*)()> Mixer{nullptr};

// What asks for frames: the waiters in timer_wait, the waits done so far,
// and the frame code's own request.
static std::atomic<int> Waiters{0};
static std::atomic<unsigned> WaitsDone{0};
static std::atomic<int> FramesWanted{0};
// Counts timer_want_mixing calls.
static std::atomic<unsigned> MixRequests{0};

namespace {

// The thread's own view of the demand for its ticks.
class Demand {
public:
    // 1 when the next tick has anything to do.
    bool any() const { return frames_asked() || Linger > 0 || mixing_asked(); }

    // Runs one tick: the callbacks and the hook while frames are wanted,
    // then the mixer while there is sound.
    void tick(const Callbacks &calls)
    {
        if (frames_asked()) {
            Linger = kLingerTicks;
            SeenWaits = WaitsDone.load();
        }
        if (Linger > 0) {
            Linger--;
            if (calls.PreVR) calls.PreVR();
            if (calls.ImmVR) calls.ImmVR();
            if (calls.InVR) calls.InVR();
            if (void (*hook)() = TickHook.load()) hook();
        }
        if (mixing_asked()) {
            const unsigned requests = MixRequests.load();
            int (*mix)() = Mixer.load();
            MixActive = mix && mix();
            SeenMixRequests = requests;
        }
    }

private:
    bool frames_asked() const
    {
        return Waiters.load() > 0 || FramesWanted.load() || WaitsDone.load() != SeenWaits;
    }
    bool mixing_asked() const { return MixActive || MixRequests.load() != SeenMixRequests; }

    int Linger = 0;
    unsigned SeenWaits = WaitsDone.load();
    // A sound may have started before the thread: the first tick asks the mixer.
    bool MixActive = true;
    unsigned SeenMixRequests = MixRequests.load();
};

} // namespace

// Wakes the thread if it sleeps for want of work.
static void wake_timer()
{
    if (!TimerSleeping.load()) return;
    std::lock_guard<std::mutex> guard(TimerLock);
    TimerWake.notify_all();
}

// The thread: sleeps while nothing is wanted, then ticks every period on
// the same grid of deadlines as before the sleep.
static void run_timer(Clock::duration period, unsigned generation, Callbacks calls)
{
    pthread_setname_np(pthread_self(), "vk-timer");
    auto running = [generation] { return TimerGeneration.load() == generation; };
    Demand demand;
    auto deadline = Clock::now();
    std::unique_lock<std::mutex> lock(TimerLock);
    while (running()) {
        if (!demand.any()) {
            TimerSleeping = true;
            while (running() && !demand.any()) TimerWake.wait(lock);
            TimerSleeping = false;
            Wakeups.fetch_add(1);
            const auto now = Clock::now();
            if (now > deadline) deadline += (now - deadline) / period * period;
        }
        deadline += period;
        if (TimerWake.wait_until(lock, deadline, [&] { return !running(); })) break;
        Wakeups.fetch_add(1);
        lock.unlock();
        demand.tick(calls);
        lock.lock();
        const auto now = Clock::now();
        if (now - deadline > kMaxTimerLag * period) deadline = now;
    }
}

int timer_start(unsigned milliHz, void (*preVR)(), void (*immVR)(), void (*inVR)())
{
    timer_stop();
    if (milliHz == 0) return 0;
    // A run that ends without stopping the timer (the editor never closes
    // the sound) must still stop the thread before its object is destroyed.
    static bool exit_stop_registered = false;
    if (!exit_stop_registered) exit_stop_registered = std::atexit(timer_stop) == 0;
    const auto period = std::chrono::nanoseconds(1000000000000LL / milliHz);
    std::lock_guard<std::mutex> guard(TimerLock);
    try {
        TimerThread =
            std::thread(run_timer, period, TimerGeneration.load(), Callbacks{preVR, immVR, inVR});
    } catch (const std::system_error &) {
        return 0;
    }
    return 1;
}

void timer_stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(TimerLock);
        if (!TimerThread.joinable()) return;
        TimerGeneration.fetch_add(1);
        TimerWake.notify_all();
        thread = std::move(TimerThread);
    }
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void timer_wait(const std::atomic<int> &flag)
{
    if (flag.load() == 0) {
        Waiters.fetch_add(1);
        wake_timer();
        while (flag.load() == 0) flag.wait(0);
        Waiters.fetch_sub(1);
    }
    WaitsDone.fetch_add(1);
}

void timer_want_frames(int wanted)
{
    FramesWanted = wanted ? 1 : 0;
    if (wanted) wake_timer();
}

void timer_set_tick_hook(void (*hook)())
{
    TickHook = hook;
}

void timer_set_mixer(int (*mix)())
{
    Mixer = mix;
}

void timer_want_mixing()
{
    MixRequests.fetch_add(1);
    wake_timer();
}

unsigned long timer_wakeups()
{
    return Wakeups.load();
}
