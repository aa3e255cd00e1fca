// The sound layer: MIDAS call names over libmikmod, a 70 Hz timer thread
// that paces the frames and feeds the mixer, and the layer's error codes.
#include "shell/midas.h"

#include <fcntl.h>
#include <mikmod.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "shell/regular_file.h"
#include "shell/wave_check.h"

namespace {

// Voices the music module may use; the effects get their own on top.
constexpr int kModuleVoices = 5;
constexpr int kMaxChannels = 64;

// How long the probe of the sound devices may take.
constexpr int kProbeMilliseconds = 3000;

// The largest WAV file the layer reads.
constexpr long kMaxWaveBytes = 64L << 20;

// Refresh of the 320x200 mode, which the frame timer follows when synced.
constexpr unsigned kDisplayRefreshMilliHz = 70000;

// The timer starts over from now when it falls this many periods behind.
constexpr int kMaxTimerLag = 5;

// The layer's own error codes, above libmikmod's.
enum LayerError {
    errNotInitialised = 1000,
    errBadChannels,
    errBadHandle,
    errNoEffectChannels,
    errBadTimerRate,
    errTimerThread,
    errNoVoice,
    errBadWave,
    errWaveTooLarge,
    errUnknown,
};

struct ForcedDriver {
    bool Active = false;
    std::string Alias;
    std::string Params;
};

struct EffectPlay {
    MIDASsamplePlayHandle Handle;
    MIDASsample Sample;
};

} // namespace

// Guards every libmikmod call and the session state up to the timer.
static std::mutex SoundLock;
static bool DriversRegistered = false;
static bool SoundInitialised = false;
static int LastError = 0;
static std::string FailedFile;   // the file whose load set LastError, if one did
static std::string FailedDetail; // what the WAV check found wrong with it
static std::string ErrorText;    // the last text MIDASgetErrorMessage made
static int OpenChannels = 0;
static int EffectChannels = 0;
static ForcedDriver Forced;
static std::set<MODULE *> LoadedModules;
static std::map<MIDASsample, SAMPLE *> LoadedSamples;
static MIDASsample LastSampleHandle = 0;
static MODULE *PlayingModule = nullptr;
static MIDASmodulePlayHandle ModuleHandle = 0;
static unsigned long LastPlayHandle = 0;
static std::map<int, EffectPlay> VoicePlays; // by libmikmod voice

// The timer thread and the callbacks it runs.
static std::thread TimerThread;
static std::atomic<unsigned> TimerGeneration{0}; // a thread runs while it holds the current one
static void (*TimerPreVR)() = nullptr;
static void (*TimerImmVR)() = nullptr;
static void (*TimerInVR)() = nullptr;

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

// Records an error of the layer's own as its last error, naming no file.
static void set_error(int code)
{
    LastError = code;
    FailedFile.clear();
}

// libmikmod's current error, or the layer's own "unknown" when it has none.
static int mikmod_error()
{
    return MikMod_errno != 0 ? MikMod_errno : errUnknown;
}

// Records libmikmod's current error as the layer's last error.
static void keep_mikmod_error()
{
    set_error(mikmod_error());
}

// Records the failed load of `fileName` as the last error.
static void file_failed(int code, const char *fileName, const char *detail = "")
{
    LastError = code;
    FailedFile = fileName;
    FailedDetail = detail;
}

// Reads a whole WAV file into *bytes; 0 with the error set when it cannot.
static int read_wave_file(const char *fileName, std::vector<unsigned char> *bytes)
{
    FILE *F = open_regular_file(fileName);
    if (!F) {
        file_failed(MMERR_OPENING_FILE, fileName);
        return 0;
    }
    int ok = fseek(F, 0, SEEK_END) == 0;
    long size = ok ? ftell(F) : -1;
    if (size > kMaxWaveBytes) {
        fclose(F);
        file_failed(errWaveTooLarge, fileName);
        return 0;
    }
    bytes->resize(size > 0 ? size : 0);
    ok = size >= 0 && fseek(F, 0, SEEK_SET) == 0 &&
         fread(bytes->data(), 1, bytes->size(), F) == bytes->size();
    fclose(F);
    if (!ok) file_failed(MMERR_OPENING_FILE, fileName);
    return ok;
}

