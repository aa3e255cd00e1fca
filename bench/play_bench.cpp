// One play frame's work, timed: play_frame (update_level, update_items,
// update_enemies, update_player) and the copy of Vir1 to a 320 x 200 memory
// screen. Run it in the game folder (build/game), where the assets and
// level1.lev are.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include "large_level.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/play.h"

namespace {

// Runs frames with the right key held, starting over at the level's end;
// with view 0 the level window, status line and copy are left out, to time
// the game logic and the sprites alone.
void run_frames(benchmark::State &state, int view)
{
    BITMAP *shown = create_bitmap(320, 200);
    play_setup();
    Player.xinc = 1;
    // Hits are taken (and sound) but the death sequence, which waits for
    // the display, never starts.
    Player.Health = 1 << 30;
    FrameView = view;
    for (auto _ : state) {
        play_frame();
        if (view) blit(Vir1, shown, 0, 0, 0, 0, 320, 200);
        if (Player.x + LevelData.xoff + 20 >= LevelData.Length) {
            Player.x = Player.StartX;
            Player.y = Player.StartY;
            LevelData.xoff = 0;
        }
    }
    FrameView = 1;
    destroy_bitmap(shown);
    destroy_bitmap(Vir1);
    Vir1 = nullptr;
}

void BM_FrameShippedLevel(benchmark::State &state)
{
    load_bench_assets();
    load_level("level1.lev");
    run_frames(state, static_cast<int>(state.range(0)));
    unload_level();
    release_bench_assets();
}
BENCHMARK(BM_FrameShippedLevel)->ArgName("view")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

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

} // namespace
