// The in-memory editor world shared by the editor logic tests.
#include "editor_fixture.h"

#include <cstdio>
#include <deque>
#include <stdexcept>

#include "editor/open.h"
#include "editor/picture.h"
#include "editor/place.h"
#include "editor/state.h"
#include "editor/view.h"
#include "exit_catcher.h"
#include "game/pause.h"
#include "level/checkpoints.h"
#include "level/levelfile.h"
#include "play/controls.h"
#include "resets.h"
#include "shell/input.h"
#include "shell/present.h"

// Builds the globals the editor works on out of memory bitmaps, then drives the editor by setting
// the mouse globals and calling edit_level or scroll_view directly. SetUp points MouseWait at
// next_mouse_state, so each wait inside the editor takes one state from the shared queue Script. A
// test therefore has to queue the states before the call that waits. Results are read back as
// saved bytes, as picture pixels or as counts of a colour.
static std::deque<MouseState> Script;

static BITMAP *solid_sprite(int w, int h, int colour)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

// Moves the scripted mouse one step; a wait with nothing left would hang.
static void next_mouse_state()
{
    // Throwing turns an endless wait into a failed test that names the cause.
    if (Script.empty()) throw std::runtime_error("the editor waits on a mouse with no script left");
    MouseState m = Script.front();
    Script.pop_front();
    mouse_x = m.x;
    mouse_y = m.y;
    mouse_b = m.b;
    if (m.key) push_key(m.key);
}

// Releases the level picture, the object arrays and the marker bitmaps.
static void release_level_memory()
{
    release_picture();
    for (BITMAP **b : {&PlayerStartBitmap, &EnemyStop1Bitmap, &EnemyStop2Bitmap})
        if (*b) {
            destroy_bitmap(*b);
            *b = nullptr;
        }
    // Nulling each pointer lets this run again on the same globals, as when new_level is followed
    // by TearDown.
    for (TItemPos **pos : {&LevelData.BlockPos, &LevelData.EnemyPos, &LevelData.ItemPos}) {
        free(*pos);
        *pos = nullptr;
    }
}

void EditorWorld::SetUp()
{
    reset_all();
    Design = 1;
    Refr = 1;
    key_shifts = 0;
    // Each kind gets a colour of its own, so a pixel count tells which sprite was drawn: blocks 20
    // to 32, enemies 50 to 56 and 60 to 66, items 70 to 72 and 80 to 82. Texture 7, for example,
    // shows as 27.
    for (int k = 0; k < 13; k++) {
        Texture[k].Bitmap = solid_sprite(BlockW, BlockH, 20 + k);
        Texture[k].Width = BlockW;
        Texture[k].Height = BlockH;
    }
    for (int k = 0; k < 7; k++) {
        Enemy[k].Bitmap1 = solid_sprite(EnemyW, EnemyH, 50 + k);
        Enemy[k].Bitmap2 = solid_sprite(EnemyW, EnemyH, 60 + k);
    }
    for (int k = 0; k < 3; k++) {
        Item[k].Bitmap1 = solid_sprite(ItemW, ItemH, 70 + k);
        Item[k].Bitmap2 = solid_sprite(ItemW, ItemH, 80 + k);
    }
    Canvas = create_bitmap(320, 200);
    clear(Canvas);
    Script.clear();
    MouseWait = next_mouse_state;
    mouse(0, 0);
}

void EditorWorld::make_play_pictures()
{
    BITMAP **frames[6] = {&Player.Bitmap1, &Player.Bitmap2, &Player.Bitmap3,
                          &Player.Bitmap4, &Player.Bitmap5, &Player.Bitmap6};
    for (int k = 0; k < 6; k++) {
        *frames[k] = create_bitmap(16, 24);
        clear_to_color(*frames[k], 90 + k);
    }
    LevelData.Background = create_bitmap(320, 200);
    clear_to_color(LevelData.Background, 3);
    Pfont = font;
}

void EditorWorld::free_play_pictures()
{
    // The pointers keep their old values, so call this once for each make_play_pictures.
    for (BITMAP *b : {Player.Bitmap1, Player.Bitmap2, Player.Bitmap3, Player.Bitmap4,
                      Player.Bitmap5, Player.Bitmap6, LevelData.Background})
        destroy_bitmap(b);
}

