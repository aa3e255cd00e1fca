// The editor's costs, timed: one growth step of a held Ctrl+Right or
// Ctrl+Down (the scroll rules, the growth and the view copy) at the large
// sizes, one undo or redo on a level of 65,535 objects, the selection's
// edits of 10,000 objects and their undo, selecting all of 65,535 blocks,
// the overview of a 65535 x 2000 level, the frame with a panel closed and
// open, and the autosave of 65,535 objects beside a 70 Hz frame loop. Run
// it in the game folder (build/game), where the assets are.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "editor/autosave.h"
#include "editor/frame.h"
#include "editor/open.h"
#include "editor/overview.h"
#include "editor/palette.h"
#include "editor/picture.h"
#include "editor/place.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "editor_world.h"
#include "level/globals.h"
#include "level/textures.h"
#include "shell/present.h"

namespace {

// One pass of the scroll rules with Ctrl+Right (down 0) or Ctrl+Down
// (down 1) held at the level's end: one column or row more. Starts over
// at the given size when the limit is reached.
void BM_GrowthStep(benchmark::State &state)
{
    const unsigned length = state.range(0), height = state.range(1), limit = state.range(2);
    const int down = state.range(3);
    start_editor();
    fresh_level(length, height, down);
    key_shifts = KB_CTRL_FLAG;
    (down ? LevelData.yinc : LevelData.xinc) = 1;
    for (auto _ : state) {
        scroll_view();
        if ((down ? LevelData.Height : LevelData.Length) >= limit) {
            state.PauseTiming();
            fresh_level(length, height, down);
            state.ResumeTiming();
        }
    }
    LevelData.xinc = LevelData.yinc = 0;
    key_shifts = 0;
    stop_editor();
}
// Growing right to 65535 x 200 from 320 wide and from 64535, and down to
// 2048 x 30000 from 200 high and from 29000; then at the largest areas, of
// 2 GB: down to 32767 x 65535 and right to 65535 x 32767.
BENCHMARK(BM_GrowthStep)
    ->ArgNames({"w", "h", "to", "down"})
    ->Args({320, 200, 65535, 0})
    ->Args({64535, 200, 65535, 0})
    ->Args({2048, 200, 30000, 1})
    ->Args({2048, 29000, 30000, 1})
    ->Args({32767, 64000, 65535, 1})
    ->Args({64000, 32767, 65535, 0})
    ->Unit(benchmark::kMicrosecond);

// A 4096 x 2048 level holding `count` blocks (65,535 by default) of the
// first `kinds` kinds in turn, four deep in rows of 256 from its top left,
// and the player start; the view at its top left.
void crowded_level(unsigned count = 65535, int kinds = 13)
{
    start_editor();
    fresh_level(4096, 2048, 0);
    LevelData.xoff = 0;
    free(LevelData.BlockPos);
    LevelData.BlockCount = count;
    LevelData.BlockPos = (TItemPos *)calloc(count + 10, sizeof(TItemPos));
    for (unsigned i = 0; i < count; i++) {
        TItemPos &b = LevelData.BlockPos[i];
        b.ident = i % kinds;
        b.x = i % 256 * 16;
        b.y = i / 256 * 4;
    }
    rebuild_picture();
    reset_undo();
}

// A left click in the view at picture pixel (x, y).
void click(int x, int y)
{
    mouse_x = x;
    mouse_y = y;
    mouse_b = 1;
    edit_level();
    mouse_b = 0;
    edit_level();
}

// Undo and redo of one step, in turn; the time is that of one of them.
void undo_and_redo(benchmark::State &state)
{
    int redo = 0;
    for (auto _ : state) benchmark::DoNotOptimize(redo++ % 2 ? redo_step() : undo_step());
}

// The step: 0 a placed item, 1 the deletion of block 0 (every record
// after it moves), 2 a drag deleting three blocks at the start, 3 a move of
// the player start, 4 a held growth of 100 columns.
void BM_UndoRedo(benchmark::State &state)
{
    crowded_level();
    switch (state.range(0)) {
    case 0:
        ItemType = 2;
        click(100, 100);
        break;
    case 1:
    case 2:
        Delete = 1;
        mouse_x = 5;
        mouse_y = 23;
        mouse_b = 1;
        for (int i = 0; i < (state.range(0) == 1 ? 1 : 3); i++) edit_level();
        mouse_b = 0;
        edit_level();
        Delete = 0;
        break;
    case 3:
        ItemType = 3;
        click(200, 150);
        break;
    case 4:
        LevelData.xoff = LevelData.Length - 320;
        key_shifts = KB_CTRL_FLAG;
        LevelData.xinc = 1;
        for (int i = 0; i < 100; i++) scroll_view();
        LevelData.xinc = 0;
        key_shifts = 0;
        scroll_view();
        break;
    }
    if (!level_edited()) state.SkipWithError("the action made no step");
    undo_and_redo(state);
    stop_editor();
}
BENCHMARK(BM_UndoRedo)->ArgName("step")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The crowded level's first 10,000 blocks (of 16 x 16 kinds), 250 columns
// by 40 rows, at its top left.
void select_ten_thousand()
{
    select_tool(1);
    select_box(0, 0, 250 * 16 - 1, 39 * 4 + 15, 0);
}

// Selecting 10,000 of the crowded level's blocks by a box; selecting all
// of its 65,535.
void BM_Select(benchmark::State &state)
{
    const int all = state.range(0);
    crowded_level(65535, all ? 13 : 7);
    for (auto _ : state) {
        if (all)
            select_all();
        else
            select_ten_thousand();
    }
    state.counters["selected"] = selection_size();
    stop_editor();
}
BENCHMARK(BM_Select)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One edit of the 10,000 selected blocks of a level of 55,535, timed with
// its undo apart: 0 a move by 32 columns, 1 a copy, 2 a paste into the
// empty half below, 3 a removal (by Delete).
void BM_SelectionEdit(benchmark::State &state)
{
    crowded_level(55535, 7);
    select_ten_thousand();
    const int edit = state.range(0);
    copy_selection();
    mouse_x = 1;
    mouse_y = 11;
    LevelData.yoff = 1200;
    double undo_ms = 0;
    long undos = 0;
    for (auto _ : state) {
        switch (edit) {
        case 0: move_selection(32, 0); break;
        case 1: copy_selection(); break;
        case 2: paste_objects(); break;
        case 3: delete_selection(); break;
        }
        if (edit == 1) continue;
        auto t0 = std::chrono::steady_clock::now();
        state.PauseTiming();
        undo_step();
        undo_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        undos++;
        select_ten_thousand();
        state.ResumeTiming();
    }
    state.counters["selected"] = selection_size();
    if (undos) state.counters["undo_ms"] = undo_ms / undos;
    stop_editor();
}
BENCHMARK(BM_SelectionEdit)->ArgName("edit")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The overview of a 65535 x 2000 level holding 65,535 blocks spread over
// it, drawn as it opens.
void BM_Overview(benchmark::State &state)
{
    start_editor();
    fresh_level(65535, 2000, 0);
    free(LevelData.BlockPos);
    LevelData.BlockCount = 65535;
    LevelData.BlockPos = (TItemPos *)calloc(65535 + 10, sizeof(TItemPos));
    for (unsigned i = 0; i < 65535; i++) {
        TItemPos &b = LevelData.BlockPos[i];
        b.ident = i % 13;
        b.x = i * 997 % 65520;
        b.y = i * 31 % 1984;
    }
    for (auto _ : state) {
        open_overview();
        state.PauseTiming();
        close_overview();
        state.ResumeTiming();
    }
    stop_editor();
}
BENCHMARK(BM_Overview)->Unit(benchmark::kMillisecond);

// The frame of one pass: with no panel (0), with the palette open (1), with
// the overview open (2), and after both were opened and closed again (3).
void BM_Frame(benchmark::State &state)
{
    crowded_level();
    const int panel = state.range(0);
    if (panel == 1 || panel == 3) open_palette();
    if (panel == 3) close_palette();
    if (panel == 2 || panel == 3) open_overview();
    if (panel == 3) close_overview();
    for (auto _ : state) compose_frame();
    if (Panel == PalettePanel) close_palette();
    if (Panel == OverviewPanel) close_overview();
    stop_editor();
}
BENCHMARK(BM_Frame)->ArgName("panel")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The autosave of the crowded level's 65,535 blocks: the time the pass
// spends on it (taking the bytes, starting the write) and the time until
// the file is written and renamed (`written_ms`); then a frame loop paced
// at 70 Hz for two seconds, composing the frame each time, with the
// autosave written in its middle: its longest interval between frames in
// the second after it (`longest_frame_ms`) beside the one in the second
// before (`longest_quiet_ms`) and the 14.29 ms of the pace.
void BM_Autosave(benchmark::State &state)
{
    crowded_level();
    char dir[] = "/tmp/vkbench.XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string level = std::string(dir) + "/crowded.lev";
    start_autosave(level.c_str());
    double written_ms = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ItemType = 2;
        click(100, 100);
        autosave_now();
        state.PauseTiming();
        finish_autosave();
        written_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        undo_step();
        state.ResumeTiming();
    }
    state.counters["written_ms"] = written_ms;
    // Two seconds of frames: the first without an autosave, the second with
    // one written at its start.
    using clock = std::chrono::steady_clock;
    const auto pace = std::chrono::nanoseconds(1000000000 / 70);
    double longest = 0, quiet = 0;
    auto due = clock::now() + pace, last = clock::now();
    for (int frame = 0; frame < 140; frame++) {
        if (frame == 70) {
            quiet = longest;
            longest = 0;
            click(120, 100);
            autosave_now();
        }
        compose_frame();
        std::this_thread::sleep_until(due);
        due += pace;
        const auto now = clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    finish_autosave();
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_quiet_ms"] = quiet;
    remove(autosave_path().c_str());
    rmdir(dir);
    stop_editor();
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