// Opens the libmikmod driver md_device with the given parameters; 1 on success.
static int open_driver(int device, const char *params)
{
    md_device = device;
    QuietStderr quiet;
    return MikMod_Init(params) == 0;
}

// Finds the sound device to use in a child process: a device that fails
// can abort the whole process from inside the audio stack, or hang it.
// Returns the libmikmod device that opened there, 0 when none did, the
// child failed or it took longer than kProbeMilliseconds.
static int probe_device()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return 0;
    QuietStderr quiet;
    fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        // The child shares the parent's X connection and signal handlers:
        // it lets go of every descriptor but its end of the pipe, and a
        // crash ends it alone, running none of the parent's handlers.
        for (int sig : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGTERM, SIGINT, SIGQUIT})
            signal(sig, SIG_DFL);
        close_range(3, fds[1] - 1, 0);
        close_range(fds[1] + 1, ~0u, 0);
        md_device = 0;
        int device = MikMod_Init("") == 0 ? md_device : 0;
        _exit(write(fds[1], &device, sizeof device) == sizeof device ? 0 : 1);
    }
    close(fds[1]);
    int device = 0;
    pollfd ready = {fds[0], POLLIN, 0};
    if (child > 0 && poll(&ready, 1, kProbeMilliseconds) == 1 &&
        read(fds[0], &device, sizeof device) != sizeof device)
        device = 0;
    close(fds[0]);
    if (child < 0) return 0;
    kill(child, SIGKILL);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) continue;
    return device;
}

// Opens the forced driver, else the device that the probe found, else the
// silent driver with a line on stderr; sets LastError and returns 0 when
// none opens.
static int open_any_driver()
{
    if (Forced.Active) {
        int device = MikMod_DriverFromAlias(Forced.Alias.c_str());
        if (device == 0) {
            set_error(MMERR_INVALID_DEVICE);
            return 0;
        }
        if (open_driver(device, Forced.Params.c_str())) return 1;
        keep_mikmod_error();
        return 0;
    }
    const int silent = MikMod_DriverFromAlias("nosound");
    const int device = probe_device();
    if (device != 0 && device != silent && open_driver(device, "")) return 1;
    if (open_driver(silent, "")) {
        fprintf(stderr, "No sound device could be opened: the game runs without sound.\n");
        return 1;
    }
    keep_mikmod_error();
    return 0;
}

// Frees every module and sample the session still holds, before the driver closes.
static void free_session_sounds()
{
    Player_Stop();
    PlayingModule = nullptr;
    ModuleHandle = 0;
    for (MODULE *module : LoadedModules) Player_Free(module);
    LoadedModules.clear();
    for (auto &entry : LoadedSamples) Sample_Free(entry.second);
    LoadedSamples.clear();
    VoicePlays.clear();
}

// Calls the registered callbacks every period and feeds the mixer, on
// absolute deadlines so the rate does not drift.
static void run_timer(std::chrono::nanoseconds period, unsigned generation)
{
    auto deadline = std::chrono::steady_clock::now();
    while (TimerGeneration.load() == generation) {
        deadline += period;
        std::this_thread::sleep_until(deadline);
        if (TimerGeneration.load() != generation) break;
        if (TimerPreVR) TimerPreVR();
        if (TimerImmVR) TimerImmVR();
        if (TimerInVR) TimerInVR();
        {
            std::lock_guard<std::mutex> guard(SoundLock);
            // The silent driver outputs nothing, so its mixing is skipped.
            if (SoundInitialised && md_driver != &drv_nos) MikMod_Update();
        }
        auto now = std::chrono::steady_clock::now();
        if (now - deadline > kMaxTimerLag * period) deadline = now;
    }
}

// Stops and joins the timer thread, if one runs; from inside a callback it
// is told to stop and let go, since it cannot join itself.
static void stop_timer()
{
    if (!TimerThread.joinable()) return;
    TimerGeneration.fetch_add(1);
    if (TimerThread.get_id() == std::this_thread::get_id()) {
        TimerThread.detach();
        return;
    }
    TimerThread.join();
}

