// The sound server's output: libpulse's simple API, loaded with dlopen (as
// SDL loads it), on a thread of the output's own.
#include "shell/server_output.h"

#include <dlfcn.h>
#include <pthread.h>
#include <pulse/simple.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The calls of libpulse-simple that the output makes.
struct PulseCalls {
    decltype(&pa_simple_new) New = nullptr;
    decltype(&pa_simple_write) Write = nullptr;
    decltype(&pa_simple_free) Free = nullptr;
};

} // namespace

// Frames written at a time: 23 ms at 44100 Hz. The server asks for more
// each time one buffer has played (its minimum request) and holds two
// ahead of what it plays, so an effect is heard within three buffers of
// its start, about 50 ms on average.
constexpr int kBufferFrames = 1024;
constexpr int kTargetFrames = 2 * kBufferFrames;
constexpr int kFrameBytes = 4;

static PulseCalls Pulse;
static std::recursive_mutex OutputLock;
static pa_simple *Stream = nullptr;
static ServerFill Fill = nullptr;
// Guarded by OutputLock: the thread fills its buffers while Running, and
// ends at its next buffer once Ending.
static bool Running = false;
static bool Ending = false;
// The output's thread; left to the program's end when abandoned, so it is
// never destroyed while it runs.
static std::thread *Writer = nullptr;

// Loads libpulse-simple and looks up its calls, once; false where it is missing.
static bool load_pulse()
{
    static bool loaded = false;
    if (loaded) return true;
    void *library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    Pulse.New = reinterpret_cast<decltype(Pulse.New)>(dlsym(library, "pa_simple_new"));
    Pulse.Write = reinterpret_cast<decltype(Pulse.Write)>(dlsym(library, "pa_simple_write"));
    Pulse.Free = reinterpret_cast<decltype(Pulse.Free)>(dlsym(library, "pa_simple_free"));
    loaded = Pulse.New && Pulse.Write && Pulse.Free;
    // The library stays loaded: its threads and handlers may outlive a stream.
    return loaded;
}

// The output's thread: a buffer filled (or silence while held) with the
// output's lock held, then written to the server without it, until it is
// to end or the server goes away (the sound then ends; the game goes on).
static void write_buffers()
{
    pthread_setname_np(pthread_self(), "sound output");
    std::vector<uint8_t> buffer(kBufferFrames * kFrameBytes);
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> guard(OutputLock);
            if (Ending) return;
            if (Running)
                Fill(nullptr, buffer.data(), static_cast<int>(buffer.size()));
            else
                memset(buffer.data(), 0, buffer.size());
        }
        int error = 0;
        if (Pulse.Write(Stream, buffer.data(), buffer.size(), &error) < 0) return;
    }
}

bool server_output_open(int rate, ServerFill fill)
{
    if (Stream || !load_pulse()) return false;
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<uint32_t>(rate);
    spec.channels = 2;
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = kTargetFrames * kFrameBytes;
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = kBufferFrames * kFrameBytes;
    attr.fragsize = static_cast<uint32_t>(-1);
    int error = 0;
    pa_simple *stream = Pulse.New(nullptr, "vkgame", PA_STREAM_PLAYBACK, nullptr,
                                  "Music and effects", &spec, nullptr, &attr, &error);
    if (!stream) return false;
    std::lock_guard<std::recursive_mutex> guard(OutputLock);
    Stream = stream;
    Fill = fill;
    Running = false;
    Ending = false;
    Writer = new std::thread(write_buffers);
    return true;
}

void server_output_lock()
{
    OutputLock.lock();
}

void server_output_unlock()
{
    OutputLock.unlock();
}

void server_output_run(bool run)
{
    Running = run;
}

void server_output_close()
{
    if (!Stream) return;
    {
        std::lock_guard<std::recursive_mutex> guard(OutputLock);
        Ending = true;
    }
    if (Writer) {
        Writer->join();
        delete Writer;
        Writer = nullptr;
    }
    Pulse.Free(Stream);
    Stream = nullptr;
}

void server_output_abandon()
{
    std::lock_guard<std::recursive_mutex> guard(OutputLock);
    Running = false;
    Ending = true;
}

int server_output_buffer_frames()
{
    return kBufferFrames;
}

int server_output_target_frames()
{
    return kTargetFrames;
}
