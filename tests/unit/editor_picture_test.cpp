// The editor's picture while editing is the one the level gives when it is
// saved and opened again: the drawing order, the "PS" marker and objects
// reaching past the edges of a level that grew are the same both ways.
#include <gtest/gtest.h>

#include <functional>

#include "editor/open.h"
#include "editor/picture.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "exit_catcher.h"

namespace {

class EditorPicture : public EditorWorld {
protected:
    // Opens a level 400 x 200 with the player start on a block and a block
    // reaching past the right edge and one past the bottom edge.
    void open_test_level()
    {
        open(write_level_file(
            400, 200, 60, 40,
            {{1, 56, 36, 0, 0, 0, 0}, {2, 392, 100, 0, 0, 0, 0}, {3, 150, 193, 0, 0, 0, 0}},
            {{0, 250, 60, 240, 0, 300, 0}}, {{1, 300, 150, 0, 0, 0, 0}}));
    }
    void open(const std::string &path)
    {
        capture_stdout([&] {
            open_level(path.c_str());
            prepare_screen();
        });
    }
    // Releases the level's picture, arrays and marker bitmaps.
    static void let_go()
    {
        release_picture();
        for (TItemPos **pos : {&LevelData.BlockPos, &LevelData.EnemyPos, &LevelData.ItemPos}) {
            free(*pos);
            *pos = nullptr;
        }
        for (BITMAP **b : {&PlayerStartBitmap, &EnemyStop1Bitmap, &EnemyStop2Bitmap}) {
            destroy_bitmap(*b);
            *b = nullptr;
        }
    }
    // Saves the level, lets go of it and opens the saved file again.
    void reopen()
    {
        std::string path = write_scratch(save_bytes(), "editor_picture");
        paths.push_back(path);
        let_go();
        open(path);
    }
};

TEST_F(EditorPicture, EditedPictureIsTheReopenedOne)
{
    struct Case {
        const char *what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"as opened", [] {}},
        {"a block over an item",
         [] {
             ItemType = 2;
             click(295, 155);
             ItemType = 0;
             click(297, 157);
         }},
        {"an enemy over an item",
         [] {
             ItemType = 2;
             click(100, 100);
             place_enemy(96, 96, 50, 100, 150, 100);
         }},
        {"a block under the player start", [] { click(60, 49); }},
        {"the player start moved onto a block",
         [] {
             ItemType = 3;
             click(59, 45);
         }},
        {"growth past the overhanging blocks",
         [] {
             LevelData.xoff = 80;
             hold_growth(1, 1, 20);
         }},
        {"a block over the new columns",
         [] {
             LevelData.xoff = 80;
             hold_growth(1, 0, 10);
             click(300, 100);
             hold_growth(1, 0, 10);
         }},
        // Past two thirds of the room's width the rows move into a wider
        // room a few at each step: blocks drawn before, during and after.
        {"a long growth right with blocks on the way",
         [] {
             LevelData.xoff = 80;
             for (int y : {30, 100, 180}) {
                 hold_growth(1, 0, 250);
                 click(300, y);
             }
             hold_growth(1, 0, 400);
         }},
        {"a growth undone and done again while the rows move",
         [] {
             LevelData.xoff = 80;
             hold_growth(1, 0, 150);
             click(250, 60);
             hold_growth(1, 0, 300);
             undo_step();
             redo_step();
         }},
        {"a growth down past the room's rows while they move",
         [] {
             LevelData.xoff = 80;
             hold_growth(1, 0, 150);
             click(250, 60);
             hold_growth(0, 1, 300);
             click(200, 190);
             hold_growth(1, 0, 100);
         }},
    };
    for (const Case &c : cases) {
        reset_editor_state();
        open_test_level();
        c.edit();
        const std::vector<unsigned char> edited = picture_pixels();
        const unsigned length = LevelData.Length, height = LevelData.Height;
        reopen();
        ASSERT_EQ(LevelData.Length, length) << c.what;
        ASSERT_EQ(LevelData.Height, height) << c.what;
        EXPECT_TRUE(picture_pixels() == edited) << c.what << ": the reopened picture differs";
        let_go();
    }
}

} // namespace
