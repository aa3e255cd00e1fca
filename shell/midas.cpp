// The sound layer: MIDAS call names over libmikmod, the session's state,
// the sound device (a sound server's stream written by an output thread of
// the layer's own, or SDL's audio output for every other driver, each fed
// by libmikmod's mixer on its thread), the effects read by SDL's WAV
// reader, and the layer's error codes.
#include "shell/midas.h"

#include <SDL.h>
#include <mikmod.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shell/background.h"
#include "shell/regular_file.h"
#include "shell/server_output.h"
#include "shell/sound_probe.h"
#include "shell/timer.h"

namespace {

// Voices the music module may use; the effects get their own on top.
constexpr int kModuleVoices = 5;
constexpr int kMaxChannels = 64;

// The largest WAV file the layer reads.
constexpr long kMaxWaveBytes = 64L << 20;

// Frames of sound SDL asks the mixer for at a time: 46 ms at 44100 Hz, half
// the wake-ups of SDL's audio thread at 1024, a latency still short for an effect.
constexpr int kDeviceFrames = 2048;

// Refresh of the 320x200 mode, which the frame timer follows when synced.
constexpr unsigned kDisplayRefreshMilliHz = 70000;

// The layer's own error codes, above libmikmod's.
enum LayerError {
    errNotInitialised = 1000,
    errBadChannels,
    errBadHandle,
    errNoEffectChannels,
    errBadTimerRate,
    errNoVoice,
    errBadWave,
    errWaveTooLarge,
    errEmptyWave,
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
    unsigned Volume; // as the game asked for it, 0..64
};

} // namespace

// Guards every libmikmod call and the session state up to the timer.
static std::mutex SoundLock;
static bool DriversRegistered = false;
static bool SoundInitialised = false;
static int LastError = 0;
static std::string FailedFile;   // the file whose load set LastError, if one did
static std::string FailedDetail; // SDL's reason for refusing it as a WAV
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
// The player's volumes of the music and of the effects, in percent.
static unsigned MusicPercent = 100;
static unsigned EffectsPercent = 100;
// The open SDL device, 0 while none is; whether the sound server's output
// is open instead (at most one of them is); frames libmikmod has mixed
// into the one that is.
static SDL_AudioDeviceID AudioDevice = 0;
static bool ServerOutput = false;
// Set once the server output has opened in this process: libpulse refuses
// to work in a child forked from a process that has used it, so a later
// session's probe could not reach the server, and that session opens the
// server output again without one.
static bool ServerReached = false;
static std::atomic<unsigned long> MixedFrames{0};
static std::atomic<unsigned long> FedFrames{0};
// libmikmod's output runs: a device opened later starts at once.
static bool OutputStarted = false;
// Set while MIDASinit opens the driver whose SDL device opens afterwards,
// beside the rest of the start-up.
static bool DeviceLater = false;
// Whether the device's opening runs beside the start-up, guarded by
// OpeningLock; OpeningEnded tells when it stops.
static std::mutex OpeningLock;
static std::condition_variable OpeningEnded;
static bool Opening = false;

namespace {

// Holds the layer's lock and, while an output is open, the output's lock
// (the SDL device's, or the server output's), always in this order. The
// output's thread holds the output's lock while it runs the mixer, and the
// libmikmod calls that hold libmikmod's own mutex (loading a module,
// setting up the voices, starting and stopping the output) reach for the
// output's lock in turn: with it taken first the mixer cannot run
// meanwhile, and the two threads never wait on each other. The mixer never
// takes the layer's lock; the libmikmod calls it makes take libmikmod's
// mutex, after the output's lock as everywhere. So the order is the layer's
// lock, the output's, libmikmod's mutex. Both outputs' locks are recursive,
// so the driver's own use of them under ours is fine, and the output is
// held (under its lock) before libmikmod's exit, which holds libmikmod's
// mutex, waits for the output's thread to end.
class SoundGuard {
public:
    SoundGuard() : Guard(SoundLock)
    {
        if (AudioDevice != 0) {
            SDL_LockAudioDevice(AudioDevice);
            LockedDevice = AudioDevice;
        } else if (ServerOutput) {
            server_output_lock();
            LockedServer = true;
        }
    }
    ~SoundGuard() { unlock_audio(); }
    SoundGuard(const SoundGuard &) = delete;
    SoundGuard &operator=(const SoundGuard &) = delete;

