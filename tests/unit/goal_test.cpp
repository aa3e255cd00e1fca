// The goal condition: the player's right edge at the level's right end.
#include "play/goal.h"
#include "play_fixture.h"

namespace {

class GoalTest : public PlayWorld {};

// A level's width, the view's offset, the player's level column, and
// whether that is the goal. The player's box is 16 wide.
struct GoalCase {
    unsigned length, xoff;
    long lx;
    int complete;
};

TEST_F(GoalTest, RightEdgeAtTheRightEndCompletesTheLevel)
{
    const GoalCase cases[] = {
        {640, 320, 623, 0}, // one pixel short
        {640, 320, 624, 1}, // exactly at the end
        {330, 10, 313, 0},  // a width that is no multiple of 16
        {330, 10, 314, 1},
        {300, 0, 283, 0}, // narrower than the screen: the player can pass the end
        {300, 0, 284, 1},
        {640, 0, 100, 0}, // the start
    };
    for (const GoalCase &c : cases) {
        make_level(c.length, 200, {{0, 180, static_cast<int>(c.length), 20}});
        LevelData.xoff = c.xoff;
        put_player(c.lx, 156);
        EXPECT_EQ(level_complete(), c.complete)
            << "width " << c.length << ", view at " << c.xoff << ", player at " << c.lx;
    }
}

} // namespace
