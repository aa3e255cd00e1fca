// The designer's tools over the view: the palette, the eyedropper, the
// overview, and what the frame lays over Canvas (the kind in hand, the
// readout row, the play backdrop under the level).
#include <gtest/gtest.h>

#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/overview.h"
#include "editor/palette.h"
#include "editor/place.h"
#include "editor/readout.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor/view.h"
#include "editor_fixture.h"

namespace {

class EditorTools : public EditorWorld {
protected:
    void TearDown() override
    {
        if (Panel == OverviewPanel) close_overview();
        release_frame();
        EditorWorld::TearDown();
    }
    // A key as the editor pass reads it.
    static void key(int code, int shifts = 0)
    {
        gKey = code;
        key_shifts = shifts;
        command_key();
        key_shifts = 0;
    }
    // The palette's cell of kind k, as a point in it.
    static std::pair<int, int> cell_of(int k)
    {
        for (int y = 11; y < 200; y++)
            for (int x = 0; x < 320; x++)
                if (palette_kind_at(x, y) == k) return {x + 2, y + 2};
        return {-1, -1};
    }
    // A left click in the pass step of an open panel, let go at once.
    static void panel_click(int x, int y)
    {
        mouse(x, y, 1);
        script({{x, y, 0}});
        if (Panel == PalettePanel)
            palette_pass();
        else
            overview_pass();
        mouse(x, y, 0);
    }
};

TEST_F(EditorTools, PaletteClickTakesAKindAndCloses)
{
    new_level();
    key(0x0F09);
    ASSERT_EQ(Panel, PalettePanel);
    compose_frame();
    EXPECT_GT(count_colour(Frame, 0, 10, 320, 190, 20 + 0), 0) << "the blocks' pictures";
    key(0x0332); // 2: the enemies
    auto [x, y] = cell_of(4);
    panel_click(x, y);
    EXPECT_EQ(Panel, NoPanel);
    EXPECT_EQ(ItemType, 1);
    EXPECT_EQ(ActiveEnemy, 4);
    EXPECT_EQ(mouse_b, 0) << "the click's release is waited for";

    // The tool bar's I shows the items; the current one is framed.
    ActiveItem = 1;
    key(0x0F09);
    draw = 0;
    mouse(116, 4, 1);
    script({{116, 4, 0}});
    tool_bar();
    draw = 1;
    compose_frame();
    EXPECT_EQ(count_colour(Frame, 0, 10, 320, 190, 50 + 4), 0) << "no enemies shown";
    auto [ix, iy] = cell_of(1);
    EXPECT_GT(count_colour(Frame, ix - 4, iy - 4, 30, 30, 240), 20) << "item 1 framed";
    panel_click(cell_of(2).first, cell_of(2).second);
    EXPECT_EQ(ItemType, 2);
    EXPECT_EQ(ActiveItem, 2);

    // Tab and Escape close it, taking nothing; a click beside the kinds does nothing.
    for (int closer : {0x0F09, 0x011B}) {
        key(0x0F09);
        panel_click(300, 185);
        EXPECT_EQ(Panel, PalettePanel);
        key(closer);
        EXPECT_EQ(Panel, NoPanel);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(ActiveItem, 2);
    }
}

TEST_F(EditorTools, EyedropperTakesTheToolAndKindOnTop)
{
    new_level();
    ActiveTexture = 7;
    click(101, 111); // block 7 at (100, 100)
    ActiveEnemy = 3;
    place_enemy(201, 111, 181, 111, 241, 111);
    ItemType = 2;
    ActiveItem = 2;
    click(106, 116); // item 2 at (105, 105), over the block
    ItemType = 3;
    click(41, 151); // the player start at (40, 140)
    struct Case {
        int x, y, tool, kind;
    };
    // Q = (x, y - 10): an item covers part of the block.
    const Case cases[] = {{101, 111, 0, 7}, {107, 117, 2, 2}, {114, 122, 2, 2},  {115, 121, 0, 7},
                          {210, 120, 1, 3}, {41, 151, 3, -1}, {300, 150, -1, -1}};
    for (const Case &c : cases) {
        ItemType = 0;
        ActiveTexture = ActiveEnemy = ActiveItem = 0;
        if (c.tool < 0) ItemType = 1;
        ActiveEnemy = c.tool == 1 ? 0 : 3;
        select_tool(1);
        mouse(c.x, c.y);
        key(0x1071);
        if (c.tool < 0) {
            EXPECT_EQ(ItemType, 1) << "nothing there: nothing changes";
            EXPECT_EQ(Selecting, 1);
            continue;
        }
        EXPECT_EQ(ItemType, c.tool) << c.x << "," << c.y;
        EXPECT_EQ(Selecting, 0);
        const int kinds[3] = {ActiveTexture, ActiveEnemy, ActiveItem};
        if (c.tool < 3) { EXPECT_EQ(kinds[c.tool], c.kind) << c.x << "," << c.y; }
    }
}

TEST_F(EditorTools, OverviewShowsTheWholeLevelAndMovesTheView)
{
    // 3200 x 950: a tenth of its size fills the view's width, 95 rows
    // high from row 47 of the view. A palette of distinct colours.
    new_level(3200, 950);
    for (int c = 0; c < 256; c++)
        Texture[0].Pal[c] = RGB{(unsigned char)(c / 4), (unsigned char)(c * 7 % 64),
                                (unsigned char)(c * 13 % 64), 0};
    for (int i = 0; i < 3; i++) {
        TItemPos &b = LevelData.BlockPos[LevelData.BlockCount++];
        b.ident = 2;
        b.x = 1000 * i + 600;
        b.y = 500;
    }
    LevelData.xoff = 1000;
    LevelData.yoff = 300;
    key(0x186F);
    ASSERT_EQ(Panel, OverviewPanel);
    compose_frame();
    // Block 2 is colour 22 (and the palette's own colour nearest to it).
    for (int i = 0; i < 3; i++) EXPECT_EQ(getpixel(Frame, 60 + 100 * i, 10 + 47 + 50), 22) << i;
    EXPECT_GT(count_colour(Frame, 100, 10 + 47 + 30, 32, 19, 250), 60) << "the view's frame";
    EXPECT_EQ(count_colour(Frame, 0, 10, 320, 190, OutsideColour), 320 * 95) << "below the level";
    panel_click(200, 110); // level (2000, 530) in the view's middle
    EXPECT_EQ(LevelData.xoff, 2000u - 160u);
    EXPECT_EQ(LevelData.yoff, 530u - 95u);
    panel_click(319, 199); // the level's bottom right: the view as far as it goes
    EXPECT_EQ(LevelData.xoff, 3200u - 320u);
    EXPECT_EQ(LevelData.yoff, 950u - 200u);
    EXPECT_EQ(Panel, OverviewPanel);
    key(0x011B);
    EXPECT_EQ(Panel, NoPanel);
    EXPECT_EQ(done, 0);
    key(0x186F);
    key(0x186F);
    EXPECT_EQ(Panel, NoPanel) << "o closes it too";
}

TEST_F(EditorTools, FrameShowsTheKindInHandAndTheReadoutRow)
{
    new_level();
    ActiveTexture = 3;
    compose_frame();
    EXPECT_GT(count_colour(Frame, 304, 0, 16, 9, 23), 60) << "block 3 in hand";
    EXPECT_EQ(count_colour(Canvas, 304, 0, 16, 9, 23), 0) << "on the frame only";
    ItemType = 2;
    compose_frame();
    EXPECT_GT(count_colour(Frame, 304, 0, 16, 9, 70), 60) << "item 0 in hand";
    EXPECT_EQ(count_colour(Frame, 0, 192, 320, 8, 250), 0);
    mouse(50, 40);
    key(0x2F76);
    EXPECT_EQ(readout_row_text(), "item 0 at 49,29  320x200");
    compose_frame();
    EXPECT_GT(count_colour(Frame, 0, 192, 320, 8, 250), 100) << "the readout's row";
    key(0x2F76);
    compose_frame();
    EXPECT_EQ(count_colour(Frame, 0, 192, 320, 8, 250), 0);
}

TEST_F(EditorTools, BackdropLiesUnderTheLevelAsPlayLaysIt)
{
    new_level(700, 400);
    BITMAP *backdrop = create_bitmap(320, 200);
    for (int x = 0; x < 320; x++) vline(backdrop, x, 0, 199, 100 + x % 50);
    LevelData.Background = backdrop;
    click(101, 11); // a block at (100, 0)
    LevelData.xoff = 300;
    key(0x3062);
    EXPECT_EQ(getpixel(Canvas, 10, 50), 100 + 310 % 320 % 50) << "the backdrop's column 310";
    EXPECT_EQ(getpixel(Canvas, 25, 50), 100 + 325 % 320 % 50) << "its next tile";
    LevelData.xoff = 0;
    LevelData.yoff = 100;
    view_copy();
    EXPECT_EQ(getpixel(Canvas, 5, 10 + 89), 100 + 5) << "level row 189";
    EXPECT_EQ(getpixel(Canvas, 5, 10 + 90), 0) << "nothing below row 189";
    LevelData.yoff = 0;
    view_copy();
    EXPECT_EQ(getpixel(Canvas, 100, 10), 20) << "the block over it";
    key(0x3062);
    EXPECT_EQ(getpixel(Canvas, 5, 50), 0) << "off again";
    LevelData.Background = nullptr;
    destroy_bitmap(backdrop);
}

} // namespace
