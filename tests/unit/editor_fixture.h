// An in-memory editor world for the editor logic tests: plain sprites of
// three distinct sizes for blocks, enemies and items, a memory Canvas, the
// marker bitmaps, and a scripted mouse that the editor's waits step through.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/globals.h"
#include "level_bytes.h"
#include "shell/present.h"

// One step of the scripted user: the mouse at (x, y) with buttons b, and
// a key typed then (its code as gKey has it, 0 for none).
struct MouseState {
    int x, y, b;
    int key = 0;
};

class EditorWorld : public ::testing::Test {
protected:
    static constexpr int BlockW = 16, BlockH = 12;
    static constexpr int EnemyW = 20, EnemyH = 24;
    static constexpr int ItemW = 10, ItemH = 8;

    void SetUp() override;
    void TearDown() override;

    // What play needs besides the editor's world, for the tests that run
    // play from the editor: the player's six frames (16 x 24, colours 90 to
    // 95), a backdrop of colour 3 and the status line's font; and their
    // release, before TearDown.
    static void make_play_pictures();
    static void free_play_pictures();
    // An empty level of the given size, made the way the editor makes one,
    // with the screen prepared, in place of the level there was.
    void new_level(unsigned length = 320, unsigned height = 200);
    // Puts the mouse at (x, y) with buttons b.
    static void mouse(int x, int y, int b = 0);
    // States the mouse takes, one per wait step, once the editor waits.
    static void script(std::vector<MouseState> states);
    // A left click in the view at picture pixel (x, y), released on the first wait.
    static void click(int x, int y);
    // Delete mode with the pointer at picture pixel (x, y), no button.
    static void hover(int x, int y);
    // An enemy placed with a left click at (x, y), its stops taken by left
    // clicks at (s1x, s1y) and (s2x, s2y).
    static void place_enemy(int x, int y, int s1x, int s1y, int s2x, int s2y);
    // Ctrl with Right and/or Down held for `passes` passes of the scroll
    // rules, then let go for one more pass.
    static void hold_growth(int right, int down, int passes);
    // Writes a level file named "Old Name", ident 17, to a scratch path
    // and returns the path.
    std::string write_level_file(unsigned w, unsigned h, unsigned px, unsigned py,
                                 const std::vector<FileRec> &blocks,
                                 const std::vector<FileRec> &enemies = {},
                                 const std::vector<FileRec> &items = {});
    // The bytes of a file.
    static std::vector<unsigned char> file_bytes(const std::string &path);
    // The bytes a save would write now.
    static std::vector<unsigned char> save_bytes();
    // The level picture's pixels, row after row.
    static std::vector<unsigned char> picture_pixels();
    // Number of pixels of `colour` in a rectangle of a bitmap.
    static int count_colour(BITMAP *bmp, int x, int y, int w, int h, int colour);

    std::vector<std::string> paths;
};
