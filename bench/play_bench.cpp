// One play frame's work, timed: play_frame (update_level, update_items,
// update_enemies, update_player) and the copy of Vir1 to a 320 x 200 memory
// screen, with the frame loop's demo hooks around it, and the same while a
// demo records; the shipped first level's demo played back as --timedemo
// --nodraw plays it; and the frame's input (get_input: the events, the key
// buffer and the pads) with a bound key pressed and let go each frame,
// without a pad and with one of SDL's virtual pads. Run it in the game
// folder (build/game), where the assets and level1.lev are.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "large_level.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/controls.h"
#include "play/play.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "virtual_pad.h"

namespace {

// Runs frames with the right key held, starting over at the level's end;
// with view 0 the level window, status line and copy are left out, to time
// the game logic and the sprites alone; with record 1 a demo records them.
void run_frames(benchmark::State &state, int view, int record = 0)
{
    BITMAP *shown = create_bitmap(320, 200);
    play_setup();
    if (record) record_demo("level1.lev", 0);
    Player.xinc = 1;
    // Hits are taken (and sound) but the death sequence, which waits for
    // the display, never starts.
    Player.Health = 1 << 30;
    FrameView = view;
    for (auto _ : state) {
        demo_frame_input();
        play_frame();
        demo_frame_end();
        if (view) blit(Vir1, shown, 0, 0, 0, 0, 320, 200);
        if (Player.x + LevelData.xoff + 20 >= LevelData.Length) {
            Player.x = Player.StartX;
            Player.y = Player.StartY;
            LevelData.xoff = 0;
        }
    }
    FrameView = 1;
    reset_demo();
    destroy_bitmap(shown);
    destroy_bitmap(Vir1);
    Vir1 = nullptr;
}

void BM_FrameShippedLevel(benchmark::State &state)
{
    load_bench_assets();
    load_level("level1.lev");
    run_frames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unload_level();
    release_bench_assets();
}
BENCHMARK(BM_FrameShippedLevel)
    ->ArgNames({"view", "record"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// The shipped first level's crossing played back from its demo file as
// --timedemo --nodraw plays it: no level view, shown at once and unseen.
// Before each playback, untimed, the game starts afresh as the program
// does: fresh globals, the assets and the level loaded.
void BM_TimedemoShippedLevel(benchmark::State &state)
{
    const Demo demo = read_demo_file(VK_DEMO_DIR "/level1.dem");
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (Vir1) {
            destroy_bitmap(Vir1);
            unload_level();
            release_bench_assets();
        }
        load_bench_assets();
        quiet_load("level1.lev");
        play_setup();
        FrameView = 0;
        FrameWait = 0;
        FramePresent = 0;
        play_demo(demo);
        state.ResumeTiming();
        while (demo_frame_input()) {
            play_frame();
            demo_frame_end();
            frames++;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    reset_demo();
    destroy_bitmap(Vir1);
    Vir1 = nullptr;
    unload_level();
    release_bench_assets();
}
BENCHMARK(BM_TimedemoShippedLevel)->Unit(benchmark::kMillisecond);

void BM_FrameLargeLevel(benchmark::State &state)
{
    load_bench_assets();
    LargeLevel level;
    make_large_level(level, 6400, 1000);
    run_frames(state, static_cast<int>(state.range(0)));
    release_large_level();
    release_bench_assets();
}
BENCHMARK(BM_FrameLargeLevel)->ArgName("view")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FrameInput(benchmark::State &state)
{
    reset_globals();
    joyen = 1;
    open_pads();
    SDL_Joystick *device = nullptr;
    int index = -1;
    if (state.range(0)) {
        index = attach_virtual_pad("bench pad");
        device = SDL_JoystickOpen(index);
    }
    gKey = 0;
    get_input();
    if (state.range(0) && !pads_open()) state.SkipWithError("the virtual pad did not open");
    for (auto _ : state) {
        KeyRelease(ScanRight);
        KeyRelease(ScanRight | ScanRelease);
        gKey = 0;
        get_input();
    }
    if (device) SDL_JoystickClose(device);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    close_pads();
    reset_controls();
    reset_globals();
}
BENCHMARK(BM_FrameInput)->ArgName("pads")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
