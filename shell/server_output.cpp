// The sound server's output: libpulse's asynchronous API, loaded with
// dlopen (as SDL loads it), its main loop run by a thread of the output's
// own. The server asks for sound each time a buffer of it has played; the
// thread, waking on its own clock every two buffers, answers what it asked
// for meanwhile by mixing just that much into the server's own memory and
// handing it over. No timing updates are asked for.
#include "shell/server_output.h"

#include <dlfcn.h>
#include <pthread.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// The calls of libpulse that the output makes.
struct PulseCalls {
    decltype(&pa_mainloop_new) MainloopNew = nullptr;
    decltype(&pa_mainloop_get_api) MainloopApi = nullptr;
    decltype(&pa_mainloop_prepare) Prepare = nullptr;
    decltype(&pa_mainloop_poll) Poll = nullptr;
    decltype(&pa_mainloop_dispatch) Dispatch = nullptr;
    decltype(&pa_mainloop_wakeup) Wakeup = nullptr;
    decltype(&pa_mainloop_free) MainloopFree = nullptr;
    decltype(&pa_context_new) ContextNew = nullptr;
    decltype(&pa_context_connect) Connect = nullptr;
    decltype(&pa_context_get_state) ContextState = nullptr;
    decltype(&pa_context_disconnect) Disconnect = nullptr;
    decltype(&pa_context_unref) ContextUnref = nullptr;
    decltype(&pa_context_get_server_info) ServerInfo = nullptr;
    decltype(&pa_operation_unref) OperationUnref = nullptr;
    decltype(&pa_stream_new) StreamNew = nullptr;
    decltype(&pa_stream_set_write_callback) SetWriteCallback = nullptr;
    decltype(&pa_stream_connect_playback) ConnectPlayback = nullptr;
    decltype(&pa_stream_get_state) StreamState = nullptr;
    decltype(&pa_stream_begin_write) BeginWrite = nullptr;
    decltype(&pa_stream_write) Write = nullptr;
    decltype(&pa_stream_disconnect) StreamDisconnect = nullptr;
    decltype(&pa_stream_unref) StreamUnref = nullptr;
};

} // namespace

// Frames the server asks for at a time (its minimum request), 23 ms at
// 44100 Hz; the frames it holds in all; and the frames between the
// thread's wake-ups, 46 ms. The thread wakes on its own clock, not at each
// message of the server (its requests and its releases of the buffers
// played come apart), and answers all that came meanwhile: 21 wake-ups a
// second, where SDL's thread woke 86 times. PulseAudio gives its sink
// (tlength - 2 minreq) / 2 of its 4096, 23 ms; PipeWire's pulse server
// makes its own quantum of the target, so it gets 3072. Either way an
// effect reaches the sink about 40 ms after its start (SDL's output: 55
// and 62 ms), and the server holds a buffer more than a wake-up takes.
constexpr int kBufferFrames = 1024;
constexpr int kTargetFrames = 4096;
constexpr int kPipeWireTargetFrames = 3072;
constexpr int kWakeFrames = 2048;
constexpr int kFrameBytes = 4;
// How long the connection to the server and the stream's start may take.
constexpr auto kConnectTime = std::chrono::seconds(3);

static PulseCalls Pulse;
static std::recursive_mutex OutputLock;
// Signalled when the thread is to end, so that it stops waiting at once.
static std::condition_variable_any EndingSignal;
static pa_mainloop *Mainloop = nullptr;
static pa_context *Context = nullptr;
static pa_stream *Stream = nullptr;
static ServerFill Fill = nullptr;
static int Rate = 44100;
// Guarded by OutputLock: the thread fills the buffers while Running, and
// ends at its next wake-up once Ending.
static bool Running = false;
static bool Ending = false;
// The output's thread; left to the program's end when abandoned, so it is
// never destroyed while it runs.
static std::thread *Writer = nullptr;

// Looks up `name` in the library into *call; false when it is not there.
template <typename Call> static bool find_call(void *library, const char *name, Call *call)
{
    *call = reinterpret_cast<Call>(dlsym(library, name));
    return *call != nullptr;
}