// Maps a volume of 0..64 to libmikmod's 0..256.
static unsigned voice_volume(unsigned volume)
{
    return (volume > 64 ? 64 : volume) * 4;
}

// Maps a pan of -64..64 to libmikmod's 0..255, 128 in the middle.
static unsigned voice_panning(int panning)
{
    int pan = PAN_CENTER + panning * 2;
    if (pan < PAN_LEFT) pan = PAN_LEFT;
    if (pan > PAN_RIGHT) pan = PAN_RIGHT;
    return pan;
}

// Resets the layer's error state for a new session.
int MIDASstartup()
{
    std::lock_guard<std::mutex> guard(SoundLock);
    set_error(0);
    return 1;
}

// Reports a sound card as present; the driver is chosen by MIDASinit.
int MIDASdetectSoundCard()
{
    return 1;
}

// Registers the drivers and loaders and opens a sound device, falling back
// to the silent driver.
int MIDASinit()
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (SoundInitialised) return 1;
    if (!DriversRegistered) {
        MikMod_RegisterAllDrivers();
        MikMod_RegisterAllLoaders();
        DriversRegistered = true;
    }
    md_mixfreq = 44100;
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
    if (!open_any_driver()) return 0;
    SoundInitialised = true;
    OpenChannels = 0;
    EffectChannels = 0;
    return 1;
}

// Sets how many voices the session may use in all, music and effects.
int MIDASopenChannels(int numChannels)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!SoundInitialised) {
        set_error(errNotInitialised);
        return 0;
    }
    if (numChannels < 1 || numChannels > kMaxChannels) {
        set_error(errBadChannels);
        return 0;
    }
    if (MikMod_SetNumVoices(numChannels, 0) != 0 || MikMod_EnableOutput() != 0) {
        keep_mikmod_error();
        return 0;
    }
    OpenChannels = numChannels;
    return 1;
}

// Loads a module to play on up to five voices, set to loop at its end.
MIDASmodule MIDASloadModule(const char *fileName)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!SoundInitialised) {
        set_error(errNotInitialised);
        return nullptr;
    }
    FILE *F = open_regular_file(fileName);
    if (!F) {
        file_failed(MMERR_OPENING_FILE, fileName);
        return nullptr;
    }
    MODULE *module = Player_LoadFP(F, kModuleVoices, 0);
    fclose(F);
    if (!module) {
        file_failed(mikmod_error(), fileName);
        return nullptr;
    }
    module->wrap = 1;
    module->loop = 1;
    LoadedModules.insert(module);
    return module;
}

// Starts the timer thread with the callbacks: at the display's refresh when
// synced, else at rate/1000 Hz.
int MIDASsetTimerCallbacks(unsigned rate, int displaySync, void (*preVR)(), void (*immVR)(),
                           void (*inVR)())
{
    unsigned milliHz = displaySync ? kDisplayRefreshMilliHz : rate;
    if (milliHz == 0) {
        std::lock_guard<std::mutex> guard(SoundLock);
        set_error(errBadTimerRate);
        return 0;
    }
    stop_timer();
    // A run that ends without MIDASclose (the editor never closes the sound)
    // must still stop the thread before its std::thread object is destroyed.
    static bool exit_stop_registered = false;
    if (!exit_stop_registered) exit_stop_registered = std::atexit(stop_timer) == 0;
    TimerPreVR = preVR;
    TimerImmVR = immVR;
    TimerInVR = inVR;
    auto period = std::chrono::nanoseconds(1000000000000LL / milliHz);
    try {
        TimerThread = std::thread(run_timer, period, TimerGeneration.load());
    } catch (const std::system_error &) {
        std::lock_guard<std::mutex> guard(SoundLock);
        set_error(errTimerThread);
        return 0;
    }
    return 1;
}

