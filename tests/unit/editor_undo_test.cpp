// Undo and redo against a table of states: after every sequence of undos
// and redos the picture's pixels and the bytes a save would write are
// those of the state reached.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "editor/naming.h"
#include "editor/open.h"
#include "editor/picture.h"
#include "editor/place.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "editor_fixture.h"
#include "exit_catcher.h"
#include "level/levelfile.h"

namespace {

// What an undo or redo must bring back: the save's bytes and the picture.
struct State {
    std::vector<unsigned char> bytes, pixels;
    int w = 0, h = 0;
};

class EditorUndo : public EditorWorld {
protected:
    static State capture()
    {
        return {save_bytes(), picture_pixels(), LevelData.LevelBitmap->w, LevelData.LevelBitmap->h};
    }
    struct Action {
        const char *what;
        std::function<void()> run;
    };

    // A drag of the select tool from picture pixel (x0, y0) to (x1, y1).
    static void select_drag(int x0, int y0, int x1, int y1)
    {
        mouse(x0, y0, 1);
        select_pass();
        mouse(x1, y1, 1);
        select_pass();
        mouse(x1, y1, 0);
        select_pass();
    }
    // The block tool held down at the first point and moved through the
    // others, let go at the last.
    static void paint(std::vector<std::pair<int, int>> points)
    {
        ItemType = 0;
        std::vector<MouseState> way;
        for (auto [x, y] : points) way.push_back({x, y, 1});
        way.back().b = 0;
        mouse(way[0].x, way[0].y, 1);
        script(std::vector<MouseState>(way.begin() + 1, way.end()));
        edit_level();
    }
    // 1 when the picture is what the records draw, as a rebuild draws it.
    static bool picture_is_drawn()
    {
        std::vector<unsigned char> now = picture_pixels();
        rebuild_picture();
        return picture_pixels() == now;
    }
    static void view(unsigned xoff, unsigned yoff)
    {
        LevelData.xoff = xoff;
        LevelData.yoff = yoff;
    }
    // The left button held in delete mode over each point in turn, then let go.
    static void drag_delete(std::vector<std::pair<int, int>> points)
    {
        Delete = 1;
        for (auto [x, y] : points) {
            mouse(x, y, 1);
            edit_level();
        }
        mouse(points.back().first, points.back().second, 0);
        edit_level();
        Delete = 0;
    }
    // Runs the actions, keeping the state before the first and after each;
    // every action must change the state, or its undo would prove nothing.
    std::vector<State> run(const std::vector<Action> &actions)
    {
        std::vector<State> states{capture()};
        for (const Action &a : actions) {
            a.run();
            states.push_back(capture());
            const State &before = states[states.size() - 2], &after = states.back();
            EXPECT_FALSE(after.bytes == before.bytes && after.pixels == before.pixels &&
                         after.w == before.w && after.h == before.h)
                << a.what << " changed nothing";
        }
        return states;
    }
    // Checks that the level is now in state s.
    static void expect_state(const State &s, const std::string &where)
    {
        State now = capture();
        EXPECT_EQ(now.bytes, s.bytes) << where;
        EXPECT_EQ(now.w, s.w) << where;
        EXPECT_EQ(now.h, s.h) << where;
        EXPECT_TRUE(now.pixels == s.pixels) << where << ": the picture differs";
    }
    // Walks a sequence of undos (-1) and redos (+1) from state `at`,
    // checking the state after each; returns the state reached.
    static size_t walk(const std::vector<State> &states, size_t at, const std::vector<int> &moves)
    {
        for (size_t i = 0; i < moves.size(); i++) {
            int moved = moves[i] < 0 ? undo_step() : redo_step();
            size_t want =
                moves[i] < 0 ? (at > 0 ? at - 1 : 0) : std::min(at + 1, states.size() - 1);
            EXPECT_EQ(moved, want != at) << "move " << i;
            at = want;
            expect_state(states[at],
                         "move " + std::to_string(i) + " to state " + std::to_string(at));
        }
        return at;
    }
};

TEST_F(EditorUndo, OpenedLevelThroughPlacingDeletingStartAndGrowth)
{
    // The PS box covers block 1; block 2 reaches past the right edge and
    // block 3 lies beyond it; block 4 is of no known kind.
    std::string path =
        write_level_file(400, 250, 60, 40,
                         {{1, 100, 100, 0, 0, 0, 0},
                          {5, 62, 42, 0, 0, 0, 0},
                          {2, 390, 20, 0, 0, 0, 0},
                          {3, 410, 30, 0, 0, 0, 0},
                          {40, 1, 2, 3, 4, 5, 6}},
                         {{2, 200, 150, 180, 0, 260, 0}}, {{1, 150, 60, 0, 0, 0, 0}});
    capture_stdout([&] { open_level(path.c_str()); });
    capture_stdout([] { prepare_screen(); });
    view(80, 0);
    const std::vector<Action> actions = {
        {"block", [] { click(51, 61); }},
        {"item over it",
         [] {
             ItemType = 2;
             click(55, 65);
             ItemType = 0;
         }},
        {"block over the item", [] { click(57, 67); }},
        {"enemy with stops",
         [] {
             place_enemy(121, 91, 101, 91, 181, 91);
             ItemType = 0;
         }},
        {"player start",
         [] {
             ItemType = 3;
             click(31, 171);
             ItemType = 0;
         }},
        {"delete a block",
         [] {
             drag_delete({{25, 115}});
         }},
        {"held growth right", [] { hold_growth(1, 0, 30); }},
        {"held growth down",
         [] {
             LevelData.yoff = 50;
             hold_growth(0, 1, 20);
         }},
        {"drag over three",
         [] {
             view(80, 0);
             drag_delete({{75, 75}, {60, 65}, {60, 65}});
         }},
        {"block in the new strip",
         [] {
             view(110, 70);
             click(296, 196);
         }},
        {"held growth both ways", [] { hold_growth(1, 1, 5); }},
        {"delete the enemy",
         [] {
             view(0, 0);
             drag_delete({{205, 100}});
         }},
    };
    std::vector<State> states = run(actions);
    ASSERT_EQ(LevelData.Length, 435u);
    ASSERT_EQ(LevelData.Height, 275u);
    ASSERT_EQ(LevelData.BlockCount, 6u);
    ASSERT_EQ(LevelData.EnemyCount, 1u);
    ASSERT_EQ(LevelData.ItemCount, 0u);
    EXPECT_EQ(level_edited(), 1);
    const size_t n = actions.size();
    size_t at = walk(states, n, std::vector<int>(n + 1, -1));
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(level_edited(), 0);
    at = walk(states, at, std::vector<int>(n + 1, +1));
    EXPECT_EQ(at, n);
    walk(states, at, {-1, -1, -1, +1, -1, -1, +1, +1, +1, -1, -1, -1, -1, -1, -1, -1, +1, +1, -1});
}

TEST_F(EditorUndo, NewActionAfterUndosDropsTheRedoSteps)
{
    new_level();
    click(101, 101);
    click(151, 101);
    State two = capture();
    ASSERT_EQ(undo_step(), 1);
    ASSERT_EQ(undo_step(), 1);
    State none = capture();
    click(201, 101);
    State other = capture();
    EXPECT_EQ(redo_step(), 0) << "the undone placements are gone";
    expect_state(other, "after the new placement");
    ASSERT_EQ(undo_step(), 1);
    expect_state(none, "back before it");
    EXPECT_EQ(undo_step(), 0);
    EXPECT_NE(two.bytes, other.bytes);
}

TEST_F(EditorUndo, NewLevelsFirstRebuildDrawsTheMarkerAndUndoTakesItAway)
{
    new_level();
    std::vector<State> states = run({
        {"block over the marker's place", [] { click(5, 15); }},
        {"its deletion",
         [] {
             drag_delete({{8, 18}});
         }},
    });
    EXPECT_GT(count_colour(LevelData.LevelBitmap, 0, 0, 16, 8, 125), 10)
        << "rebuilt with the marker";
    walk(states, 2, {-1, -1, +1, +1});
}

TEST_F(EditorUndo, RenameIsAStepToo)
{
    new_level();
    Naming = 1;
    start_naming();
    for (int key : {0x2D58, 0x0E08, 0x2C5A, 0x1C0D}) { // X, Backspace, Z, Enter
        gKey = key;
        name_key();
    }
    EXPECT_STREQ(LevelData.Name, "Z");
    ASSERT_EQ(undo_step(), 1);
    EXPECT_STREQ(LevelData.Name, "Test Level 6");
    ASSERT_EQ(redo_step(), 1);
    EXPECT_STREQ(LevelData.Name, "Z");
}

TEST_F(EditorUndo, PaintingAndTheSelectionsEdits)
{
    // Two blocks, an enemy patrolling from 120 to 200 and an item, all in
    // the box from Q (95, 55) to Q (200, 125); a block outside it.
    std::string path = write_level_file(
        400, 250, 60, 40,
        {{1, 100, 100, 0, 0, 0, 0}, {2, 116, 100, 0, 0, 0, 0}, {3, 300, 150, 0, 0, 0, 0}},
        {{2, 140, 80, 120, 0, 200, 0}}, {{1, 150, 60, 0, 0, 0, 0}});
    capture_stdout([&] { open_level(path.c_str()); });
    capture_stdout([] { prepare_screen(); });
    const std::vector<Action> actions = {
        // P from (50, 170) on: blocks at x 50, 66, 82 and 98, one step.
        {"paint a row",
         [] {
             paint({{51, 181}, {60, 181}, {75, 181}, {99, 182}, {99, 182}});
         }},
        {"select a box and move it by (32, 20)",
         [] {
             select_tool(1);
             select_drag(95, 65, 200, 135);
             ASSERT_EQ(selection_size(), 4u);
             select_drag(105, 115, 137, 135);
         }},
        {"copy, and paste past the right and bottom edges",
         [] {
             ASSERT_EQ(copy_selection(), SelectDone);
             view(80, 50);
             mouse(300, 200);
             ASSERT_EQ(paste_objects(), SelectDone);
         }},
        {"cut what was pasted", [] { ASSERT_EQ(cut_selection(), SelectDone); }},
        {"paste it at the top left",
         [] {
             view(0, 0);
             mouse(1, 11);
             ASSERT_EQ(paste_objects(), SelectDone);
         }},
        {"delete two painted blocks and the moved ones",
         [] {
             select_drag(60, 181, 60, 181);
             key_shifts = KB_SHIFT_FLAG;
             select_drag(83, 181, 83, 181);
             ASSERT_EQ(selection_size(), 2u) << "Shift adds";
             select_drag(120, 70, 240, 170);
             key_shifts = 0;
             ASSERT_EQ(selection_size(), 6u);
             ASSERT_EQ(delete_selection(), SelectDone);
         }},
    };
    std::vector<State> states = run(actions);
    ASSERT_EQ(LevelData.BlockCount, 5u);
    EXPECT_EQ(LevelData.EnemyCount, 1u);
    EXPECT_EQ(LevelData.ItemCount, 1u);
    EXPECT_GT(LevelData.Length, 400u);
    EXPECT_GT(LevelData.Height, 250u);
    EXPECT_TRUE(picture_is_drawn());
    const size_t n = actions.size();
    size_t at = walk(states, n, std::vector<int>(n + 1, -1));
    EXPECT_EQ(at, 0u);
    EXPECT_TRUE(picture_is_drawn());
    at = walk(states, at, std::vector<int>(n + 1, +1));
    EXPECT_EQ(at, n);
    walk(states, at, {-1, -1, -1, +1, -1, -1, +1, +1, +1, -1, -1, +1, -1});
    EXPECT_TRUE(picture_is_drawn());
}

TEST_F(EditorUndo, PaintedAndMovedObjectsAreWhereTheyWereTaken)
{
    new_level(1000, 600);
    paint({{51, 181}, {60, 181}, {75, 181}, {99, 182}, {99, 182}});
    ASSERT_EQ(LevelData.BlockCount, 4u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(LevelData.BlockPos[i].x, 50 + 16 * i);
        EXPECT_EQ(LevelData.BlockPos[i].y, 170);
    }
    ASSERT_EQ(undo_step(), 1);
    EXPECT_EQ(LevelData.BlockCount, 0u) << "the row is one step";
    // A diagonal drag steps across and down, so that the blocks touch.
    paint({{51, 181}, {70, 195}, {70, 195}});
    ASSERT_EQ(LevelData.BlockCount, 3u);
    EXPECT_EQ(LevelData.BlockPos[2].x, 66);
    EXPECT_EQ(LevelData.BlockPos[2].y, 182);
    // An enemy's stops move with it, and stay within 0 .. 65535.
    place_enemy(301, 111, 261, 111, 311, 111);
    select_tool(1);
    select_drag(305, 115, 305, 115);
    ASSERT_EQ(selection_size(), 1u);
    ASSERT_EQ(move_selection(-280, 15), SelectDone);
    const TItemPos &e = LevelData.EnemyPos[0];
    EXPECT_EQ(e.x, 20);
    EXPECT_EQ(e.y, 115);
    EXPECT_EQ(e.Stop1x, 0);
    EXPECT_EQ(e.Stop2x, 30);
    EXPECT_EQ(e.Stop2y, 115);
    // With the grid on, the object taken hold of lands on it.
    Grid = 1;
    select_drag(25, 131, 60, 140);
    EXPECT_EQ(e.x, 48);
    EXPECT_EQ(e.y, 112);
    Grid = 0;
    // Not past the file's limits.
    ASSERT_EQ(move_selection(-1000, -1000), SelectDone);
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 0);
}

} // namespace