// Loads libpulse and looks up its calls, once; false where it is missing.
static bool load_pulse()
{
    static bool loaded = false;
    if (loaded) return true;
    // The library stays loaded: its handlers may outlive a stream.
    void *l = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!l) return false;
    PulseCalls &p = Pulse;
    loaded = find_call(l, "pa_mainloop_new", &p.MainloopNew) &&
             find_call(l, "pa_mainloop_get_api", &p.MainloopApi) &&
             find_call(l, "pa_mainloop_prepare", &p.Prepare) &&
             find_call(l, "pa_mainloop_poll", &p.Poll) &&
             find_call(l, "pa_mainloop_dispatch", &p.Dispatch) &&
             find_call(l, "pa_mainloop_wakeup", &p.Wakeup) &&
             find_call(l, "pa_mainloop_free", &p.MainloopFree) &&
             find_call(l, "pa_context_new", &p.ContextNew) &&
             find_call(l, "pa_context_connect", &p.Connect) &&
             find_call(l, "pa_context_get_state", &p.ContextState) &&
             find_call(l, "pa_context_disconnect", &p.Disconnect) &&
             find_call(l, "pa_context_unref", &p.ContextUnref) &&
             find_call(l, "pa_context_get_server_info", &p.ServerInfo) &&
             find_call(l, "pa_operation_unref", &p.OperationUnref) &&
             find_call(l, "pa_stream_new", &p.StreamNew) &&
             find_call(l, "pa_stream_set_write_callback", &p.SetWriteCallback) &&
             find_call(l, "pa_stream_connect_playback", &p.ConnectPlayback) &&
             find_call(l, "pa_stream_get_state", &p.StreamState) &&
             find_call(l, "pa_stream_begin_write", &p.BeginWrite) &&
             find_call(l, "pa_stream_write", &p.Write) &&
             find_call(l, "pa_stream_disconnect", &p.StreamDisconnect) &&
             find_call(l, "pa_stream_unref", &p.StreamUnref);
    return loaded;
}

// The server's request for `bytes` more: each piece of it filled with the
// output's lock held (silence while held) straight into the server's
// memory, and written.
static void write_requested(pa_stream *stream, size_t bytes, void *)
{
    while (bytes >= kFrameBytes) {
        void *data = nullptr;
        size_t size = bytes;
        if (Pulse.BeginWrite(stream, &data, &size) < 0 || !data) return;
        size -= size % kFrameBytes;
        if (size == 0) return;
        {
            std::lock_guard<std::recursive_mutex> guard(OutputLock);
            if (Running)
                Fill(nullptr, static_cast<uint8_t *>(data), static_cast<int>(size));
            else
                memset(data, 0, size);
        }
        if (Pulse.Write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        bytes -= size;
    }
}

// Runs the main loop until `done` answers true or the time runs out; the
// answer.
template <typename Done> static bool run_until(Done done)
{
    const auto until = std::chrono::steady_clock::now() + kConnectTime;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || Pulse.Prepare(Mainloop, static_cast<int>(left)) < 0 ||
            Pulse.Poll(Mainloop) < 0 || Pulse.Dispatch(Mainloop) < 0)
            return done();
    }
    return true;
}

// The server's name, as its answer to the question sets it.
struct ServerName {
    bool Answered = false;
    bool PipeWire = false;
};

static void note_server_name(pa_context *, const pa_server_info *info, void *answer)
{
    ServerName *name = static_cast<ServerName *>(answer);
    name->Answered = true;
    name->PipeWire = info && info->server_name && strstr(info->server_name, "PipeWire");
}

// Whether the server is PipeWire's pulse server, asked once connected.
static bool on_pipewire()
{
    // Kept past the call: an answer after the time given still lands here.
    static ServerName name;
    name = ServerName();
    pa_operation *asked = Pulse.ServerInfo(Context, note_server_name, &name);
    if (!asked) return false;
    run_until([] { return name.Answered; });
    Pulse.OperationUnref(asked);
    return name.PipeWire;
}

