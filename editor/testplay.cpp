// Test-play: play's level built beside the editor's, a run of the play loop,
// and everything play changed put back.
#include "editor/testplay.h"
#include "game/loop.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/readout.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "level/textures.h"
#include "play/options.h"
#include "play/play.h"
#include "shell/input.h"
#include "shell/midas.h"
#include "shell/present.h"

static const char TooLittleMemory[] = "Too little memory to test-play!";

// One side of what play reads and changes: the editor's, kept while play
// runs, or play's, kept while the editor runs.
struct TSide {
    BITMAP *LevelBitmap;
    TLevelMask *LevelMask;
    TItemPos *EnemyPos, *ItemPos;
    unsigned xoff, yoff;
    int Scroll, JumpPathNum, FotChange;
    TPlayerInfo Player;
};
static TSide Kept;
// 1 while play's side stands in place of the editor's.
static int Traded = 0;

// A pointer sprite that shows nothing, while play runs.
static BITMAP *NoPointer = nullptr;
// The goal's fanfare, loaded with the first test-play.
static unsigned long Fanfare = 0;

// Loads the effects not loaded yet; returns 0, with a message, at the
// first that does not load.
static int load_effects()
{
    char message[40];
    for (int k = 0; k < 4; k++) {
        if (SndSample[k].Sample || load_effect(k)) continue;
        snprintf(message, sizeof message, "Cant load the file Snd%d.wav!", k + 1);
        show_notice(message);
        return 0;
    }
    if (Fanfare || (Fanfare = load_fanfare())) return 1;
    show_notice("Cant load the file fanfare.wav!");
    return 0;
}

// Copies `global` into `kept` (keep 1), or back (keep 0).
template <typename T> static void trade_one(int keep, T &global, T &kept)
{
    if (keep)
        kept = global;
    else
        global = kept;
}

// Copies the side in place into `side` (keep 1), or back from it (keep 0).
static void trade_side(int keep, TSide &side)
{
    auto trade = [keep](auto &global, auto &kept) { trade_one(keep, global, kept); };
    trade(LevelData.LevelBitmap, side.LevelBitmap);
    trade(LevelData.LevelMask, side.LevelMask);
    trade(LevelData.EnemyPos, side.EnemyPos);
    trade(LevelData.ItemPos, side.ItemPos);
    trade(LevelData.xoff, side.xoff);
    trade(LevelData.yoff, side.yoff);
    trade(LevelData.Scroll, side.Scroll);
    trade(JumpPathNum, side.JumpPathNum);
    trade(FotChange, side.FotChange);
    trade(Player, side.Player);
}

// The editor's side into Kept (keep 1), or back from it (keep 0).
static void trade_editor_side(int keep)
{
    trade_side(keep, Kept);
    Traded = keep;
}

int play_level_in_place()
{
    return Traded;
}

// Puts the editor's side back; the scroll requests start cleared, as the
// keys held before play may have been let go during it.
static void restore_editor()
{
    trade_editor_side(0);
    LevelData.xinc = LevelData.xdec = LevelData.yinc = LevelData.ydec = 0;
}

// Puts play's copy of one of the editor's arrays in its place, as play's
// loader makes it: each record of a known kind readied, any other a zero
// slot. Returns 0 when memory is short.
static int play_section(int kind)
{
    TItemPos *&pos = object_array(kind);
    const unsigned n = object_count(kind);
    TItemPos *copy = (TItemPos *)calloc(n + 1, sizeof(TItemPos));
    if (!copy) return 0;
    memcpy(static_cast<void *>(copy), pos, n * sizeof(TItemPos));
    pos = copy;
    ready_section(kind, PlayReader);
    return 1;
}

// Releases play's level and puts the editor's side back.
static void take_down_play_level()
{
    if (LevelData.LevelBitmap != Kept.LevelBitmap && LevelData.LevelBitmap)
        destroy_bitmap(LevelData.LevelBitmap);
    free(LevelData.LevelMask);
    if (LevelData.EnemyPos != Kept.EnemyPos) free(LevelData.EnemyPos);
    if (LevelData.ItemPos != Kept.ItemPos) free(LevelData.ItemPos);
    LevelData.LevelMask = nullptr;
    restore_editor();
}

// Builds play's level in place of the editor's, as play's loader builds
// it: the picture of the level's size (the tiled backdrop, the blocks over
// it), the collision mask, and play's copies of the enemies and items.
// Returns 0 when memory is short.
static int build_play_level()
{
    // Play's level comes on top of the editor's picture, which stays.
    const unsigned long long editor = picture_bytes();
    const unsigned long long play =
        play_level_bytes(LevelData.Length, LevelData.Height, level_records());
    if (!level_fits_memory(editor + play)) return 0;
    LevelData.LevelBitmap = nullptr;
    if (!create_play_picture() || !allocate_mask() || !play_section(1) || !play_section(2))
        return 0;
    draw_play_level();
    return 1;
}

