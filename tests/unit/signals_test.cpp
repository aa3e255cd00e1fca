// The stop signals: taken by the signal thread, not by a handler, and told
// to the hook on that thread; a hang-up that nohup ignored stays ignored; a
// write past the file-size limit raises none; the end comes by the signal
// taken, SIGQUIT's with no core. Each case
// runs in a child process of its own, since the signals and their thread
// are the whole process's.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "shell/signals.h"

namespace {

std::atomic<int> HookSignal{0};
std::atomic<int> HookOnMainThread{1};
pthread_t MainThread;

void note_stop(int sig)
{
    HookOnMainThread = pthread_equal(pthread_self(), MainThread) != 0;
    HookSignal = sig;
}

// Waits until the signal thread has taken a signal; exits 99 after 10 s.
void wait_for_stop()
{
    for (int i = 0; i < 10000 && !stop_signal(); i++) usleep(1000);
    if (!stop_signal()) _exit(99);
}

// Sends each signal, then exits with the signal taken, plus 100 when the
// hook did not see it on a thread of its own.
[[noreturn]] void send_and_report(std::initializer_list<int> sigs)
{
    MainThread = pthread_self();
    set_stop_hook(note_stop);
    catch_stop_signals();
    for (int sig : sigs) kill(getpid(), sig);
    wait_for_stop();
    for (int i = 0; i < 10000 && HookSignal == 0; i++) usleep(1000);
    _exit(stop_signal() + (HookSignal == stop_signal() && !HookOnMainThread ? 0 : 100));
}

// A hang-up at its default for the children while a test runs, though the
// tests were started under nohup: the ignored one is the children's own doing.
struct HangUpAtDefault {
    void (*was)(int) = signal(SIGHUP, SIG_DFL);
    ~HangUpAtDefault() { signal(SIGHUP, was); }
};

TEST(StopSignals, EachIsTakenByTheSignalThreadAndToldToTheHook)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HangUpAtDefault hangUp;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        EXPECT_EXIT(send_and_report({sig}), testing::ExitedWithCode(sig), "") << sig;
    // An ignored SIGINT is taken all the same; an ignored SIGHUP is nohup's.
    EXPECT_EXIT(
        {
            signal(SIGINT, SIG_IGN);
            send_and_report({SIGINT});
        },
        testing::ExitedWithCode(SIGINT), "");
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            send_and_report({SIGHUP, SIGTERM});
        },
        testing::ExitedWithCode(SIGTERM), "");
}

// Takes a SIGQUIT with core files allowed and ends by it.
[[noreturn]] void quit_with_cores_allowed()
{
    const struct rlimit any = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_CORE, &any);
    catch_stop_signals();
    kill(getpid(), SIGQUIT);
    wait_for_stop();
    end_by_stop_signal();
}

bool quit_without_core(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT && !WCOREDUMP(status);
}

TEST(StopSignals, TheEndComesByTheSignalTakenAndAFileTooLargeIsNoSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HangUpAtDefault hangUp;
    EXPECT_EXIT(
        {
            catch_stop_signals();
            raise(SIGXFSZ);
            kill(getpid(), SIGHUP);
            wait_for_stop();
            end_by_stop_signal();
        },
        testing::KilledBySignal(SIGHUP), "");
    // Ctrl+\ ends by SIGQUIT too, with no core dumped.
    EXPECT_EXIT(quit_with_cores_allowed(), quit_without_core, "");
}

} // namespace