// Gives effects their own voices, taken in turn by MIDASplaySample.
int MIDASallocAutoEffectChannels(unsigned numChannels)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!SoundInitialised) {
        set_error(errNotInitialised);
        return 0;
    }
    if (numChannels < 1 || numChannels > (unsigned)OpenChannels) {
        set_error(errBadChannels);
        return 0;
    }
    if (MikMod_SetNumVoices(-1, numChannels) != 0 || MikMod_EnableOutput() != 0) {
        keep_mikmod_error();
        return 0;
    }
    EffectChannels = numChannels;
    VoicePlays.clear();
    return 1;
}

// Loads a WAV file as an effect sample; returns its handle, 0 on failure.
MIDASsample MIDASloadWaveSample(const char *fileName, int loopSample)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!SoundInitialised) {
        set_error(errNotInitialised);
        return 0;
    }
    std::vector<unsigned char> bytes;
    if (!read_wave_file(fileName, &bytes)) return 0;
    if (const char *why = wave_problem(bytes.data(), bytes.size())) {
        file_failed(errBadWave, fileName, why);
        return 0;
    }
    SAMPLE *sample = Sample_LoadMem((const char *)bytes.data(), bytes.size());
    if (!sample) {
        file_failed(mikmod_error(), fileName);
        return 0;
    }
    if (loopSample) {
        sample->flags |= SF_LOOP;
        sample->loopstart = 0;
        sample->loopend = sample->length;
    } else {
        sample->flags &= ~SF_LOOP;
    }
    LoadedSamples[++LastSampleHandle] = sample;
    return LastSampleHandle;
}

// Starts a loaded module from its beginning; returns the play handle.
MIDASmodulePlayHandle MIDASplayModule(MIDASmodule module, int loopSong)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    MODULE *mod = static_cast<MODULE *>(module);
    if (!SoundInitialised || !LoadedModules.count(mod)) {
        set_error(SoundInitialised ? errBadHandle : errNotInitialised);
        return 0;
    }
    mod->wrap = loopSong ? 1 : 0;
    Player_Start(mod);
    Player_SetPosition(0);
    if (!Player_Active()) {
        keep_mikmod_error();
        return 0;
    }
    PlayingModule = mod;
    ModuleHandle = ++LastPlayHandle;
    return ModuleHandle;
}

// Starts an effect on the next effect voice in turn, cutting off what
// played there, at the given rate, volume (0..64) and pan (-64..64).
MIDASsamplePlayHandle MIDASplaySample(MIDASsample sample, unsigned channel, int priority,
                                      unsigned rate, unsigned volume, int panning)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    auto found = LoadedSamples.find(sample);
    if (!SoundInitialised || found == LoadedSamples.end() || channel != MIDAS_CHANNEL_AUTO) {
        set_error(SoundInitialised ? errBadHandle : errNotInitialised);
        return 0;
    }
    if (EffectChannels == 0) {
        set_error(errNoEffectChannels);
        return 0;
    }
    SBYTE voice = Sample_Play(found->second, 0, 0);
    if (voice < 0) {
        set_error(errNoVoice);
        return 0;
    }
    if (rate != 0) Voice_SetFrequency(voice, rate);
    Voice_SetVolume(voice, voice_volume(volume));
    Voice_SetPanning(voice, voice_panning(panning));
    MIDASsamplePlayHandle handle = ++LastPlayHandle;
    VoicePlays[voice] = EffectPlay{handle, sample};
    return handle;
}

// 1 when the play handle is the running module's; else the error is set.
// Called with SoundLock held.
static int module_playing(MIDASmodulePlayHandle playHandle)
{
    if (SoundInitialised && playHandle != 0 && playHandle == ModuleHandle) return 1;
    set_error(SoundInitialised ? errBadHandle : errNotInitialised);
    return 0;
}

// Stops the module that the play handle started.
int MIDASstopModule(MIDASmodulePlayHandle playHandle)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!module_playing(playHandle)) return 0;
    Player_Stop();
    PlayingModule = nullptr;
    ModuleHandle = 0;
    return 1;
}

