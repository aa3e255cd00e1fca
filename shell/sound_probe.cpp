// The sound device probe: a forked child opens SDL's audio output and
// reports through a pipe the name of the audio driver that opened it.
#include "shell/sound_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <mikmod.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <initializer_list>

// How long the probe of the sound devices may take.
static const int ProbeMilliseconds = 3000;

namespace {

// Points fd 2 at /dev/null for its lifetime, so that sound device probing
// does not write its diagnostics to the console.
class QuietStderr {
public:
    QuietStderr()
    {
        fflush(stderr);
        Saved = dup(2);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 2);
            close(devNull);
        }
    }
    ~QuietStderr()
    {
        fflush(stderr);
        if (Saved >= 0) {
            dup2(Saved, 2);
            close(Saved);
        }
    }
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

private:
    int Saved;
};

} // namespace

int open_sound_device(int device, const char *params)
{
    md_device = device;
    QuietStderr quiet;
    return MikMod_Init(params) == 0;
}

// The child's answer: the audio driver's name, empty when none opened.
struct ProbeReply {
    char Driver[32];
};

// 1 when SDL's audio output opens here (the child's test).
static int output_opens()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void *, Uint8 *stream, int len) { SDL_memset(stream, 0, len); };
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) return 0;
    SDL_CloseAudioDevice(device);
    return 1;
}

// Writes the child's answer to the pipe: the driver that opened the
// output, if one did; the child's exit status.
static int write_answer(int fd, int opens)
{
    ProbeReply reply = {};
    const char *driver = opens ? SDL_GetCurrentAudioDriver() : nullptr;
    if (driver) snprintf(reply.Driver, sizeof reply.Driver, "%s", driver);
    return write(fd, &reply, sizeof reply) == sizeof reply ? 0 : 1;
}

// The running probe: its child, the read end of its pipe, and when it
// began; no child before and after.
static pid_t ProbeChild = -1;
static int ProbeAnswer = -1;
static std::chrono::steady_clock::time_point ProbeStart;

void start_sound_probe()
{
    if (ProbeChild > 0) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    QuietStderr quiet;
    fflush(stdout);
    ProbeStart = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // The child shares the parent's descriptors (its X connection, once
        // there is one) and signal handlers: it lets go of every descriptor
        // but its end of the pipe, and a crash ends it alone, running none
        // of the parent's handlers.
        for (int sig : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGTERM, SIGINT, SIGQUIT})
            signal(sig, SIG_DFL);
        close_range(3, fds[1] - 1, 0);
        close_range(fds[1] + 1, ~0u, 0);
        _exit(write_answer(fds[1], output_opens()));
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return;
    }
    ProbeChild = child;
    ProbeAnswer = fds[0];
}

// Ends the probe's child and closes its pipe.
static void end_probe()
{
    if (ProbeChild <= 0) return;
    close(ProbeAnswer);
    kill(ProbeChild, SIGKILL);
    int status;
    while (waitpid(ProbeChild, &status, 0) < 0 && errno == EINTR) continue;
    ProbeChild = -1;
    ProbeAnswer = -1;
}

std::string probe_sound_device()
{
    start_sound_probe();
    if (ProbeChild <= 0) return "";
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - ProbeStart)
                           .count();
    const int left = spent < ProbeMilliseconds ? ProbeMilliseconds - static_cast<int>(spent) : 0;
    ProbeReply reply = {};
    pollfd ready = {ProbeAnswer, POLLIN, 0};
    int polled;
    while ((polled = poll(&ready, 1, left)) < 0 && errno == EINTR) continue;
    if (polled != 1 || read(ProbeAnswer, &reply, sizeof reply) != sizeof reply) reply = {};
    reply.Driver[sizeof reply.Driver - 1] = 0;
    end_probe();
    return reply.Driver;
}

void stop_sound_probe()
{
    end_probe();
}
