// The stop signals, taken by a thread of their own instead of a handler: a
// handler could do nothing safely but set a flag, and the save that a stop
// leads to must run on the main flow.
#include "shell/signals.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

static const int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The stop signals the thread takes.
static sigset_t Caught;
// The first stop signal taken, 0 for none.
static std::atomic<int> Taken{0};
static std::atomic<void (*)(int)> StopHook{nullptr};

// The signal thread: takes each stop signal as it comes, keeps the first
// and tells the hook of every one.
static void *take_stop_signals(void *)
{
    for (;;) {
        int sig = 0;
        if (sigwait(&Caught, &sig) != 0) continue;
        int none = 0;
        Taken.compare_exchange_strong(none, sig);
        if (void (*hook)(int) = StopHook.load()) hook(sig);
    }
}

void catch_stop_signals()
{
    static bool started = false;
    if (started) return;
    started = true;
    sigemptyset(&Caught);
    for (int sig : StopSignals) {
        // A hang-up ignored from the start is nohup's: it stays ignored.
        // The others are taken even when ignored, as a script's background
        // job has SIGINT and SIGQUIT: the game has its own window to stop.
        struct sigaction now;
        if (sig == SIGHUP && sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
            continue;
        sigaddset(&Caught, sig);
    }
    pthread_sigmask(SIG_BLOCK, &Caught, nullptr);
    reclaim_stop_signals();
    signal(SIGXFSZ, SIG_IGN);
    // Without the thread the signals act at once, as they would unblocked.
    pthread_t thread;
    if (pthread_create(&thread, nullptr, take_stop_signals, nullptr) != 0)
        pthread_sigmask(SIG_UNBLOCK, &Caught, nullptr);
    else
        pthread_detach(thread);
}

void reclaim_stop_signals()
{
    for (int sig : StopSignals)
        if (sigismember(&Caught, sig) == 1) signal(sig, SIG_DFL);
}

int stop_signal()
{
    return Taken.load();
}

void set_stop_hook(void (*hook)(int sig))
{
    StopHook = hook;
}

void end_by_stop_signal()
{
    const int sig = Taken.load() ? Taken.load() : SIGTERM;
    fflush(stdout);
    fflush(stderr);
    // SIGQUIT's own action dumps core: this end is an orderly one, with
    // nothing to look into.
    if (sig == SIGQUIT) {
        const struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);
}
