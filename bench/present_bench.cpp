// The presentation of finished pictures into the real game window, timed
// beside a memcpy of the window's bytes in the same run: at 1x, at 4x
// (1280 x 800) and fullscreen. It needs an X display of 1920 x 1080, for
// example a private Xvfb:
//
//   Xvfb :9 -screen 0 1920x1080x24 -nolisten tcp &
//   DISPLAY=:9 build/bench/present_bench
//
// Each frame takes the window's events first, as the game does once a
// frame. Presented back to back, each frame waits first for the X server to
// have taken the previous one, so its time includes the server's share; the
// paced runs show what one frame costs the game itself (processor time of
// the present call) and how long it takes until the server has drawn it
// (wall time).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "shell/events.h"
#include "shell/platform.h"
#include "shell/present.h"
#include "shell/settings.h"

namespace {

// Two pictures that differ in every row, in a palette of 256 colours.
BITMAP *Pictures[2];
PALETTE Palette;

void make_pictures()
{
    for (int i = 0; i < 256; i++) {
        Palette[i].r = i % 64;
        Palette[i].g = (i * 7) % 64;
        Palette[i].b = (i * 13) % 64;
    }
    srand(1);
    for (BITMAP *&p : Pictures) {
        p = create_bitmap_ex(8, 320, 200);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) p->line[y][x] = rand() % 256;
    }
}

// Opens the window at the given scale, or fullscreen, once per mode.
void open_window(int scale, int fullscreen)
{
    static int open_scale = -1, open_fullscreen = -1;
    if (scale == open_scale && fullscreen == open_fullscreen) return;
    ScaleSetting = scale;
    FullscreenSetting = fullscreen;
    present_close();
    if (!present_open()) std::abort();
    set_palette(Palette);
    open_scale = scale;
    open_fullscreen = fullscreen;
}

void BM_MemcpyWindow(benchmark::State &state)
{
    const size_t bytes = size_t(state.range(0)) * state.range(1) * 4;
    std::vector<char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_MemcpyWindow)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Every row changes from one present to the next: the whole window is
// converted and sent. With rows 0, only a 16-row band changes, as when one
// enemy steps.
void present_frames(benchmark::State &state, int scale, int fullscreen)
{
    open_window(scale, fullscreen);
    const int rows = int(state.range(0));
    BITMAP *picture = create_bitmap_ex(8, 320, 200);
    blit(Pictures[0], picture, 0, 0, 0, 0, 320, 200);
    present(picture);
    int n = 0;
    for (auto _ : state) {
        n ^= 1;
        pump_events();
        if (rows == 200)
            present(Pictures[n]);
        else {
            blit(Pictures[n], picture, 0, 100, 0, 100, 320, 16);
            present(picture);
        }
    }
    state.counters["window_w"] = window_layout().WindowW;
    state.counters["window_h"] = window_layout().WindowH;
    destroy_bitmap(picture);
}

// The same in the game's rhythm, one present a refresh, so the server has
// drawn each frame before the next: timed is the present call's own
// processor time on this thread, what a play frame pays for it.
void present_paced(benchmark::State &state, int scale, int fullscreen)
{
    open_window(scale, fullscreen);
    int n = 0;
    for (auto _ : state) {
        n ^= 1;
        pump_events();
        timespec t0, t1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        present(Pictures[n]);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        state.SetIterationTime(double(t1.tv_sec - t0.tv_sec) + 1e-9 * (t1.tv_nsec - t0.tv_nsec));
        std::this_thread::sleep_for(std::chrono::microseconds(14286));
    }
}

// The same rhythm, timed on the wall clock from the present call until the
// server has drawn the frame into the window.
void present_drawn(benchmark::State &state, int scale, int fullscreen)
{
    open_window(scale, fullscreen);
    int n = 0;
    for (auto _ : state) {
        n ^= 1;
        pump_events();
        const auto t0 = std::chrono::steady_clock::now();
        present(Pictures[n]);
        wait_drawn();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        std::this_thread::sleep_for(std::chrono::microseconds(14286));
    }
}

void BM_PresentDrawn(benchmark::State &state)
{
    present_drawn(state, int(state.range(0)), int(state.range(1)));
}
BENCHMARK(BM_PresentDrawn)
    ->ArgNames({"scale", "fullscreen"})
    ->Args({4, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Iterations(140)
    ->Unit(benchmark::kMicrosecond);

void BM_PresentPaced(benchmark::State &state)
{
    present_paced(state, int(state.range(0)), int(state.range(1)));
}
BENCHMARK(BM_PresentPaced)
    ->ArgNames({"scale", "fullscreen"})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Iterations(140)
    ->Unit(benchmark::kMicrosecond);

// A present at 4x in a frame whose memory has left the caches, as it has
// after the frame's sleep on a busy machine: a buffer larger than the
// last-level cache is written before each present, outside the timing,
// which is the present call's processor time on this thread. Every row
// changes (as when the view scrolls), or a 16-row band (as when one enemy
// steps), the rest compared and found unchanged.
void BM_PresentCold(benchmark::State &state)
{
    open_window(4, 0);
    static std::vector<char> evict(size_t(64) << 20);
    const int rows = int(state.range(0));
    BITMAP *picture = create_bitmap_ex(8, 320, 200);
    blit(Pictures[0], picture, 0, 0, 0, 0, 320, 200);
    present(picture);
    wait_drawn();
    int n = 0;
    char fill = 0;
    std::vector<double> times;
    for (auto _ : state) {
        n ^= 1;
        pump_events();
        BITMAP *shown = Pictures[n];
        if (rows != 200) {
            blit(Pictures[n], picture, 0, 100, 0, 100, 320, 16);
            shown = picture;
        }
        memset(evict.data(), ++fill, evict.size());
        benchmark::ClobberMemory();
        timespec t0, t1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        present(shown);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        const double t = double(t1.tv_sec - t0.tv_sec) + 1e-9 * (t1.tv_nsec - t0.tv_nsec);
        state.SetIterationTime(t);
        times.push_back(t);
        wait_drawn();
    }
    destroy_bitmap(picture);
    // The median, which a few presents that the busy machine interrupted do
    // not move.
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_us"] = times[times.size() / 2] * 1e6;
}
BENCHMARK(BM_PresentCold)
    ->ArgName("rows")
    ->Arg(200)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_Present1x(benchmark::State &state)
{
    present_frames(state, 1, 0);
}
void BM_Present4x(benchmark::State &state)
{
    present_frames(state, 4, 0);
}
void BM_PresentFullscreen(benchmark::State &state)
{
    present_frames(state, 0, 1);
}
BENCHMARK(BM_Present1x)->ArgName("rows")->Arg(200)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present4x)->ArgName("rows")->Arg(200)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFullscreen)->ArgName("rows")->Arg(200)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    std::string why;
    if (!start_platform(why, 1)) {
        fprintf(stderr, "present_bench: %s\n", why.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    make_pictures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    present_close();
    stop_platform();
    return 0;
}