    // Lets the output's lock go early: closing the driver waits for the
    // output's thread, which must take that lock to see that it is to end.
    void unlock_audio()
    {
        if (LockedServer) server_output_unlock();
        LockedServer = false;
        if (LockedDevice == 0) return;
        SDL_UnlockAudioDevice(LockedDevice);
        LockedDevice = 0;
    }

private:
    std::lock_guard<std::mutex> Guard;
    SDL_AudioDeviceID LockedDevice = 0;
    bool LockedServer = false;
};

} // namespace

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

// Records the failed load of `fileName` as the last error, with what was
// wrong with it.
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

// 1 when a session is open; else "not initialised" becomes the last error.
static int session_open()
{
    if (SoundInitialised) return 1;
    set_error(errNotInitialised);
    return 0;
}

// Opens the forced driver, else the layer's own driver with its output
// (the server's or SDL's) still to open (*later set: the probe's answer and the opening come
// after the start-up, see open_device_beside); sets LastError and returns 0
// when none opens.
static int open_any_driver(bool *later)
{
    if (Forced.Active) {
        stop_sound_probe();
        int device = MikMod_DriverFromAlias(Forced.Alias.c_str());
        if (device == 0) {
            set_error(MMERR_INVALID_DEVICE);
            return 0;
        }
        if (open_sound_device(device, Forced.Params.c_str())) return 1;
        keep_mikmod_error();
        return 0;
    }
    DeviceLater = true;
    const int opened = open_sound_device(MikMod_DriverFromAlias("sdlmix"), "");
    DeviceLater = false;
    if (opened) {
        *later = true;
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

// 1 while the module plays and is not held, or an effect still sounds.
// While the module is held nothing sounds, effects included. Called with
// SoundLock or the output's lock held.
static bool sounding()
{
    if (PlayingModule && Player_Paused()) return false;
    if (PlayingModule && Player_Active()) return true;
    for (auto &entry : VoicePlays)
        if (!Voice_Stopped(entry.first)) return true;
    return false;
}

// 1 while the mixer has anything to mix: something sounds and the player
// has not muted both the music and the effects. Called with the output's
// lock held (the output's thread) or SoundLock.
static bool mixing_wanted()
{
    return (MusicPercent != 0 || EffectsPercent != 0) && sounding();
}

// The outputs' fill, on the output's thread with the output's lock held
// (SDL's audio callback, or the server output's fill): libmikmod's mixer
// fills the buffer while something is to be heard, and
// silence fills it otherwise, muted and held included, so nothing moves on.
static void feed_device(void *, Uint8 *stream, int len)
{
    FedFrames.fetch_add(len / 4);
    if (!mixing_wanted()) {
        memset(stream, 0, len);
        return;
    }
    VC_WriteBytes(reinterpret_cast<SBYTE *>(stream), len);
    MixedFrames.fetch_add(len / 4);
}

// Holds the output for good when the program ends without closing the
// sound (the editor does): the output's thread must not run the mixer
// while the layer's state is destroyed.
static void hold_output_at_exit()
{
    MIDASwaitForDevice();
    if (AudioDevice != 0) SDL_PauseAudioDevice(AudioDevice, 1);
    if (ServerOutput) server_output_abandon();
}

// Has hold_output_at_exit run at the program's end, which also waits for a
// device still opening (an exit on an error may come while it does).
static void hold_output_at_exit_once()
{
    static bool registered = false;
    if (!registered) registered = std::atexit(hold_output_at_exit) == 0;
}

// Opens SDL's audio output through the named audio driver (null: the one
// SDL chooses) at `rate`, 16-bit stereo (converted by SDL if the device
// takes another), held until the output starts; 0 when it does not open.
// Only SDL's audio is started and stopped here, none of its other parts,
// so this may run on another thread while the game's starts the display.
static SDL_AudioDeviceID open_output(const char *driver, int rate)
{
    if (SDL_AudioInit(driver) != 0) return 0;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = feed_device;
    SDL_AudioSpec have;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) SDL_AudioQuit();
    return device;
}

// Makes an opened SDL device the layer's, started if the output runs.
// Called with SoundLock held.
static void take_device(SDL_AudioDeviceID device)
{
    AudioDevice = device;
    if (OutputStarted) SDL_PauseAudioDevice(device, 0);
    hold_output_at_exit_once();
}

// Makes the opened server output the layer's, filling its buffers if the
// output runs. Called with SoundLock held.
static void take_server_output()
{
    ServerOutput = true;
    ServerReached = true;
    server_output_lock();
    server_output_run(OutputStarted);
    server_output_unlock();
    hold_output_at_exit_once();
}

// Whether SDL's audio driver that the probe found working plays through a
// sound server that speaks PulseAudio's protocol: its own, or PipeWire's
// where no driver was asked for (PipeWire's pulse server then takes the
// stream, if it runs).
static bool through_server(const std::string &driver)
{
    const char *asked = getenv("SDL_AUDIODRIVER");
    return driver == "pulseaudio" || (driver == "pipewire" && (!asked || !*asked));
}

// The device's opening beside the start-up: waits for the probe's answer,
// opens the server output where the driver that the probe found working
// plays through a sound server, else SDL's output through that driver,
// and gives it to the layer; where none opens the session goes on silent,
// which one line on stderr says. The game's thread meanwhile loads the
// module and the effects and plays into the mixer, which the output runs
// once it is there.
static void open_device_beside(int rate)
{
    // The server reached before is taken again only while no other driver
    // is asked for (SDL_AUDIODRIVER may name one from one session to the next).
    const char *asked = getenv("SDL_AUDIODRIVER");
    const bool server_asked = !asked || !*asked || strncmp(asked, "pulseaudio", 10) == 0 ||
                              strncmp(asked, "pipewire", 8) == 0;
    bool reached;
    {
        std::lock_guard<std::mutex> guard(SoundLock);
        reached = ServerReached && server_asked;
    }
    if (reached) stop_sound_probe();
    const std::string driver = reached ? "pulseaudio" : probe_sound_device();
    if (through_server(driver) && server_output_open(rate, feed_device)) {
        std::lock_guard<std::mutex> guard(SoundLock);
        take_server_output();
    } else if (const SDL_AudioDeviceID device =
                   driver.empty() ? 0 : open_output(driver.c_str(), rate)) {
        std::lock_guard<std::mutex> guard(SoundLock);
        take_device(device);
    } else {
        fprintf(stderr, "No sound device could be opened: the game runs without sound.\n");
    }
    std::lock_guard<std::mutex> guard(OpeningLock);
    Opening = false;
    OpeningEnded.notify_all();
}

// The device driver's start: libmikmod's software mixer, and SDL's audio
// output at the mixer's rate unless it opens later. 0 on success, as
// libmikmod's drivers answer.
static int device_init()
{
    if (VC_Init() != 0) return 1;
    if (DeviceLater) return 0;
    const SDL_AudioDeviceID device = open_output(nullptr, md_mixfreq);
    if (device == 0) {
        VC_Exit();
        MikMod_errno = MMERR_OPENING_AUDIO;
        return 1;
    }
    take_device(device);
    return 0;
}

// Closes the output (its thread ends; the output was stopped before, so
// the mixer no longer runs), then the mixer.
static void device_exit()
{
    if (ServerOutput) {
        ServerOutput = false;
        server_output_close();
    }
    if (AudioDevice != 0) {
        const SDL_AudioDeviceID device = AudioDevice;
        AudioDevice = 0;
        SDL_CloseAudioDevice(device);
        SDL_AudioQuit();
    }
    VC_Exit();
}

static int device_reset()
{
    VC_Exit();
    return VC_Init();
}

static int device_play_start()
{
    if (VC_PlayStart() != 0) return 1;
    OutputStarted = true;
    if (AudioDevice != 0) SDL_PauseAudioDevice(AudioDevice, 0);
    if (ServerOutput) server_output_run(true);
    return 0;
}

static void device_play_stop()
{
    if (AudioDevice != 0) SDL_PauseAudioDevice(AudioDevice, 1);
    if (ServerOutput) server_output_run(false);
    OutputStarted = false;
    VC_PlayStop();
}

static BOOL device_present()
{
    return 1;
}

static void device_command_line(const CHAR *) {}

// The mixing happens on the output's thread: an update has nothing to do.
static void device_update() {}

// libmikmod's driver for the layer's outputs, the server's or SDL's, its
// software mixer run from the output's thread.
static MDRIVER DeviceDriver = {
    nullptr,
    "Sound server or SDL audio output",
    "the game's mixer",
    0,
    255,
    "sdlmix",
    "",
    device_command_line,
    device_present,
    VC_SampleLoad,
    VC_SampleUnload,
    VC_SampleSpace,
    VC_SampleLength,
    device_init,
    device_exit,
    device_reset,
    VC_SetNumVoices,
    device_play_start,
    device_play_stop,
    device_update,
    nullptr,
    VC_VoiceSetVolume,
    VC_VoiceGetVolume,
    VC_VoiceSetFrequency,
    VC_VoiceGetFrequency,
    VC_VoiceSetPanning,
    VC_VoiceGetPanning,
    VC_VoicePlay,
    VC_VoiceStop,
    VC_VoiceStopped,
    VC_VoiceGetPosition,
    VC_VoiceRealVolume,
};

// Maps an effect's volume of 0..64 to libmikmod's 0..256, at the player's
// effects volume.
static unsigned voice_volume(unsigned volume)
{
    return (volume > 64 ? 64 : volume) * 4 * EffectsPercent / 100;
}

// Gives libmikmod the music's volume: its own 0..128 at the player's
// music volume. The module's voices take it at their next update.
static void apply_music_volume()
{
    md_musicvolume = 128 * MusicPercent / 100;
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

// Registers the drivers (the layer's outputs, the silent one and the WAV
// writer that the tests record with) and the loaders, and opens the
// driver; *later is set when the output is still to open. Returns 0 with
// LastError set when no driver opens.
static int open_session(bool *later)
{
    SoundGuard guard;
    if (SoundInitialised) return 1;
    if (!DriversRegistered) {
        MikMod_RegisterDriver(&DeviceDriver);
        MikMod_RegisterDriver(&drv_nos);
        MikMod_RegisterDriver(&drv_wav);
        MikMod_RegisterAllLoaders();
        DriversRegistered = true;
    }
    md_mixfreq = 44100;
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
    if (!open_any_driver(later)) return 0;
    apply_music_volume();
    SoundInitialised = true;
    OpenChannels = 0;
    EffectChannels = 0;
    return 1;
}

// Opens a session on the forced driver or on the layer's outputs. The
// output (the server's or SDL's) opens afterwards on a thread of its own
// (in the browser, before this returns), so nothing here waits for the
// audio stack.
int MIDASinit()
{
    bool later = false;
    if (!open_session(&later)) return 0;
    if (later) {
        // The audio drivers' notes through SDL's log (the disk driver's that
        // it writes a file) stay off the console, as the probe keeps the
        // audio stack's other diagnostics off it.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LogPriority(SDL_NUM_LOG_PRIORITIES));
        hold_output_at_exit_once();
        {
            std::lock_guard<std::mutex> guard(OpeningLock);
            Opening = true;
        }
        const int rate = md_mixfreq;
        run_in_background([rate] { open_device_beside(rate); });
    }
    return 1;
}

void MIDASwaitForDevice()
{
    std::unique_lock<std::mutex> guard(OpeningLock);
    OpeningEnded.wait(guard, [] { return !Opening; });
}

// Sets how many voices the session may use in all, music and effects.
int MIDASopenChannels(int numChannels)
{
    SoundGuard guard;
    if (!session_open()) return 0;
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
    SoundGuard guard;
    if (!session_open()) return nullptr;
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

// Starts the frame timer with the callbacks: at the display's refresh when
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
    timer_start(milliHz, preVR, immVR, inVR);
    return 1;
}

// Gives effects their own voices, taken in turn by MIDASplaySample.
int MIDASallocAutoEffectChannels(unsigned numChannels)
{
    SoundGuard guard;
    if (!session_open()) return 0;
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

// The sound of a WAV file's bytes as 16-bit mono at the file's own rate,
// read by SDL's WAV reader (which takes every layout it knows, and a file
// cut short or written to a pipe as far as it goes) and converted by SDL;
// false with *why set to SDL's reason when it refuses them.
static bool decode_wave(const std::vector<unsigned char> &bytes, std::vector<Uint8> *sound,
                        int *rate, std::string *why)
{
    SDL_RWops *rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        *why = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) <
        0) {
        *why = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    sound->assign(size_t(length) * cvt.len_mult, 0);
    if (length) memcpy(sound->data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = sound->data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        *why = SDL_GetError();
        return false;
    }
    sound->resize(cvt.needed ? cvt.len_cvt : length);
    *rate = spec.freq;
    return true;
}

// Loads a WAV file as an effect sample, as 16-bit mono whatever the file
// holds; returns its handle, 0 on failure.
MIDASsample MIDASloadWaveSample(const char *fileName, int loopSample)
{
    SoundGuard guard;
    if (!session_open()) return 0;
    std::vector<unsigned char> bytes;
    if (!read_wave_file(fileName, &bytes)) return 0;
    std::vector<Uint8> sound;
    int rate = 0;
    std::string why;
    if (bytes.empty()) {
        file_failed(errEmptyWave, fileName);
        return 0;
    }
    if (!decode_wave(bytes, &sound, &rate, &why)) {
        file_failed(errBadWave, fileName, why.c_str());
        return 0;
    }
    if (sound.size() < 2) {
        file_failed(errEmptyWave, fileName);
        return 0;
    }
    SAMPLE *sample =
        Sample_LoadRawMem(reinterpret_cast<const char *>(sound.data()),
                          static_cast<int>(sound.size()), rate, 0, SF_16BITS | SF_SIGNED);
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
    SoundGuard guard;
    MODULE *mod = static_cast<MODULE *>(module);
    if (!session_open()) return 0;
    if (!LoadedModules.count(mod)) {
        set_error(errBadHandle);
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

// The one place where an effect voice's volume is given to libmikmod:
// the game's 0..64 at the player's effects volume.
static void set_effect_volume(SBYTE voice, unsigned volume)
{
    Voice_SetVolume(voice, voice_volume(volume));
}

// Sets up the voice an effect has started on: its rate, volume (0..64)
// and pan (-64..64).
static void set_effect_voice(SBYTE voice, unsigned rate, unsigned volume, int panning)
{
    if (rate != 0) Voice_SetFrequency(voice, rate);
    set_effect_volume(voice, volume);
    Voice_SetPanning(voice, voice_panning(panning));
}

// Starts an effect on the next effect voice in turn, cutting off what
// played there, at the given rate, volume (0..64) and pan (-64..64).
MIDASsamplePlayHandle MIDASplaySample(MIDASsample sample, unsigned channel, int priority,
                                      unsigned rate, unsigned volume, int panning)
{
    SoundGuard guard;
    if (!session_open()) return 0;
    auto found = LoadedSamples.find(sample);
    if (found == LoadedSamples.end() || channel != MIDAS_CHANNEL_AUTO) {
        set_error(errBadHandle);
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
    set_effect_voice(voice, rate, volume, panning);
    MIDASsamplePlayHandle handle = ++LastPlayHandle;
    VoicePlays[voice] = EffectPlay{handle, sample, volume};
    return handle;
}

// 1 when the play handle is the running module's; else the error is set.
// Called with SoundLock held.
static int module_playing(MIDASmodulePlayHandle playHandle)
{
    if (!session_open()) return 0;
    if (playHandle != 0 && playHandle == ModuleHandle) return 1;
    set_error(errBadHandle);
    return 0;
}

// Stops the module that the play handle started.
int MIDASstopModule(MIDASmodulePlayHandle playHandle)
{
    SoundGuard guard;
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
    SoundGuard guard;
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
    SoundGuard guard;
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

// Stops the frame timer, frees what the session holds and closes the
// driver. The output is stopped first, with the output's lock held: a
// held output no longer calls the mixer, so the close can wait for the
// output's thread.
int MIDASclose()
{
    timer_stop();
    MIDASwaitForDevice();
    SoundGuard guard;
    if (!SoundInitialised) return 1;
    free_session_sounds();
    MikMod_DisableOutput();
    guard.unlock_audio();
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
    case errNoVoice: return "No free effect channel";
    case errBadWave: return "Not a sound the game can play: " + FailedDetail;
    case errWaveTooLarge: return "The sound file is too large";
    case errEmptyWave: return "The sound file holds no sound";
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
// restores the normal probing. Either way the sound server reached before
// is forgotten, so the next session probes as a process's first does.
void MIDASforceDriver(const char *driverAlias, const char *params)
{
    std::lock_guard<std::mutex> guard(SoundLock);
    ServerReached = false;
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

unsigned long MIDASmixedFrames()
{
    return MixedFrames.load();
}

unsigned long MIDASfedFrames()
{
    return FedFrames.load();
}

// Holds the playing module where it stands. While it is held libmikmod
// mixes nothing at all, so the effects wait with it.
int MIDASpauseModule(MIDASmodulePlayHandle playHandle)
{
    SoundGuard guard;
    if (!module_playing(playHandle)) return 0;
    if (!Player_Paused()) Player_TogglePause();
    return 1;
}

// Lets the held module, and the mixing, go on from where they stood.
int MIDASresumeModule(MIDASmodulePlayHandle playHandle)
{
    SoundGuard guard;
    if (!module_playing(playHandle)) return 0;
    if (Player_Paused()) Player_TogglePause();
    return 1;
}

// Sets the music's and the effects' volumes, each 0..100 percent of what
// the game asks for; the effects that sound go on at the new volume.
int MIDASsetVolumes(unsigned musicPercent, unsigned effectsPercent)
{
    SoundGuard guard;
    MusicPercent = musicPercent > 100 ? 100 : musicPercent;
    EffectsPercent = effectsPercent > 100 ? 100 : effectsPercent;
    if (!SoundInitialised) return 1;
    apply_music_volume();
    for (auto &entry : VoicePlays)
        if (!Voice_Stopped(entry.first)) set_effect_volume(entry.first, entry.second.Volume);
    return 1;
}
