// The frame timer in the browser, where no thread can start: the ticks are
// the page's own timeouts, set on absolute deadlines at the fixed rate, and
// run on the main flow while the game sleeps in a wait (the build's
// asynchronous sleeps hand the page back its turn there). With nothing to
// do no timeout is set, so a game at its prompt, paused or idle costs
// nothing here.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "shell/timer.h"

namespace {

// The timer starts over from now when it falls this many periods behind.
constexpr int kMaxTimerLag = 5;
// Frame ticks still given after the last wait, as on the desktop.
constexpr int kLingerTicks = 3;

struct Callbacks {
    void (*PreVR)() = nullptr;
    void (*ImmVR)() = nullptr;
    void (*InVR)() = nullptr;
};

} // namespace

static int Running = 0;
static Callbacks Calls;
static double Period = 0;   // milliseconds
static double Deadline = 0; // of the next tick, on the page's clock
static long Pending = 0;    // the page's timeout for the next tick, 0 for none
static unsigned long Wakeups = 0;

static void (*TickHook)() = nullptr;
static int (*Mixer)() = nullptr;

static int Waiters = 0;
static unsigned WaitsDone = 0, SeenWaits = 0;
static int FramesWanted = 0;
static unsigned MixRequests = 0, SeenMixRequests = 0;
static int Linger = 0;
// A sound may have started before the timer: the first tick asks the mixer.
static int MixActive = 1;

static bool frames_asked()
{
    return Waiters > 0 || FramesWanted || WaitsDone != SeenWaits;
}

static bool mixing_asked()
{
    return MixActive || MixRequests != SeenMixRequests;
}

static bool demand()
{
    return frames_asked() || Linger > 0 || mixing_asked();
}

static void schedule();

// One tick: the callbacks and the hook while frames are wanted, then the
// mixer while there is sound; the next one is set while anything is wanted.
static void tick(void *)
{
    Pending = 0;
    if (!Running) return;
    Wakeups++;
    if (frames_asked()) {
        Linger = kLingerTicks;
        SeenWaits = WaitsDone;
    }
    if (Linger > 0) {
        Linger--;
        if (Calls.PreVR) Calls.PreVR();
        if (Calls.ImmVR) Calls.ImmVR();
        if (Calls.InVR) Calls.InVR();
        if (TickHook) TickHook();
    }
    if (mixing_asked()) {
        const unsigned requests = MixRequests;
        MixActive = Mixer && Mixer();
        SeenMixRequests = requests;
    }
    const double now = emscripten_get_now();
    Deadline += Period;
    if (now - Deadline > kMaxTimerLag * Period) Deadline = now + Period;
    if (demand()) schedule();
}

// Sets the timeout for the next tick, after a sleep on the same grid of
// deadlines as before it.
static void schedule()
{
    if (!Running || Pending) return;
    const double now = emscripten_get_now();
    if (now > Deadline)
        Deadline += static_cast<long long>((now - Deadline) / Period) * Period + Period;
    Pending = emscripten_set_timeout(tick, Deadline - now, nullptr);
}

int timer_start(unsigned milliHz, void (*preVR)(), void (*immVR)(), void (*inVR)())
{
    timer_stop();
    if (milliHz == 0) return 0;
    Calls = Callbacks{preVR, immVR, inVR};
    Period = 1000000.0 / milliHz;
    Deadline = emscripten_get_now();
    Running = 1;
    Linger = 0;
    SeenWaits = WaitsDone;
    MixActive = 1;
    SeenMixRequests = MixRequests;
    schedule();
    return 1;
}

void timer_stop()
{
    if (Pending) emscripten_clear_timeout(Pending);
    Pending = 0;
    Running = 0;
}

void timer_wait(const std::atomic<int> &flag)
{
    if (flag.load() == 0) {
        Waiters++;
        schedule();
        // Sleeps until the tick's timeout has run (it was set first, for the
        // same moment or earlier); then the flag is looked at again.
        while (flag.load() == 0) {
            const double left = Running && Pending ? Deadline - emscripten_get_now() : 1;
            emscripten_sleep(left > 0 ? static_cast<unsigned>(left) + 1 : 0);
        }
        Waiters--;
    }
    WaitsDone++;
}

void timer_want_frames(int wanted)
{
    FramesWanted = wanted ? 1 : 0;
    if (wanted) schedule();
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
    MixRequests++;
    schedule();
}

unsigned long timer_wakeups()
{
    return Wakeups;
}
