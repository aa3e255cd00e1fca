// The level properties page: the name and size typed in and kept in one
// step, a smaller size too; undo and redo bring back the size, name,
// picture and bytes; a size that would cut an object off (or put a patrol
// stop or the player start outside), one out of range and one too large
// for the memory are refused, naming why, and change nothing.
#include <gtest/gtest.h>

#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/open.h"
#include "editor/picture.h"
#include "editor/properties.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "level/levelmemory.h"
#include "shell/keycodes.h"

namespace {

class EditorProperties : public EditorWorld {
protected:
    void TearDown() override
    {
        set_level_memory_budget(0);
        EditorWorld::TearDown();
    }
    // An opened level 800 x 300: a block at (500, 100), an enemy at
    // (200, 50) patrolling 150 to 600, an item at (100, 250), the start at
    // (40, 60).
    void open_objects()
    {
        const std::string path =
            write_level_file(800, 300, 40, 60, {{2, 500, 100, 0, 0, 0, 0}},
                             {{1, 200, 50, 150, 0, 600, 0}}, {{0, 100, 250, 0, 0, 0, 0}});
        capture_stdout([&] {
            open_level(path.c_str());
            prepare_screen();
        });
    }
    static void type(const std::vector<int> &codes)
    {
        for (int code : codes) {
            gKey = code;
            command_key();
        }
    }
    static std::vector<int> text(const std::string &s)
    {
        std::vector<int> codes;
        for (char c : s) codes.push_back(static_cast<unsigned char>(c));
        return codes;
    }
    struct Level {
        std::vector<unsigned char> bytes, pixels;
        bool operator==(const Level &o) const { return bytes == o.bytes && pixels == o.pixels; }
    };
    static Level level() { return {save_bytes(), picture_pixels()}; }
};

TEST_F(EditorProperties, TypedNameAndSizesAreKeptAndUndone)
{
    open_objects();
    LevelData.xoff = 480;
    const Level before = level();
    type({KeyLowerP});
    ASSERT_EQ(Panel, PropertiesPanel);
    // The name field first: its text taken off and typed anew; then the
    // width and the height, each cleared and typed.
    std::vector<int> keys(8, KeyBackspace);
    for (int c : text("Hills")) keys.push_back(c);
    keys.push_back(KeyTab);
    keys.insert(keys.end(), 3, KeyBackspace);
    for (int c : text("x6y40")) keys.push_back(c); // letters are no digits
    keys.push_back(ScanDown << 8);
    keys.insert(keys.end(), 3, KeyBackspace);
    for (int c : text("1000")) keys.push_back(c);
    type(keys);
    compose_frame(); // the page draws over the view
    type({KeyEnter});
    EXPECT_EQ(Panel, NoPanel) << properties_message();
    EXPECT_STREQ(LevelData.Name, "Hills");
    EXPECT_EQ(LevelData.Length, 640u);
    EXPECT_EQ(LevelData.Height, 1000u);
    EXPECT_EQ(LevelData.LevelBitmap->w, 640);
    EXPECT_EQ(LevelData.xoff, 320u) << "the view stays within the level";
    const Level after = level();
    ASSERT_TRUE(undo_step()); // the name and the size, in one step
    EXPECT_STREQ(LevelData.Name, "Old Name");
    EXPECT_EQ(LevelData.Length, 800u);
    EXPECT_EQ(LevelData.Height, 300u);
    EXPECT_TRUE(level() == before);
    EXPECT_FALSE(undo_step()) << "nothing before it";
    ASSERT_TRUE(redo_step());
    EXPECT_TRUE(level() == after);
    // The name alone, and the size alone, are a step each too.
    ASSERT_EQ(apply_properties("Only Name", 640, 1000), "");
    ASSERT_EQ(apply_properties("Only Name", 700, 1000), "");
    ASSERT_TRUE(undo_step());
    EXPECT_EQ(LevelData.Length, 640u);
    EXPECT_STREQ(LevelData.Name, "Only Name");
    ASSERT_TRUE(undo_step());
    EXPECT_STREQ(LevelData.Name, "Hills");
    EXPECT_TRUE(level() == after);
}

TEST_F(EditorProperties, SizesThatCutOffOrDoNotFitAreRefused)
{
    open_objects();
    const struct {
        unsigned long w, h;
        const char *message;
    } cases[] = {
        {800, 257, "Cuts off item 0 at 100,250!"},             // it ends at row 258
        {515, 300, "Cuts off block 2 at 500,100 and 1 more!"}, // and the patrol's end
        {599, 300, "Cuts off enemy 1 at 200,50!"},             // its patrol reaches 600
        {560, 200, "Cuts off enemy 1 at 200,50 and 1 more!"},  // and the item
        {55, 300, "Cuts off block 2 at 500,100 and 3 more!"},  // the start too
        {0, 300, "Width and height are 1 to 65535!"},
        {800, 65536, "Width and height are 1 to 65535!"},
    };
    const Level before = level();
    for (const auto &c : cases) {
        EXPECT_EQ(apply_properties("Old Name", c.w, c.h), c.message) << c.w << " x " << c.h;
        EXPECT_TRUE(level() == before) << c.w << " x " << c.h;
    }
    EXPECT_EQ(apply_properties("Old Name", 600, 258), "") << "the patrol's end and the item fit";
    set_level_memory_budget(1 << 20);
    EXPECT_EQ(apply_properties("Old Name", 4000, 4000), "Too little memory for 4000 x 4000!");
    EXPECT_EQ(LevelData.Length, 600u);
    // On the page, a refusal keeps it open with the message.
    type({KeyLowerP, KeyTab, KeyBackspace, KeyBackspace, KeyBackspace, '1', KeyEnter});
    EXPECT_EQ(Panel, PropertiesPanel);
    EXPECT_EQ(properties_message().rfind("Cuts off ", 0), 0u) << properties_message();
    type({KeyEscape});
    EXPECT_EQ(Panel, NoPanel);
    EXPECT_EQ(done, 0) << "Escape closed the page, not the editor";
    EXPECT_EQ(LevelData.Length, 600u);
}

} // namespace
