// The designer's keys: the grid, the name entry, fast scrolling, undo and
// redo by key, and the readout in the window's title.
#include <gtest/gtest.h>

#include "editor/loop.h"
#include "editor/naming.h"
#include "editor/place.h"
#include "editor/readout.h"
#include "editor/records.h"
#include "editor/state.h"
#include "editor/view.h"
#include "editor_fixture.h"
#include "level/levelfile.h"

namespace {

// Feeds key codes to the editor and checks the level data, the drawn Canvas and the title text
// that result. A key goes through gKey and key_shifts to name_key while Naming is set, and to
// command_key otherwise, so a key that starts the name entry changes where the next one goes. Each
// test begins with an empty level of 2000 by 1000, larger than the 320 by 200 screen, which leaves
// room to scroll.
class EditorKeys : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        new_level(2000, 1000);
    }
    // A key as the editor pass reads it, with the given modifiers held.
    static void key(int code, int shifts = 0)
    {
        gKey = code;
        key_shifts = shifts;
        if (Naming)
            name_key();
        else
            command_key();
        // Modifiers are let go after each key, or a later click or key would still see them held.
        key_shifts = 0;
    }
    // Types the characters of `text` into the name entry.
    static void type(const char *text)
    {
        // The character travels in the low byte, so 'C' becomes 0x1E43; the high byte is the same
        // for each character. The cast keeps a negative char from overwriting the high byte.
        for (const char *c = text; *c; c++) key(0x1E00 | (unsigned char)*c);
    }
    // The text in the tool bar row of Canvas, read back through the font.
    static std::string tool_bar_row(int colour)
    {
        std::string text;
        BITMAP *glyph = create_bitmap(8, 8);
        // The 320 pixel row holds 40 cells of 8 pixels.
        for (int cell = 0; cell < 40; cell++) {
            char found = '?';
            // Each printable character is drawn in turn and compared with the cell until one
            // matches. Space comes first, so a cell without the colour reads as a space, and a
            // cell that matches nothing stays '?'.
            for (int ch = 32; ch < 127 && found == '?'; ch++) {
                clear_to_color(glyph, 0);
                char s[2] = {(char)ch, 0};
                textout_ex(glyph, font, s, 0, 0, colour, 0);
                bool same = true;
                // Only whether a pixel has the text colour is compared, so the background of the
                // row does not matter.
                for (int y = 0; y < 8 && same; y++)
                    for (int x = 0; x < 8 && same; x++)
                        same = (getpixel(Canvas, cell * 8 + x, y) == colour) ==
                               (getpixel(glyph, x, y) == colour);
                if (same) found = (char)ch;
            }
            text += found;
        }
        destroy_bitmap(glyph);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

TEST_F(EditorKeys, GridSnapsPAndTheStopsToMultiplesOf16)
{
    LevelData.xoff = 100;
    LevelData.yoff = 37;
    key(0x2267);
    ASSERT_EQ(Grid, 1);
    struct Case {
        int mx, my;
        long x, y;
    };
    // P = (xoff - 1 + mx, yoff - 11 + my), then rounded down.
    for (Case c : {Case{1, 11, 96, 32}, Case{17, 27, 112, 48}, Case{16, 26, 112, 48},
                   Case{15, 25, 112, 48}, Case{12, 22, 96, 48}}) {
        // With offsets 100 and 37, the mouse at (12, 22) gives 111 and 48: 111 falls to 96, while
        // 48 is already a multiple of 16 and stays.
        mouse(c.mx, c.my);
        EXPECT_EQ(place_x(), c.x) << c.mx;
        EXPECT_EQ(place_y(), c.y) << c.my;
    }
    // The enemy's raw point is (159, 86), which snaps to (144, 80). The stops start from x 174 and
    // 299 and snap to 160 and 288; the second stop's y goes from 125 to 112.
    place_enemy(60, 60, 75, 60, 200, 99);
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    const TItemPos &e = LevelData.EnemyPos[0];
    EXPECT_EQ(e.x, 144);
    EXPECT_EQ(e.y, 80);
    EXPECT_EQ(e.Stop1x, 160);
    EXPECT_EQ(e.Stop2x, 288);
    EXPECT_EQ(e.Stop2y, 112);
    key(0x2267);
    EXPECT_EQ(Grid, 0);
    // With the grid off again the raw value 100 - 1 + 17 = 116 comes through, where the grid gave
    // 112.
    mouse(17, 27);
    EXPECT_EQ(place_x(), 116);
}

TEST_F(EditorKeys, NameIsTypedInTheToolBarRow)
{
    ASSERT_STREQ(LevelData.Name, "Test Level 6");
    key(0x316E);
    ASSERT_EQ(Naming, 1);
    EXPECT_EQ(tool_bar_row(240), "Name: _");
    type("Cave of ");
    key(0x1E00 | 7); // not printable
    key(0x3B00);     // F1: no character
    EXPECT_EQ(tool_bar_row(240), "Name: Cave of _");
    // Two backspaces take off the space and the 'f', leaving "Cave o", so the next text continues
    // from there and is cut at 19 characters.
    key(0x0E08);
    key(0x0E08);
    type("f Doom and Gloom and more");
    EXPECT_EQ(tool_bar_row(240), "Name: Cave of Doom and Gl_") << "19 characters at most";
    key(0x1C0D);
    EXPECT_EQ(Naming, 0);
    EXPECT_STREQ(LevelData.Name, "Cave of Doom and Gl");
    EXPECT_EQ(tool_bar_row(250), "T <->  E <->  I <-> PS Delete Exit");
    std::string path = write_level_file(320, 200, 0, 0, {});
    save_level(path.c_str());
    // The name starts at byte 6 of the file; its 19 characters fill bytes 6 to 24 and the
    // terminating zero is byte 25.
    std::vector<unsigned char> b = file_bytes(path);
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 25), "Cave of Doom and Gl");
    EXPECT_EQ(b[25], 0);

    // Escape keeps the old name, and so does Enter with nothing typed.
    key(0x316E);
    type("Other");
    key(0x011B);
    EXPECT_EQ(Naming, 0);
    EXPECT_EQ(done, 0) << "Escape while naming does not leave the editor";
    key(0x316E);
    key(0x1C0D);
    EXPECT_STREQ(LevelData.Name, "Cave of Doom and Gl");
    // While a name is typed, the keys are its characters, not commands.
    key(0x316E);
    // This code toggled the grid in the test above; here its low byte is 'g', and that of the next
    // key is 'e'.
    key(0x2267);
    key(0x1265);
    EXPECT_EQ(Grid, 0);
    key(0x1C0D);
    EXPECT_STREQ(LevelData.Name, "ge");
}

