// What the editor shows of the level beyond its picture: Ctrl+S saves the
// level now with "Saved" (and the way out then leaves the file as Ctrl+S
// wrote it), a save that fails says so; the player stands drawn at the
// player start; the overview gives blocks, enemies, items and the start
// colours of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "editor/autosave.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/open.h"
#include "editor/overview.h"
#include "editor/picture.h"
#include "editor/properties.h"
#include "editor/savekey.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "shell/keycodes.h"

namespace fs = std::filesystem;

namespace {

class EditorShows : public EditorWorld {
protected:
    void TearDown() override
    {
        reset_save_now();
        if (Panel == OverviewPanel) close_overview();
        if (Player.Bitmap1) destroy_bitmap(Player.Bitmap1);
        Player.Bitmap1 = nullptr;
        EditorWorld::TearDown();
    }
    // Opens a level 640 x 200 with a block, an enemy and an item, the
    // start at (100, 60), as the editor opens `path`.
    std::string open_objects()
    {
        const std::string path =
            write_level_file(640, 200, 100, 60, {{0, 300, 150, 0, 0, 0, 0}},
                             {{0, 400, 150, 380, 0, 460, 0}}, {{0, 500, 150, 0, 0, 0, 0}});
        capture_stdout([&] {
            open_level(path.c_str());
            prepare_screen();
            start_autosave(path.c_str());
        });
        set_saved_level(path.c_str());
        return path;
    }
    static void ctrl_s()
    {
        gKey = ScanS << 8 | 0x13;
        key_shifts = KB_CTRL_FLAG;
        command_key();
        key_shifts = 0;
    }
};

TEST_F(EditorShows, CtrlSSavesNowAndTheWayOutKeepsThatFile)
{
    const std::string path = open_objects();
    ASSERT_EQ(apply_properties("Saved Now", 640, 200), "");
    ctrl_s();
    EXPECT_EQ(notice_text(), "Saved");
    EXPECT_EQ(file_bytes(path), save_bytes());
    EXPECT_TRUE(saved_now());
    // Left with nothing changed since: the file is not written again.
    const fs::file_time_type written = fs::last_write_time(path);
    fs::last_write_time(path, written - std::chrono::hours(1));
    leave_level(path.c_str(), 1);
    EXPECT_EQ(fs::last_write_time(path), written - std::chrono::hours(1));
    // An edit after it: not saved now; the way out saves it.
    ASSERT_EQ(apply_properties("Edited After", 640, 200), "");
    EXPECT_FALSE(saved_now());
    capture_stdout([&] { leave_level(path.c_str(), 1); });
    EXPECT_EQ(file_bytes(path), save_bytes());
}

TEST_F(EditorShows, ASaveThatFailsSaysSoAndTheEditorGoesOn)
{
    open_objects();
    const fs::path gone = fs::temp_directory_path() / ("vkgone_" + std::to_string(getpid()));
    set_saved_level((gone / "level.lev").c_str());
    int code = 0;
    capture_stdout([] { ctrl_s(); }, &code);
    EXPECT_EQ(code, -1) << "no exit";
    EXPECT_EQ(notice_text(), "Not saved: No such file or directory!")
        << "the reason, as on the way out";
    EXPECT_FALSE(saved_now());
    EXPECT_FALSE(fs::exists(gone));
}

TEST_F(EditorShows, ThePlayerStandsAtTheStartAndTheOverviewTellsKindsApart)
{
    Player.Bitmap1 = create_bitmap(16, 24);
    clear_to_color(Player.Bitmap1, 77);
    open_objects();
    compose_frame();
    // At (100, 50) in the level, 10 rows above the stored start: the
    // view's rows 60 to 83.
    EXPECT_EQ(count_colour(Frame, 100, 60, 16, 24, 77), 16 * 24);
    EXPECT_EQ(count_colour(Canvas, 0, 0, 320, 200, 77), 0) << "over the frame only";
    // A palette of distinct colours, pure red, yellow and white among them.
    for (int c = 0; c < 256; c++)
        Texture[0].Pal[c] = RGB{(unsigned char)(c / 4), (unsigned char)(c * 7 % 64),
                                (unsigned char)(c * 13 % 64), 0};
    Texture[0].Pal[201] = RGB{63, 8, 8, 0};
    Texture[0].Pal[202] = RGB{63, 60, 8, 0};
    Texture[0].Pal[203] = RGB{63, 63, 63, 0};
    gKey = KeyLowerO;
    command_key();
    ASSERT_EQ(Panel, OverviewPanel);
    compose_frame();
    // 640 x 200 at half its size: 320 x 100 from the view's row 45.
    EXPECT_GT(count_colour(Frame, 200, 55 + 75, 10, 12, 201), 0) << "the enemy in red";
    EXPECT_GT(count_colour(Frame, 250, 55 + 75, 6, 6, 202), 0) << "the item in yellow";
    EXPECT_GT(count_colour(Frame, 47, 55 + 27, 7, 7, 203), 4) << "the start in white";
    EXPECT_EQ(count_colour(Frame, 0, 10, 320, 190, 201) + count_colour(Frame, 0, 10, 320, 190, 202),
              count_colour(Frame, 195, 45, 70, 100, 201) +
                  count_colour(Frame, 195, 45, 70, 100, 202))
        << "no block in the enemies' or items' colours";
}

} // namespace
