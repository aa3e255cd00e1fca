// Reference for the sound's cost: libmikmod alone plays a module with the
// game's settings (44100 Hz, 16-bit stereo, interpolated, the module on 5
// voices, looped) through its own PulseAudio driver, the calling thread
// blocking in each write as a player does, for SECONDS; prints the process's
// processor time per second of music and its wake-ups (voluntary switches
// of all its threads) a second.
//
//   bench/ref/mikmod_play MODULE SECONDS   (PULSE_SERVER names the server)
#include <mikmod.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

static double cpu_seconds(long *wakeups)
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    *wakeups = usage.ru_nvcsw;
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mikmod_play MODULE SECONDS\n");
        return 2;
    }
    const double seconds = atof(argv[2]);
    MikMod_RegisterDriver(&drv_pulseaudio);
    MikMod_RegisterAllLoaders();
    md_mixfreq = 44100;
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
    if (MikMod_Init("") != 0) {
        fprintf(stderr, "libmikmod does not start: %s\n", MikMod_strerror(MikMod_errno));
        return 1;
    }
    MODULE *module = Player_Load(argv[1], 5, 0);
    if (!module) {
        fprintf(stderr, "%s: %s\n", argv[1], MikMod_strerror(MikMod_errno));
        return 1;
    }
    module->wrap = 1;
    module->loop = 1;
    Player_Start(module);
    // A second of music first, as the game has played some before it is watched.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) MikMod_Update();
    long wakeups = 0, wakeupsAfter = 0;
    const double cpu = cpu_seconds(&wakeups);
    const auto from = std::chrono::steady_clock::now();
    double spent = 0;
    while (spent < seconds) {
        MikMod_Update();
        spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }
    const double cpuAfter = cpu_seconds(&wakeupsAfter);
    printf("%.6f %.1f\n", (cpuAfter - cpu) / spent, (wakeupsAfter - wakeups) / spent);
    Player_Stop();
    Player_Free(module);
    MikMod_Exit();
    return 0;
}