TEST_F(EditorKeys, PagesMoveTheViewWithinTheLevel)
{
    struct Case {
        int key;
        unsigned xoff, yoff, want_x, want_y;
    };
    // Page Down and Page Up move by 190, the rows below the tool bar, and End and Home by 320. The
    // offsets stop at 0 and at level size less screen size: 700 + 190 is held at 1000 - 200 = 800,
    // and 1500 + 320 at 2000 - 320 = 1680.
    const Case cases[] = {
        {0x5100, 0, 0, 0, 190},     {0x5100, 0, 700, 0, 800},   {0x5100, 0, 800, 0, 800},
        {0x4900, 5, 300, 5, 110},   {0x4900, 5, 100, 5, 0},     {0x4F00, 0, 9, 320, 9},
        {0x4F00, 1500, 9, 1680, 9}, {0x4F00, 1680, 9, 1680, 9}, {0x4700, 700, 9, 380, 9},
        {0x4700, 200, 9, 0, 9},
    };
    for (const Case &c : cases) {
        LevelData.xoff = c.xoff;
        LevelData.yoff = c.yoff;
        key(c.key);
        EXPECT_EQ(LevelData.xoff, c.want_x) << std::hex << c.key << std::dec << " from " << c.xoff;
        EXPECT_EQ(LevelData.yoff, c.want_y) << std::hex << c.key << std::dec << " from " << c.yoff;
        // Paging must not enlarge the level, even when it is stopped at an edge.
        EXPECT_EQ(LevelData.Length, 2000u);
        EXPECT_EQ(LevelData.Height, 1000u);
    }
    putpixel(LevelData.LevelBitmap, 1700, 805, 33);
    LevelData.xoff = 1680;
    LevelData.yoff = 700;
    key(0x5100);
    // Page Down moves yoff from 700 to 800, so level pixel (1700, 805) lands at x 1700 - 1680 = 20
    // and y 805 - 800 + 10 = 15.
    EXPECT_EQ(getpixel(Canvas, 20, 15), 33) << "the view is copied";
}