// The player at (px, py) of the level with the view as the editor has it,
// as if the player start were placed there; a death restarts it there
// (the view kept in `options`).
static void start_at(long px, long py, PlayOptions &options)
{
    long w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    LevelData.xoff = Kept.xoff;
    LevelData.yoff = Kept.yoff;
    Player.x = Player.StartX = std::clamp(px - (long)LevelData.xoff, 0L, std::max(320 - w, 0L));
    Player.y = Player.StartY = std::clamp(py - (long)LevelData.yoff, 0L, std::max(200 - h, 0L));
    options.restart_xoff = LevelData.xoff;
    options.restart_yoff = LevelData.yoff;
}

// Play's start state, with the jump that the editor's E and Up keys may
// have started cleared; `options` takes the restart's view.
static void start_state(int from_pointer, long px, long py, PlayOptions &options)
{
    clear(Vir1);
    start_play_state();
    LevelData.yoff = 0;
    Player.x = Player.StartX;
    Player.y = Player.StartY;
    Player.jump = 0;
    Player.fot = 0;
    JumpPathNum = 0;
    FotChange = 0;
    if (from_pointer) start_at(px, py, options);
}

// Builds play's level, plays it until the frame loop ends and takes it
// down again; returns 1 when the pause menu asked to restart the level.
static int play_once(int from_pointer, long px, long py)
{
    trade_editor_side(1);
    if (!build_play_level()) {
        take_down_play_level();
        show_notice(TooLittleMemory);
        return 0;
    }
    PlayOptions options;
    options.test_play = 1;
    options.fanfare = Fanfare;
    start_state(from_pointer, px, py, options);
    playHandle = MIDASplayModule(testmod, 1);
    if (!playHandle) {
        take_down_play_level();
        show_notice("The music does not start!");
        return 0;
    }
    set_play_options(options);
    set_pointer_sprite(NoPointer);
    set_title("Vorkan Game 1 - test-play");
    play_loop();
    MIDASstopModule(playHandle);
    playHandle = 0;
    set_play_options({});
    take_down_play_level();
    return PlayEnd == EndRestart;
}

void test_play(int from_pointer)
{
    if (!load_effects()) return;
    if (!Vir1) Vir1 = create_bitmap(320, 200);
    if (!NoPointer) NoPointer = create_bitmap(1, 1);
    if (!Vir1 || !NoPointer) {
        show_notice(TooLittleMemory);
        return;
    }
    clear_to_color(NoPointer, 0);
    const long px = place_x(), py = place_y();
    while (play_once(from_pointer, px, py)) {}
    restore_pointer_sprite();
}

void release_test_play()
{
    for (TSndSample &s : SndSample) {
        if (s.Sample) MIDASfreeSample(s.Sample);
        s.Sample = 0;
    }
    if (Fanfare) MIDASfreeSample(Fanfare);
    Fanfare = 0;
    if (Vir1) destroy_bitmap(Vir1);
    if (NoPointer) destroy_bitmap(NoPointer);
    Vir1 = NoPointer = nullptr;
}

// Play's side, kept while the editor runs.
static TSide Side;
static int SideBuilt = 0;
// The editor's scroll keys, which play does not keep.
static int SideKeys[4];

// Copies play's side into Side (keep 1), or back from it (keep 0).
static void trade_play_side(int keep)
{
    trade_side(keep, Side);
}

static void keep_scroll_keys()
{
    SideKeys[0] = LevelData.xinc;
    SideKeys[1] = LevelData.xdec;
    SideKeys[2] = LevelData.yinc;
    SideKeys[3] = LevelData.ydec;
}

static void give_back_scroll_keys()
{
    LevelData.xinc = SideKeys[0];
    LevelData.xdec = SideKeys[1];
    LevelData.yinc = SideKeys[2];
    LevelData.ydec = SideKeys[3];
}

void enter_play_side()
{
    keep_scroll_keys();
    trade_editor_side(1);
    trade_play_side(0);
}

void leave_play_side()
{
    trade_play_side(1);
    trade_editor_side(0);
    LevelData.LevelMask = nullptr;
    give_back_scroll_keys();
}

int build_play_side()
{
    if (!Vir1) Vir1 = create_bitmap(320, 200);
    if (!Vir1) {
        show_notice(TooLittleMemory);
        return 0;
    }
    keep_scroll_keys();
    trade_editor_side(1);
    if (!build_play_level()) {
        take_down_play_level();
        show_notice(TooLittleMemory);
        return 0;
    }
    PlayOptions options;
    start_state(0, 0, 0, options);
    SideBuilt = 1;
    leave_play_side();
    return 1;
}

void drop_play_side()
{
    if (!SideBuilt) return;
    enter_play_side();
    take_down_play_level();
    give_back_scroll_keys();
    SideBuilt = 0;
}
