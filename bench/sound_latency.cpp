// An effect's latency through the sound layer: from MIDASplaySample to the
// effect's first loud sample reaching the sound server's null sink, read
// from the sink's monitor (the recording's own few milliseconds
// included). The module plays at music volume 0 the whole time, so the
// mixer runs as in play and only the effects sound. Prints the median and
// the largest latency in milliseconds over TRIALS effects.
//
//   bench/sound_latency MODULE CLICK.WAV TRIALS [sdl]
//   (PULSE_SERVER names the server; "sdl" plays through SDL's output
//   instead of the layer's own output to the server)
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "shell/midas.h"

using Clock = std::chrono::steady_clock;

// Frames the recording reads at a time: 46 ms at 44100 Hz, enough not to
// lower the sink's latency below what the stream played asks for.
constexpr int kReadFrames = 2048;
constexpr int kRate = 44100;
// A sample above this is the effect's.
constexpr int kLoud = 4000;

// The recording's side: set by the main thread before each effect, the
// time of the first loud sample after it set by the recording's thread.
static std::atomic<bool> Armed{false};
static std::atomic<long long> HeardAt{0};
static std::atomic<bool> Recording{true};
// Set once a read has waited for its sound: what the monitor held before
// the recording caught up with it is read by then.
static std::atomic<bool> CaughtUp{false};

static long long now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Reads the sink's monitor until the end; a loud sample while armed notes
// when it was captured: the read's arrival, less the frames after it.
static void record(pa_simple *monitor)
{
    std::vector<int16_t> frames(kReadFrames * 2);
    while (Recording) {
        int error = 0;
        const long long asked = now_ns();
        if (pa_simple_read(monitor, frames.data(), frames.size() * 2, &error) < 0) return;
        const long long arrived = now_ns();
        if (arrived - asked > kReadFrames * 500000000LL / kRate) CaughtUp = true;
        if (!Armed) continue;
        for (int i = 0; i < kReadFrames * 2; i++) {
            if (std::abs(int(frames[i])) < kLoud) continue;
            HeardAt = arrived - (kReadFrames - i / 2) * 1000000000LL / kRate;
            Armed = false;
            break;
        }
    }
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: sound_latency MODULE CLICK.WAV TRIALS [sdl]\n");
        return 2;
    }
    const int trials = atoi(argv[3]);
    if (argc > 4 && strcmp(argv[4], "sdl") == 0) MIDASforceDriver("sdlmix", "");
    // The sound device first: its probe's child cannot use libpulse once
    // this process has a connection of its own.
    MIDASstartup();
    MIDASinit();
    MIDASopenChannels(9);
    MIDASmodule module = MIDASloadModule(argv[1]);
    MIDASallocAutoEffectChannels(4);
    MIDASsample click = MIDASloadWaveSample(argv[2], 0);
    MIDASwaitForDevice();
    pa_sample_spec spec = {PA_SAMPLE_S16NE, kRate, 2};
    pa_buffer_attr attr;
    memset(&attr, 0xff, sizeof attr);
    attr.fragsize = kReadFrames * 4;
    int error = 0;
    pa_simple *monitor = pa_simple_new(nullptr, "sound_latency", PA_STREAM_RECORD,
                                       "vk_null.monitor", "monitor", &spec, nullptr, &attr, &error);
    if (!monitor) {
        fprintf(stderr, "the sink's monitor does not open\n");
        return 1;
    }
    std::thread recorder(record, monitor);
    if (!module || !click || !MIDASplayModule(module, 1)) {
        fprintf(stderr, "%s\n", MIDASgetErrorMessage(MIDASgetLastError()));
        return 1;
    }
    MIDASsetVolumes(0, 100);
    while (!CaughtUp) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::mt19937 random(27);
    std::vector<double> latencies;
    for (int i = 0; i < trials; i++) {
        // Started at any point of the output's buffer.
        std::this_thread::sleep_for(std::chrono::microseconds(50000 + random() % 50000));
        HeardAt = 0;
        Armed = true;
        const long long start = now_ns();
        MIDASplaySample(click, MIDAS_CHANNEL_AUTO, 0, kRate, 64, 0);
        while (HeardAt == 0 && now_ns() - start < 2000000000LL)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Armed = false;
        if (HeardAt != 0) latencies.push_back((HeardAt - start) / 1e6);
    }
    Recording = false;
    MIDASclose();
    recorder.join();
    pa_simple_free(monitor);
    if (latencies.empty()) {
        fprintf(stderr, "no effect was heard\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    printf("%.1f %.1f %zu\n", latencies[latencies.size() / 2], latencies.back(), latencies.size());
    return 0;
}