TEST_F(EditorKeys, CtrlZUndoesCtrlYAndCtrlShiftZRedo)
{
    click(100, 100);
    click(150, 100);
    key(0x2C1A, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.BlockCount, 1u);
    key(0x2C1A, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.BlockCount, 0u);
    EXPECT_EQ(count_colour(Canvas, 0, 10, 320, 190, 20), 0) << "the view shows the undo";
    key(0x1519, KB_CTRL_FLAG);
    EXPECT_EQ(LevelData.BlockCount, 1u);
    // Ctrl+Shift+Z sends the same code as Ctrl+Z, so only the shift flag makes it a redo.
    key(0x2C1A, KB_CTRL_FLAG | KB_SHIFT_FLAG);
    EXPECT_EQ(LevelData.BlockCount, 2u);
    // The blocks stand 50 pixels apart and are 16 wide, so they do not overlap and both areas
    // count in full.
    EXPECT_EQ(count_colour(Canvas, 0, 10, 320, 190, 20), 2 * BlockW * BlockH);
    key(0x2C7A);
    key(0x1579);
    EXPECT_EQ(LevelData.BlockCount, 2u) << "z and y alone do nothing";
}

TEST_F(EditorKeys, ReadoutShowsToolKindPositionSizeAndGrid)
{
    LevelData.xoff = 100;
    struct Case {
        int item_type, kind, delete_mode, grid, mx, my;
        const char *want;
    };
    // The position is (xoff - 1 + mx, yoff - 11 + my), so the mouse at (50, 40) reads 149,29, or
    // 144,16 with the grid on. Row 10 and column 320 lie outside the view, and there the position
    // is left out.
    const Case cases[] = {
        {0, 7, 0, 0, 50, 40, "Vorkan Game 1 - block 7 - at 149,29 - 2000 x 1000"},
        {1, 3, 0, 0, 50, 11, "Vorkan Game 1 - enemy 3 - at 149,0 - 2000 x 1000"},
        {2, 2, 0, 1, 50, 40, "Vorkan Game 1 - item 2 - at 144,16 - 2000 x 1000 - grid"},
        {3, 0, 0, 0, 50, 40, "Vorkan Game 1 - player start - at 149,29 - 2000 x 1000"},
        {0, 0, 1, 0, 50, 40, "Vorkan Game 1 - delete - at 149,29 - 2000 x 1000"},
        {0, 0, 0, 0, 50, 10, "Vorkan Game 1 - block 0 - 2000 x 1000"},
        {0, 0, 0, 1, 320, 50, "Vorkan Game 1 - block 0 - 2000 x 1000 - grid"},
    };
    for (const Case &c : cases) {
        ItemType = c.item_type;
        // All three tools get the same number; the text must pick the one belonging to ItemType,
        // and none for the player start or in delete mode.
        ActiveTexture = ActiveEnemy = ActiveItem = c.kind;
        Delete = c.delete_mode;
        Grid = c.grid;
        mouse(c.mx, c.my);
        EXPECT_EQ(readout_text(), c.want);
    }
}

TEST_F(EditorKeys, PatrolStopsAreMarkedOnTheViewOnly)
{
    place_enemy(100, 100, 60, 120, 200, 120);
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    // Stops at level (59, 109) and (199, 109): a pin of colour 125 from there down.
    for (int x : {59, 199}) {
        // Level row 109 is drawn at Canvas row 119, since the view begins 10 rows down. The next
        // check finds a 3 by 3 flag to the right of the pin's top.
        EXPECT_EQ(count_colour(Canvas, x, 119, 1, 8, 125), 8) << x;
        EXPECT_EQ(count_colour(Canvas, x + 1, 119, 3, 3, 125), 9) << x;
    }
    EXPECT_EQ(count_colour(LevelData.LevelBitmap, 0, 0, 320, 200, 125), 0)
        << "nothing of the markers in the level picture";
    // Scrolled so that the enemy is out of view: its stops are not marked.
    LevelData.xoff = 400;
    // At offset 400 the view shows level columns 400 to 719, while the enemy stands at 99.
    view_copy();
    EXPECT_EQ(count_colour(Canvas, 0, 10, 320, 190, 125), 0);
    LevelData.xoff = 0;
    view_copy();
    EXPECT_EQ(count_colour(Canvas, 59, 119, 1, 8, 125), 8);
}

} // namespace
