// Quick clicks: a press and its release that reach one pump of SDL's events
// still count as a click held for one pass of the editor loop, through the
// real event pump and the editor's passes and waits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "shell/events.h"

namespace {

// The editor's waits on the real event pump; a wait with no event left
// would never end.
void pump_waiting_events()
{
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        throw std::runtime_error("the editor waits with no event left");
    pump_events();
}

class QuickClick : public EditorWorld {
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        new_level();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        MouseWait = pump_waiting_events;
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        release_frame();
        EditorWorld::TearDown();
    }
    // The pointer moved to picture pixel (x, y), as the window's events bring it.
    static void move(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // A press or release of an SDL mouse button.
    static void button(Uint8 b, int down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = b;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // A click at (x, y) whose press and release wait for the same pump.
    static void quick_click(int x, int y, Uint8 b = SDL_BUTTON_LEFT)
    {
        move(x, y);
        button(b, 1);
        button(b, 0);
    }
    // One pass of the editor loop, the frame flag up.
    static void pass()
    {
        Refr = 1;
        editor_pass();
    }
};

TEST_F(QuickClick, PlacesABlockAndADoubleClickPlacesTwo)
{
    quick_click(50, 100);
    pass();
    ASSERT_EQ(LevelData.BlockCount, 1u) << "the quick click was lost";
    EXPECT_EQ(LevelData.BlockPos[0].x, 49);
    EXPECT_EQ(LevelData.BlockPos[0].y, 89);
    EXPECT_EQ(mouse_b, 0) << "the release came with the next pump";
    EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));

    // Both clicks in one pump: the second press waits behind the first
    // release, the second click for the next pass.
    quick_click(100, 100);
    button(SDL_BUTTON_LEFT, 1);
    button(SDL_BUTTON_LEFT, 0);
    pass();
    EXPECT_EQ(LevelData.BlockCount, 2u);
    pass();
    ASSERT_EQ(LevelData.BlockCount, 3u) << "the double click's second click was lost";
    EXPECT_EQ(LevelData.BlockPos[2].x, 99);
    EXPECT_EQ(mouse_b, 0);
}

TEST_F(QuickClick, TakesAToolBarLabel)
{
    move(116, 4); // the pointer on "I", taken by a pass first
    pass();
    ASSERT_EQ(draw, 0);
    quick_click(116, 4);
    pass();
    EXPECT_EQ(ItemType, 2) << "the quick click on \"I\" was lost";
    EXPECT_EQ(mouse_b, 0);
    EXPECT_EQ(LevelData.BlockCount + LevelData.ItemCount, 0u);
}

TEST_F(QuickClick, SetsThePatrolStops)
{
    struct Case {
        Uint8 stop_button;
        int stop2x, stop2y; // where the second stop lies after the first
        int enemy_kind;     // the kind in hand after the pass
    };
    // A left click takes one stop; a right click takes both at once and,
    // held for the pass, then steps the kind on, as a held right button does.
    const Case cases[] = {{SDL_BUTTON_LEFT, 259, 139, 0}, {SDL_BUTTON_RIGHT, 179, 139, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stop_button);
        new_level();
        ItemType = 1;
        ActiveEnemy = 0;
        quick_click(200, 150);
        quick_click(180, 150, c.stop_button);
        if (c.stop_button == SDL_BUTTON_LEFT) quick_click(260, 150);
        pass();
        ASSERT_EQ(LevelData.EnemyCount, 1u) << "a quick click was lost";
        const TItemPos &e = LevelData.EnemyPos[0];
        EXPECT_EQ(e.x, 199);
        EXPECT_EQ(e.y, 139);
        EXPECT_EQ(e.Stop1x, 179);
        EXPECT_EQ(e.Stop1y, 139);
        EXPECT_EQ(e.Stop2x, c.stop2x);
        EXPECT_EQ(e.Stop2y, c.stop2y);
        EXPECT_EQ(ActiveEnemy, c.enemy_kind);
        EXPECT_EQ(mouse_b, 0);
        EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
    }
}

TEST_F(QuickClick, DeletesOneObjectAndAQuickDragPaintsFromThePress)
{
    // Delete mode over three blocks in one place: a quick click deletes the
    // highlighted one; a button left down would go on deleting in the next
    // passes, one more each time a block of another index is highlighted.
    for (int i = 0; i < 3; i++) {
        LevelData.BlockPos[i] = TItemPos{};
        LevelData.BlockPos[i].x = LevelData.BlockPos[i].y = 40;
    }
    LevelData.BlockCount = 3;
    Delete = 1;
    move(45, 55); // Q = (45, 45), inside the blocks
    pass();
    ASSERT_EQ(DeleteType, 0);
    quick_click(45, 55);
    for (int i = 0; i < 3; i++) pass();
    EXPECT_EQ(LevelData.BlockCount, 2u) << "the quick click deleted none, or more than one";

    // A drag of 32 pixels whose events all wait for one pump: the press
    // is taken where it was, and the blocks are painted along the way to
    // the release, as along a drag that the passes follow.
    Delete = 0;
    move(100, 150);
    button(SDL_BUTTON_LEFT, 1);
    move(116, 150);
    move(132, 150);
    button(SDL_BUTTON_LEFT, 0);
    pass();
    ASSERT_EQ(LevelData.BlockCount, 5u) << "not painted along the drag";
    EXPECT_EQ(LevelData.BlockPos[2].x, 99) << "the press was not taken where it was";
    EXPECT_EQ(LevelData.BlockPos[4].x, 99 + 2 * BlockW);
    EXPECT_EQ(mouse_b, 0);
}

} // namespace