void EditorWorld::TearDown()
{
    for (int k = 0; k < 13; k++) destroy_bitmap(Texture[k].Bitmap);
    for (int k = 0; k < 7; k++) {
        destroy_bitmap(Enemy[k].Bitmap1);
        destroy_bitmap(Enemy[k].Bitmap2);
    }
    for (int k = 0; k < 3; k++) {
        destroy_bitmap(Item[k].Bitmap1);
        destroy_bitmap(Item[k].Bitmap2);
    }
    release_level_memory();
    Checkpoints.clear();
    destroy_bitmap(Canvas);
    Canvas = nullptr;
    // The list is not emptied. A fixture that runs TearDown twice tries the old names again, and
    // remove then merely fails.
    for (const std::string &p : paths) remove(p.c_str());
    key_shifts = 0;
    mouse(0, 0);
    reset_all();
}

void EditorWorld::new_level(unsigned length, unsigned height)
{
    release_level_memory();
    capture_stdout([] {
        create_level();
        prepare_screen();
    });
    // Any size but 320 x 200 gets a fresh picture. It is cleared because create_bitmap leaves its
    // pixels undefined. The screen was prepared before this swap and is not prepared again here.
    if (length != 320 || height != 200) {
        release_picture();
        LevelData.Length = length;
        LevelData.Height = height;
        LevelData.LevelBitmap = create_bitmap(length, height);
        clear(LevelData.LevelBitmap);
    }
}

void EditorWorld::mouse(int x, int y, int b)
{
    mouse_x = x;
    mouse_y = y;
    mouse_b = b;
}

void EditorWorld::script(std::vector<MouseState> states)
{
    Script.assign(states.begin(), states.end());
}

void EditorWorld::click(int x, int y)
{
    // The press is set directly and only the release is queued. With no scrolling, a click at (50,
    // 40) lands on level pixel (49, 29). In delete mode edit_level does not wait, so the button
    // stays down and the release stays queued until the next script call replaces it.
    mouse(x, y, 1);
    script({{x, y, 0}});
    edit_level();
}

void EditorWorld::hover(int x, int y)
{
    // Delete stays 1 afterwards; set it back to 0 before placing anything.
    Delete = 1;
    mouse(x, y, 0);
    edit_level();
}

void EditorWorld::place_enemy(int x, int y, int s1x, int s1y, int s2x, int s2y)
{
    ItemType = 1;
    mouse(x, y, 1);
    // The first state releases the placing click; a press and a release follow for each stop.
    // ItemType stays 1 afterwards.
    script({{x, y, 0}, {s1x, s1y, 1}, {s1x, s1y, 0}, {s2x, s2y, 1}, {s2x, s2y, 0}});
    edit_level();
}

void EditorWorld::hold_growth(int right, int down, int passes)
{
    key_shifts = KB_CTRL_FLAG;
    LevelData.xinc = right;
    LevelData.yinc = down;
    for (int i = 0; i < passes; i++) scroll_view();
    LevelData.xinc = LevelData.yinc = 0;
    key_shifts = 0;
    scroll_view();
}

std::string EditorWorld::write_level_file(unsigned w, unsigned h, unsigned px, unsigned py,
                                          const std::vector<FileRec> &blocks,
                                          const std::vector<FileRec> &enemies,
                                          const std::vector<FileRec> &items)
{
    paths.push_back(
        write_scratch(level_bytes(w, h, px, py, blocks, enemies, items, "Old Name", 17), "editor"));
    return paths.back();
}

std::vector<unsigned char> EditorWorld::file_bytes(const std::string &path)
{
    return read_bytes(path);
}

std::vector<unsigned char> EditorWorld::save_bytes()
{
    std::vector<unsigned char> b;
    FILE *f = tmpfile();
    write_level(f);
    // Reading after writing on the same stream needs this repositioning, which also starts the
    // read at the first byte.
    rewind(f);
    // An int keeps a byte of 255 distinct from EOF.
    for (int c; (c = fgetc(f)) != EOF;) b.push_back(c);
    fclose(f);
    return b;
}

std::vector<unsigned char> EditorWorld::picture_pixels()
{
    std::vector<unsigned char> px;
    BITMAP *pic = LevelData.LevelBitmap;
    for (int y = 0; y < pic->h; y++) px.insert(px.end(), pic->line[y], pic->line[y] + pic->w);
    return px;
}

int EditorWorld::count_colour(BITMAP *bmp, int x, int y, int w, int h, int colour)
{
    int n = 0;
    // getpixel gives -1 outside the bitmap, so a rectangle reaching past the edge counts only the
    // pixels inside it.
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (getpixel(bmp, i, j) == colour) n++;
    return n;
}