// Lets go of the stream, the connection and the main loop, whichever are there.
static void free_connection()
{
    if (Stream) {
        Pulse.StreamDisconnect(Stream);
        Pulse.StreamUnref(Stream);
        Stream = nullptr;
    }
    if (Context) {
        Pulse.Disconnect(Context);
        Pulse.ContextUnref(Context);
        Context = nullptr;
    }
    if (Mainloop) {
        Pulse.MainloopFree(Mainloop);
        Mainloop = nullptr;
    }
}

// The output's thread: at each wake-up, the main loop runs until nothing
// more is to be done (write_requested answering the requests that came,
// and what was written going to the server), until the output is to end.
static void run_output()
{
    pthread_setname_np(pthread_self(), "sound output");
    const auto period = std::chrono::microseconds(kWakeFrames * 1000000LL / Rate);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::unique_lock<std::recursive_mutex> guard(OutputLock);
            next += period;
            const auto now = std::chrono::steady_clock::now();
            if (next < now) next = now;
            EndingSignal.wait_until(guard, next, [] { return Ending; });
            if (Ending) return;
        }
        for (int i = 0; i < 8; i++) {
            if (Pulse.Prepare(Mainloop, 0) < 0 || Pulse.Poll(Mainloop) < 0) return;
            const int dispatched = Pulse.Dispatch(Mainloop);
            if (dispatched < 0) return;
            if (dispatched == 0) break;
        }
    }
}

// Connects to the server and starts the stream, which asks for its first
// buffers at once (filled with silence: the output is held). false when
// the server does not take it.
static bool connect_stream(int rate)
{
    Mainloop = Pulse.MainloopNew();
    if (!Mainloop) return false;
    Context = Pulse.ContextNew(Pulse.MainloopApi(Mainloop), "vkgame");
    if (!Context || Pulse.Connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    auto connected = [] {
        const pa_context_state_t state = Pulse.ContextState(Context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    };
    if (!run_until(connected) || Pulse.ContextState(Context) != PA_CONTEXT_READY) return false;
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<uint32_t>(rate);
    spec.channels = 2;
    Stream = Pulse.StreamNew(Context, "Music and effects", &spec, nullptr);
    if (!Stream) return false;
    Pulse.SetWriteCallback(Stream, write_requested, nullptr);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = (on_pipewire() ? kPipeWireTargetFrames : kTargetFrames) * kFrameBytes;
    // Playing starts, and starts again after an underrun, once a buffer is
    // there, not once the whole target is.
    attr.prebuf = kBufferFrames * kFrameBytes;
    attr.minreq = kBufferFrames * kFrameBytes;
    attr.fragsize = static_cast<uint32_t>(-1);
    if (Pulse.ConnectPlayback(Stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) <
        0)
        return false;
    auto started = [] {
        const pa_stream_state_t state = Pulse.StreamState(Stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    };
    return run_until(started) && Pulse.StreamState(Stream) == PA_STREAM_READY;
}

bool server_output_open(int rate, ServerFill fill)
{
    if (Mainloop || !load_pulse()) return false;
    Rate = rate;
    {
        std::lock_guard<std::recursive_mutex> guard(OutputLock);
        Fill = fill;
        Running = false;
        Ending = false;
    }
    if (!connect_stream(rate)) {
        free_connection();
        return false;
    }
    Writer = new std::thread(run_output);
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

// Tells the thread to end at its next wake-up, which comes at once.
static void end_thread()
{
    {
        std::lock_guard<std::recursive_mutex> guard(OutputLock);
        Running = false;
        Ending = true;
    }
    EndingSignal.notify_all();
    Pulse.Wakeup(Mainloop);
}

void server_output_close()
{
    if (!Mainloop) return;
    end_thread();
    Writer->join();
    delete Writer;
    Writer = nullptr;
    free_connection();
}

void server_output_abandon()
{
    if (Mainloop) end_thread();
}
