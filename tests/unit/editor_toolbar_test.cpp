// The tool bar's hit table and actions, and the kind changes by mouse button.
#include <gtest/gtest.h>

#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor_fixture.h"

namespace {

class EditorToolBar : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        new_level();
        draw = 0;
    }
    // A left click at column x of the tool bar, released on the first wait.
    void click(int x)
    {
        mouse(x, 4, 1);
        script({{x, 4, 0}});
        tool_bar();
    }
};

struct Label {
    int first, last; // columns that hit
    int item_type, delete_mode, done;
    int texture, enemy, item; // kinds after the click from 5, 5, 1
};

// Columns that hit each label, from the drawn text (the first column of a
// label never counts), and what a click there leaves behind.
const Label Labels[] = {
    {1, 7, 0, 0, 0, 5, 5, 1},     // T
    {17, 23, 0, 0, 0, 4, 5, 1},   // < blocks
    {25, 31, 0, 0, 0, 0, 5, 1},   // - blocks
    {33, 39, 0, 0, 0, 6, 5, 1},   // > blocks
    {57, 63, 1, 0, 0, 5, 5, 1},   // E
    {73, 79, 1, 0, 0, 5, 4, 1},   // < enemies
    {81, 87, 1, 0, 0, 5, 0, 1},   // - enemies
    {89, 95, 1, 0, 0, 5, 6, 1},   // > enemies
    {113, 119, 2, 0, 0, 5, 5, 1}, // I
    {129, 135, 2, 0, 0, 5, 5, 0}, // < items
    {137, 143, 2, 0, 0, 5, 5, 0}, // - items
    {145, 151, 2, 0, 0, 5, 5, 2}, // > items
    {161, 175, 3, 0, 0, 5, 5, 1}, // PS
    {185, 231, 1, 1, 0, 5, 5, 1}, // Delete (tool unchanged)
    {241, 271, 1, 0, 1, 5, 5, 1}, // Exit (tool unchanged)
};

TEST_F(EditorToolBar, EveryColumnHitsItsLabelOrNothing)
{
    for (int x = 0; x <= 320; x++) {
        ItemType = 1;
        Delete = 1;
        done = 0;
        ActiveTexture = 5;
        ActiveEnemy = 5;
        ActiveItem = 1;
        click(x);
        const Label *hit = nullptr;
        for (const Label &l : Labels)
            if (x >= l.first && x <= l.last) hit = &l;
        SCOPED_TRACE("column " + std::to_string(x));
        if (!hit) {
            EXPECT_EQ(ItemType, 1);
            EXPECT_EQ(Delete, 1);
            EXPECT_EQ(done, 0);
            EXPECT_EQ(mouse_b, 1) << "no label waited for the release";
            continue;
        }
        EXPECT_EQ(ItemType, hit->item_type);
        EXPECT_EQ(Delete, hit->delete_mode);
        EXPECT_EQ(done, hit->done);
        EXPECT_EQ(ActiveTexture, hit->texture);
        EXPECT_EQ(ActiveEnemy, hit->enemy);
        EXPECT_EQ(ActiveItem, hit->item);
        EXPECT_EQ(mouse_b, 0) << "the label waits for the release";
    }
}

TEST_F(EditorToolBar, KindsStepCyclically)
{
    click(20);
    EXPECT_EQ(ActiveTexture, 12);
    click(36);
    EXPECT_EQ(ActiveTexture, 0);
    click(76);
    EXPECT_EQ(ActiveEnemy, 6);
    click(92);
    EXPECT_EQ(ActiveEnemy, 0);
    click(148);
    click(148);
    click(148);
    EXPECT_EQ(ActiveItem, 0);
    click(132);
    EXPECT_EQ(ActiveItem, 2);
}

TEST_F(EditorToolBar, NoHitOverTheViewOrWithOtherButtons)
{
    draw = 1;
    click(244);
    EXPECT_EQ(done, 0);
    draw = 0;
    for (int b : {2, 3, 4, 5}) {
        mouse(244, 4, b);
        tool_bar();
        EXPECT_EQ(done, 0) << b;
    }
}

// Colour-240 pixels of the "Delete" label, counted while the button is held.
int HeldHighlight = -1;

TEST_F(EditorToolBar, PressedLabelIsHighlightedUntilTheRelease)
{
    mouse(190, 4, 1);
    MouseWait = [] {
        HeldHighlight = count_colour(Canvas, 184, 0, 48, 8, 240);
        mouse_b = 0;
    };
    tool_bar();
    EXPECT_GT(HeldHighlight, 50);
    EXPECT_EQ(count_colour(Canvas, 184, 0, 48, 8, 240), 0)
        << "the highlight is gone after the release";
    EXPECT_GT(count_colour(Canvas, 184, 0, 48, 8, 250), 50);
}

TEST_F(EditorToolBar, RightAndMiddleButtonsStepTheCurrentKind)
{
    draw = 1;
    struct Case {
        int tool, button, texture, enemy, item;
    };
    const Case cases[] = {
        {0, 2, 1, 0, 0}, {0, 4, 12, 0, 0}, {1, 2, 0, 1, 0}, {1, 4, 0, 6, 0},
        {2, 2, 0, 0, 1}, {2, 4, 0, 0, 2},  {3, 2, 0, 0, 0}, {3, 4, 0, 0, 0},
    };
    for (const Case &c : cases) {
        ItemType = c.tool;
        ActiveTexture = ActiveEnemy = ActiveItem = 0;
        mouse(100, 100, c.button);
        script({{100, 100, 0}});
        right_button();
        middle_button();
        EXPECT_EQ(ActiveTexture, c.texture);
        EXPECT_EQ(ActiveEnemy, c.enemy);
        EXPECT_EQ(ActiveItem, c.item);
        EXPECT_EQ(mouse_b, 0) << "waited for the release";
    }
    ItemType = 0;
    ActiveTexture = 0;
    for (int setting : {0, 1}) {
        draw = setting;
        Delete = setting;
        mouse(100, 100, 2);
        right_button();
        EXPECT_EQ(ActiveTexture, 0);
    }
}

} // namespace
