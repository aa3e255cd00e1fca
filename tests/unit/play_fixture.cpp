// The in-memory play world shared by the play logic tests.
#include "play_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "game/loop.h"
#include "game/menu.h"
#include "game/panel.h"
#include "game/pause.h"
#include "level/checkpoints.h"
#include "level/levelbuild.h"
#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/play.h"
#include "resets.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/present.h"

// A w x h memory bitmap filled with one colour, standing in for a sprite.
static BITMAP *solid_sprite(int w, int h, int colour)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

void PlayWorld::SetUp()
{
    // The globals outlive each test, so a test starts from a reset, and only then are the values
    // below set.
    reset_all();
    // The scripts go on from a panel at the pass they name; the hold has a
    // test of its own.
    PanelHoldMs = 0;
    // Each picture gets a colour of its own: player 40 to 43, enemies 50 to 56 and 60 to 66, items
    // 70 to 72 and 80 to 82. A pixel read back thus tells which sprite was drawn.
    Player.Bitmap1 = solid_sprite(16, 24, 40);
    Player.Bitmap2 = solid_sprite(16, 24, 41);
    Player.Bitmap3 = solid_sprite(16, 24, 42);
    Player.Bitmap4 = solid_sprite(16, 24, 43);
    for (int k = 0; k < 7; k++) {
        Enemy[k].Bitmap1 = solid_sprite(16, 16, 50 + k);
        Enemy[k].Bitmap2 = solid_sprite(16, 16, 60 + k);
    }
    for (int k = 0; k < 3; k++) {
        Item[k].Bitmap1 = solid_sprite(12, 12, 70 + k);
        Item[k].Bitmap2 = solid_sprite(12, 12, 80 + k);
    }
    Pfont = font;
    screen = create_bitmap(320, 200);
    clear(screen);
}

void PlayWorld::TearDown()
{
    // The null check covers pictures a test never made, as when it does not call make_level.
    BITMAP *all[] = {Player.Bitmap1,        Player.Bitmap2, Player.Bitmap3, Player.Bitmap4,
                     LevelData.LevelBitmap, Vir1,           screen};
    for (BITMAP *b : all)
        if (b) destroy_bitmap(b);
    for (int k = 0; k < 7; k++) {
        destroy_bitmap(Enemy[k].Bitmap1);
        destroy_bitmap(Enemy[k].Bitmap2);
    }
    for (int k = 0; k < 3; k++) {
        destroy_bitmap(Item[k].Bitmap1);
        destroy_bitmap(Item[k].Bitmap2);
    }
    free(LevelData.LevelMask);
    screen = nullptr;
    reset_all();
    // Undoes the 0 from SetUp, which later tests in the same process would otherwise see.
    PanelHoldMs = 500;
}

void PlayWorld::make_level(unsigned length, unsigned height, const std::vector<SolidRect> &solids,
                           unsigned enemy_count, unsigned item_count)
{
    // Frees the level before, so one test may build several in turn.
    if (LevelData.LevelBitmap) destroy_bitmap(LevelData.LevelBitmap);
    if (Vir1) destroy_bitmap(Vir1);
    free(LevelData.LevelMask);
    // The calls that create the picture and mask take no arguments, so the size must be in
    // LevelData first.
    LevelData.Length = length;
    LevelData.Height = height;
    std::snprintf(LevelData.Name, sizeof LevelData.Name, "Fixture");
    create_play_picture();
    allocate_mask();
    clear_to_color(LevelData.LevelBitmap, 3);
    for (const SolidRect &r : solids) {
        // rectfill includes both corners, hence the - 1: x 16 with w 32 fills columns 16 to 47.
        rectfill(LevelData.LevelBitmap, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 9);
        // The mask is one run of cells, row after row, so a column past the right edge would mark
        // the next row. A rectangle at x -8, 24 wide, sets columns 0 to 15.
        for (long y = std::max(r.y, 0); y < std::min<long>(r.y + r.h, height); y++)
            for (long x = std::max(r.x, 0); x < std::min<long>(r.x + r.w, length); x++)
                set_mask_cell(y * length + x);
    }
    // The spare, uncounted element keeps data() pointing at a real record even for a count of 0.
    // LevelData only borrows this storage, so the vectors must not be resized afterwards.
    enemies.assign(enemy_count + 1, TItemPos{});
    items.assign(item_count + 1, TItemPos{});
    LevelData.EnemyPos = enemies.data();
    LevelData.ItemPos = items.data();
    LevelData.EnemyCount = enemy_count;
    LevelData.ItemCount = item_count;
    play_setup();
}

void PlayWorld::put_player(long lx, long ly)
{
    // Player positions are relative to the view, with 10 rows above the level picture: level (400,
    // 150) at offsets (300, 0) becomes (100, 160).
    Player.x = lx - LevelData.xoff;
    Player.y = ly - LevelData.yoff + 10;
    Player.StartX = Player.x;
    Player.StartY = Player.y;
}

void PlayWorld::put_enemy(unsigned i, int kind, long lx, long ly, long stop1, long stop2)
{
    TItemPos &e = enemies[i];
    e = TItemPos{};
    e.ident = kind;
    e.x = lx;
    // Enemy rows carry the 10 rows too, but in level coordinates; item rows do not.
    e.y = ly + 10;
    e.Stop1x = stop1;
    e.Stop2x = stop2;
    ready_record(1, e);
}

void PlayWorld::put_item(unsigned i, int kind, long lx, long ly)
{
    TItemPos &t = items[i];
    t = TItemPos{};
    t.ident = kind;
    t.x = lx;
    t.y = ly;
    ready_record(2, t);
}

void PlayWorld::press_jump()
{
    // A press in mid-air is ignored, so a running jump keeps its place in the path.
    if (Player.fall == 0 && Player.jump == 0) {
        Player.jump = 1;
        JumpPathNum = 0;
    }
}

void PlayWorld::frame()
{
    play_frame();
}

// The keys that run_loop's passes read, and the next one.
static const std::vector<int> *Script = nullptr;
static size_t ScriptAt = 0;
static std::function<void(size_t)> EachPass;

static int script_waiting()
{
    return 1;
}

static int script_read()
{
    // ScriptAt stops at the script's size, so each further read passes that same number and
    // returns Escape.
    if (EachPass) EachPass(ScriptAt);
    return ScriptAt < Script->size() ? (*Script)[ScriptAt++] : KeyEscape;
}

void PlayWorld::run_loop(const std::vector<int> &script, std::function<void(size_t)> each)
{
    Script = &script;
    ScriptAt = 0;
    EachPass = each;
    set_key_hooks(script_waiting, script_read);
    std::atomic<int> stop{0};
    std::thread refresh([&] {
        while (!stop) {
            WaitRefr();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    play_loop();
    stop = 1;
    // Joined before Refr is cleared, so no WaitRefr call can follow the reset.
    refresh.join();
    Refr = 0;
    EachPass = nullptr;
    set_key_hooks(nullptr, nullptr);
}

long PlayWorld::player_lx() const
{
    // Reverses put_player, following the view as it scrolls.
    return static_cast<long>(Player.x) + LevelData.xoff;
}

long PlayWorld::player_ly() const
{
    return static_cast<long>(Player.y) + LevelData.yoff - 10;
}
