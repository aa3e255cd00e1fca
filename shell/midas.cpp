// The sound layer: MIDAS call names over libmikmod, the session's state,
// the mixing the frame timer does for it, and the layer's error codes.
#include "shell/midas.h"

#include <SDL.h>
#include <mikmod.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shell/regular_file.h"
#include "shell/sound_probe.h"
#include "shell/timer.h"
#include "shell/wave_check.h"

namespace {

// Voices the music module may use; the effects get their own on top.
constexpr int kModuleVoices = 5;
constexpr int kMaxChannels = 64;

// The largest WAV file the layer reads.
constexpr long kMaxWaveBytes = 64L << 20;

// Refresh of the 320x200 mode, which the frame timer follows when synced.
constexpr unsigned kDisplayRefreshMilliHz = 70000;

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
    unsigned Volume; // as the game asked for it, 0..64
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
// The player's volumes of the music and of the effects, in percent.
static unsigned MusicPercent = 100;
static unsigned EffectsPercent = 100;

namespace {

// Holds the layer's lock and, while libmikmod plays through SDL, SDL's
// audio lock, always in this order. SDL's audio thread holds its lock
// while libmikmod's callback waits for libmikmod's own mutex, and the
// libmikmod calls that hold that mutex (loading a module, setting up the
// voices, starting and stopping the output) reach for SDL's lock in turn:
// with SDL's lock taken first the callback cannot run meanwhile, and the
// two threads never wait on each other. SDL's lock is recursive, so the
// driver's own use of it under ours is fine.
class SoundGuard {
public:
    SoundGuard() : Guard(SoundLock)
    {
        if (SoundInitialised && md_driver == &drv_sdl) {
            SDL_LockAudio();
            AudioLocked = true;
        }
    }
    ~SoundGuard() { unlock_audio(); }
    SoundGuard(const SoundGuard &) = delete;
    SoundGuard &operator=(const SoundGuard &) = delete;

    // Lets SDL's lock go early: closing the driver waits for SDL's audio
    // thread, which must take that lock to see that it is to end.
    void unlock_audio()
    {
        if (!AudioLocked) return;
        SDL_UnlockAudio();
        AudioLocked = false;
    }

private:
    std::lock_guard<std::mutex> Guard;
    bool AudioLocked = false;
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

// 1 when a session is open; else "not initialised" becomes the last error.
static int session_open()
{
    if (SoundInitialised) return 1;
    set_error(errNotInitialised);
    return 0;
}

// Opens the forced driver, else the device that the probe found, else the
// silent driver with a line on stderr; sets LastError and returns 0 when
// none opens.
static int open_any_driver()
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
    const int silent = MikMod_DriverFromAlias("nosound");
    const int device = probe_sound_device();
    if (device != 0 && device != silent && open_sound_device(device, "")) return 1;
    if (open_sound_device(silent, "")) {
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

// 1 while the module plays and is not held, or an effect still sounds.
// While the module is held nothing sounds, effects included. Called with
// SoundLock held.
static bool sounding()
{
    if (PlayingModule && Player_Paused()) return false;
    if (PlayingModule && Player_Active()) return true;
    for (auto &entry : VoicePlays)
        if (!Voice_Stopped(entry.first)) return true;
    return false;
}

// The frame timer's mixer: feeds the device one period's sound while
// something sounds. The silent driver outputs nothing and SDL's audio
// thread feeds itself, so those are left alone. 1 while there is more.
static int mix_sound()
{
    SoundGuard guard;
    if (!SoundInitialised || md_driver == &drv_nos || md_driver == &drv_sdl) return 0;
    if (!sounding()) return 0;
    MikMod_Update();
    return 1;
}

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

// Registers the drivers and loaders and opens a sound device, falling back
// to the silent driver.
int MIDASinit()
{
    SoundGuard guard;
    if (SoundInitialised) return 1;
    if (!DriversRegistered) {
        MikMod_RegisterAllDrivers();
        MikMod_RegisterAllLoaders();
        DriversRegistered = true;
    }
    md_mixfreq = 44100;
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
    if (!open_any_driver()) return 0;
    apply_music_volume();
    SoundInitialised = true;
    OpenChannels = 0;
    EffectChannels = 0;
    timer_set_mixer(mix_sound);
    return 1;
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
    if (!timer_start(milliHz, preVR, immVR, inVR)) {
        std::lock_guard<std::mutex> guard(SoundLock);
        set_error(errTimerThread);
        return 0;
    }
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

// Loads a WAV file as an effect sample, as 16-bit mono whatever the file
// holds; returns its handle, 0 on failure.
MIDASsample MIDASloadWaveSample(const char *fileName, int loopSample)
{
    SoundGuard guard;
    if (!session_open()) return 0;
    std::vector<unsigned char> bytes;
    if (!read_wave_file(fileName, &bytes)) return 0;
    WaveFormat format;
    if (const char *why = wave_problem(bytes.data(), bytes.size(), &format)) {
        file_failed(errBadWave, fileName, why);
        return 0;
    }
    const std::vector<unsigned char> wave = mono16_wave(bytes.data(), format);
    SAMPLE *sample = Sample_LoadMem((const char *)wave.data(), wave.size());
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
    timer_want_mixing();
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
    timer_want_mixing();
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

// Stops the timer thread, frees what the session holds and closes the
// driver. The output is stopped first, with SDL's lock held: a paused SDL
// device no longer calls into libmikmod, so the close can wait for it.
int MIDASclose()
{
    timer_stop();
    SoundGuard guard;
    if (!SoundInitialised) return 1;
    timer_set_mixer(nullptr);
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
    timer_want_mixing();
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
