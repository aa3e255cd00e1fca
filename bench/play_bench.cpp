// One play frame's work, timed: play_frame (update_level, update_items,
// update_enemies, update_player) and the copy of Vir1 to a 320 x 200 memory
// screen, with the frame loop's demo hooks around it, and the same while a
// demo records; and the shipped first level's demo played back as
// --timedemo --nodraw plays it. Run it in the game folder (build/game),
// where the assets and level1.lev are.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/demo.h"
#include "play/demofile.h"
#include "play/play.h"
#include "shell/exits.h"

namespace {

// Loads the images and the font; no sound effects (their handles stay 0).
void load_assets()
{
    reset_globals();
    Design = 1;
    load_textures();
    Design = 0;
}

// A generated level: 6400 x 400 with a floor, a platform every 160 pixels,
// 200 enemies patrolling the floor and 200 items above it, built from its
// records as the loader builds a level.
void make_large_level(std::vector<TItemPos> &blocks, std::vector<TItemPos> &enemies,
                      std::vector<TItemPos> &items)
{
    LevelData.Length = 6400;
    LevelData.Height = 400;
    std::strcpy(LevelData.Name, "Large");
    auto record = [](int ident, int x, int y) {
        TItemPos r{};
        r.ident = ident;
        r.x = x;
        r.y = y;
        return r;
    };
    blocks.clear();
    for (int x = 0; x < 6400; x += 16) {
        blocks.push_back(record(0, x, 368));
        blocks.push_back(record(0, x, 384));
        if (x % 160 < 48) blocks.push_back(record(1, x, 320));
    }
    enemies.assign(200, TItemPos{});
    items.assign(200, TItemPos{});
    for (int i = 0; i < 200; i++) {
        TItemPos &e = enemies[i] = record(i % 7, 16 + i * 32, 368 - 16 + 10);
        e.Stop1x = e.x - 8;
        e.Stop2x = e.x + 24;
        ready_record(1, e);
        items[i] = record(i % 3, 20 + i * 32, 300);
        ready_record(2, items[i]);
    }
    LevelData.BlockPos = blocks.data();
    LevelData.EnemyPos = enemies.data();
    LevelData.ItemPos = items.data();
    LevelData.BlockCount = blocks.size();
    LevelData.EnemyCount = 200;
    LevelData.ItemCount = 200;
    create_play_bitmaps();
    allocate_mask();
    draw_play_level();
    build_mask();
    Player.x = Player.StartX = 40;
    Player.y = Player.StartY = 150;
}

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
    load_assets();
    load_level("level1.lev");
    run_frames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unload_level();
    remove_textures();
    unload_datafile(Dat);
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
            remove_textures();
            unload_datafile(Dat);
        }
        load_assets();
        load_level("level1.lev");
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
    remove_textures();
    unload_datafile(Dat);
}
BENCHMARK(BM_TimedemoShippedLevel)->Unit(benchmark::kMillisecond);

void BM_FrameLargeLevel(benchmark::State &state)
{
    load_assets();
    std::vector<TItemPos> blocks, enemies, items;
    make_large_level(blocks, enemies, items);
    run_frames(state, static_cast<int>(state.range(0)));
    destroy_bitmap(LevelData.LevelBitmap);
    destroy_bitmap(LevelData.LevelBackgr);
    free(LevelData.LevelMask);
    remove_textures();
    unload_datafile(Dat);
    reset_globals();
}
BENCHMARK(BM_FrameLargeLevel)->ArgName("view")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
