// The editor's costs, timed: one growth step of a held Ctrl+Right or
// Ctrl+Down (the scroll rules, the growth and the view copy) at the large
// sizes, and one undo or redo on a level of 65,535 objects. Run it in the
// game folder (build/game), where the assets are.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "editor/open.h"
#include "editor/picture.h"
#include "editor/place.h"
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

// A 4096 x 2048 level holding 65,535 blocks, four deep everywhere in its
// top half, and the player start; the view at its top left.
void crowded_level()
{
    start_editor();
    fresh_level(4096, 2048, 0);
    LevelData.xoff = 0;
    free(LevelData.BlockPos);
    LevelData.BlockCount = 65535;
    LevelData.BlockPos = (TItemPos *)calloc(65535 + 10, sizeof(TItemPos));
    for (unsigned i = 0; i < 65535; i++) {
        TItemPos &b = LevelData.BlockPos[i];
        b.ident = i % 13;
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

} // namespace