// Stops the voices playing an effect sample and frees it; one already
// freed by MIDASclose is let be.
int MIDASfreeSample(MIDASsample sample)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    auto found = LoadedSamples.find(sample);
    if (found == LoadedSamples.end()) {
        if (sample != 0 && sample <= LastSampleHandle) return 1;
        set_error(errBadHandle);
        return 0;
    }
    for (auto it = VoicePlays.begin(); it != VoicePlays.end();) {
        if (it->second.Sample != sample) {
            ++it;
            continue;
        }
        Voice_Stop(it->first);
        it = VoicePlays.erase(it);
    }
    Sample_Free(found->second);
    LoadedSamples.erase(found);
    return 1;
}

// Frees a loaded module, stopping it first if it plays.
int MIDASfreeModule(MIDASmodule module)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    MODULE *mod = static_cast<MODULE *>(module);
    if (!LoadedModules.count(mod)) {
        set_error(errBadHandle);
        return 0;
    }
    if (PlayingModule == mod) {
        Player_Stop();
        PlayingModule = nullptr;
        ModuleHandle = 0;
    }
    Player_Free(mod);
    LoadedModules.erase(mod);
    return 1;
}

// Stops the timer thread, frees what the session holds and closes the driver.
int MIDASclose()
{
    stop_timer();
    TimerPreVR = nullptr;
    TimerImmVR = nullptr;
    TimerInVR = nullptr;
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!SoundInitialised) return 1;
    free_session_sounds();
    MikMod_Exit();
    SoundInitialised = false;
    OpenChannels = 0;
    EffectChannels = 0;
    return 1;
}

// Returns the code of the layer's last error.
int MIDASgetLastError()
{
    std::lock_guard<std::mutex> guard(SoundLock);
    return LastError;
}

// The text of an error code, libmikmod's own or the layer's.
static std::string error_text(int errorCode)
{
    switch (errorCode) {
    case 0: return "No error";
    case errNotInitialised: return "Sound system not initialised";
    case errBadChannels: return "Invalid number of channels";
    case errBadHandle: return "Invalid sound handle or channel";
    case errNoEffectChannels: return "No effect channels allocated";
    case errBadTimerRate: return "Invalid timer rate";
    case errTimerThread: return "Could not start the timer thread";
    case errNoVoice: return "No free effect channel";
    case errBadWave: return "Not a sound the game can play: " + FailedDetail;
    case errWaveTooLarge: return "The sound file is too large";
    case errUnknown: return "Unknown sound error";
    default: break;
    }
    const char *text = MikMod_strerror(errorCode);
    return text && *text ? text : "Unknown sound error";
}

// Returns the text of an error code; the last error's names the file whose
// load failed, if one did.
const char *MIDASgetErrorMessage(int errorCode)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    ErrorText = error_text(errorCode);
    if (errorCode == LastError && !FailedFile.empty()) ErrorText = FailedFile + ": " + ErrorText;
    return ErrorText.c_str();
}

// Chooses the driver and its parameters for the next MIDASinit; null
// restores the normal probing.
void MIDASforceDriver(const char *driverAlias, const char *params)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    Forced.Active = driverAlias != nullptr;
    Forced.Alias = driverAlias ? driverAlias : "";
    Forced.Params = params ? params : "";
}

// Returns the libmikmod voice an effect's play handle plays on, -1 once it
// has been cut off by a later effect.
int MIDASeffectVoice(MIDASsamplePlayHandle playHandle)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    for (auto &entry : VoicePlays)
        if (entry.second.Handle == playHandle) return entry.first;
    return -1;
}

// Holds the playing module where it stands. While it is held libmikmod
// mixes nothing at all, so the effects wait with it.
int MIDASpauseModule(MIDASmodulePlayHandle playHandle)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!module_playing(playHandle)) return 0;
    if (!Player_Paused()) Player_TogglePause();
    return 1;
}

// Lets the held module, and the mixing, go on from where they stood.
int MIDASresumeModule(MIDASmodulePlayHandle playHandle)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    if (!module_playing(playHandle)) return 0;
    if (Player_Paused()) Player_TogglePause();
    return 1;
}
