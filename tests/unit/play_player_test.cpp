// The player's frame: jump path, falls, probes, walls, screen limits,
// scrolling, walk animation and blinking, on small in-memory levels.
#include "play/play.h"
#include "play_fixture.h"

namespace {

// Steps the player frame by frame through levels made of solid rectangles and compares the globals
// Player, LevelData and JumpPathNum with worked-out positions. A test builds the level first, then
// places the player, sets the held directions and calls frame(). A jump is pressed only after one
// frame has let the player settle on the floor. Player.x and Player.y are screen positions and the
// view starts at screen row 10, so the level row is y + yoff - 10. The player's box is 16 wide and
// 24 high, so standing on row 200 puts its top at 176.
class PlayerTest : public PlayWorld {
protected:
    // A 640 x 300 level with a floor whose top is level row 200.
    void flat_level(std::vector<SolidRect> extra = {})
    {
        extra.push_back({0, 200, 640, 100});
        make_level(640, 300, extra);
        put_player(150, 176);
    }
    // Runs frames until the player, once in the air, stands again; returns
    // the rows moved in each frame spent in the air.
    std::vector<long> dy_until_standing(int limit = 400)
    {
        // Standing frames before take-off are skipped, since the loop stops on a standing frame
        // only once dy holds something. The landing frame itself is not recorded. A player who
        // never leaves the ground gives an empty list after limit frames.
        std::vector<long> dy;
        for (int i = 0; i < limit; i++) {
            long before = player_ly();
            frame();
            const bool airborne = Player.fall == 1 || Player.jump == 1;
            if (airborne)
                dy.push_back(player_ly() - before);
            else if (!dy.empty())
                break;
        }
        return dy;
    }
};

TEST_F(PlayerTest, JumpOnFlatGroundRises42In60FramesAndTakes121)
{
    flat_level();
    frame();
    ASSERT_EQ(Player.fall, 0);
    press_jump();
    std::vector<long> dy = dy_until_standing();
    // 60 frames of rise, one still frame at the top and 60 of descent make 121.
    ASSERT_EQ(dy.size(), 121u);
    long up = 0, down = 0;
    for (int i = 0; i < 60; i++) {
        EXPECT_EQ(dy[i], -JumpPath[i]) << "rise frame " << i;
        up -= dy[i];
    }
    EXPECT_EQ(dy[60], 0);
    for (int i = 61; i < 121; i++) {
        EXPECT_GE(dy[i], 0);
        down += dy[i];
    }
    EXPECT_EQ(up, 42);
    EXPECT_EQ(down, 42);
    EXPECT_EQ(player_ly(), 176);
    EXPECT_EQ(JumpPathNum, 0);
}

TEST_F(PlayerTest, FallAfterLandingContinuesFromTheIndex)
{
    // A ledge 20 rows up to the right: jump onto it, land mid-descent, walk off
    // its far end and fall along the remaining steps of the path.
    flat_level({{200, 180, 40, 20}});
    put_player(170, 176);
    frame();
    press_jump();
    Player.xinc = 1;
    // Standing alone would end the loop before take-off, so the column must also be past 200,
    // where the ledge begins.
    for (int i = 0; i < 200 && !(Player.fall == 0 && Player.jump == 0 && player_lx() > 200); i++) {
        frame();
        if (player_lx() >= 205) Player.xinc = 0;
    }
    // The ledge top is row 180, and 180 - 24 = 156.
    ASSERT_EQ(player_ly(), 156);
    Player.xinc = 1;
    const int index = JumpPathNum;
    ASSERT_GT(index, 0);
    int falls = 0;
    for (int i = 0; i < 300; i++) {
        // Read before the frame, because a falling frame moves by the step at the old index and
        // then lowers it. Index 60, the top of the jump, lies past the last step and moves
        // nothing; index 0 stays 0.
        const int n = JumpPathNum;
        const long before = player_ly();
        frame();
        if (Player.fall == 1) {
            if (falls == 0) { EXPECT_EQ(n, index); }
            EXPECT_EQ(player_ly() - before, n < 60 ? JumpPath[n] : 0) << "fall frame " << falls;
            EXPECT_EQ(JumpPathNum, n > 0 ? n - 1 : 0);
            falls++;
        } else if (falls > 0) {
            break;
        }
    }
    EXPECT_GT(falls, 20);
    EXPECT_EQ(player_ly(), 176);
}

TEST_F(PlayerTest, WalkingOffALedgeAfterAFullLandingFallsOnePixelAFrame)
{
    flat_level({{100, 150, 80, 50}});
    put_player(160, 126);
    frame();
    ASSERT_EQ(Player.fall, 0);
    ASSERT_EQ(JumpPathNum, 0);
    Player.xinc = 1;
    std::vector<long> dy = dy_until_standing();
    long fall = 0;
    for (long d : dy) {
        EXPECT_LE(d, 1);
        fall += d;
    }
    // From 126 on the ledge to 176 on the floor is 50 rows.
    EXPECT_EQ(fall, 50);
}

TEST_F(PlayerTest, HeadProbeStopsTheRiseOneRowIntoTheCeiling)
{
    // Ceiling bottom at level row 159: the player's top starts at row 176.
    flat_level({{100, 140, 200, 20}});
    frame();
    press_jump();
    long top = player_ly();
    // 40 frames are fewer than the 60 of a full rise, so jump being 0 afterwards shows that the
    // ceiling ended it, not the end of the path.
    for (int i = 0; i < 40; i++) {
        frame();
        top = std::min(top, player_ly());
    }
    EXPECT_EQ(top, 159);
    EXPECT_EQ(Player.jump, 0);
    std::vector<long> dy = dy_until_standing();
    EXPECT_EQ(player_ly(), 176);
}

TEST_F(PlayerTest, WallsBlockTheMoveButNotTheAnimation)
{
    struct Case {
        const char *name;
        int xinc, xdec;
        long wall_x;
        long start_x, end_x;
    } cases[] = {
        {"wall right", 1, 0, 166, 150, 150},
        {"wall left", 0, 1, 140, 150, 150},
        {"both held", 1, 1, 1000, 150, 150},
        {"free right", 1, 0, 1000, 150, 160},
    };
    for (const Case &c : cases) {
        // The fixture is rebuilt by hand for each case. Tearing down first pairs with the SetUp
        // already run for the test, and the last SetUp is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // A wall at 166 touches the right side of a player at 150 (150 + 16), and one at 140, 10
        // wide, touches the left. Column 1000 is outside the 640-wide level, so nothing is in the
        // way.
        flat_level({{static_cast<int>(c.wall_x), 100, 10, 100}});
        put_player(c.start_x, 176);
        Player.xinc = c.xinc;
        Player.xdec = c.xdec;
        std::vector<int> fots;
        for (int i = 0; i < 10; i++) {
            frame();
            fots.push_back(Player.fot);
        }
        EXPECT_EQ(player_lx(), c.end_x) << c.name;
        // The walk frame first changes on the sixth frame, then every fifth.
        EXPECT_EQ(fots, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1})) << c.name;
        // The eleventh frame brings the next change, back to 0: the walk has two frames.
        frame();
        EXPECT_EQ(Player.fot, 0) << c.name;
    }
}

TEST_F(PlayerTest, ScreenLimitsHoldThePlayerSideways)
{
    // A 320 x 200 level: never scrolled.
    make_level(320, 200, {{0, 180, 320, 20}});
    put_player(1, 100);
    Player.xdec = 1;
    for (int i = 0; i < 200; i++) frame();
    EXPECT_EQ(Player.x, 0u);
    EXPECT_EQ(player_ly(), 180 - 24);
    EXPECT_EQ(Player.fall, 0);
    Player.xdec = 0;
    Player.xinc = 1;
    for (int i = 0; i < 400; i++) frame();
    EXPECT_EQ(Player.x, 320u - 16);
    EXPECT_EQ(LevelData.xoff, 0u);
    EXPECT_EQ(LevelData.yoff, 0u);
}

TEST_F(PlayerTest, FourScrollRules)
{
    struct Case {
        const char *name;
        unsigned length, height, x, y, xoff, yoff;
        unsigned ex, ey, exoff, eyoff;
        int scroll;
    } cases[] = {
        {"right", 1000, 300, 221, 120, 0, 0, 220, 120, 1, 0, 1},
        {"right at level end", 1000, 300, 221, 120, 680, 0, 221, 120, 680, 0, 0},
        {"left", 1000, 300, 99, 120, 50, 0, 100, 120, 49, 0, 1},
        {"left at level start", 1000, 300, 99, 120, 0, 0, 99, 120, 0, 0, 0},
        {"down", 1000, 300, 150, 151, 0, 0, 150, 150, 0, 1, 1},
        {"down at limit", 1000, 300, 150, 151, 0, 100, 150, 151, 0, 100, 0},
        {"up", 1000, 300, 150, 99, 0, 20, 150, 100, 0, 19, 1},
        {"up at top", 1000, 300, 150, 99, 0, 0, 150, 99, 0, 0, 0},
        {"inside margins", 1000, 300, 150, 120, 10, 10, 150, 120, 10, 10, 0},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        // The floor lies exactly under the player's feet, so no fall mixes with the scroll. For
        // "down", 151 + 0 - 10 + 24 = 165.
        const int floor = static_cast<int>(c.y + c.yoff - 10 + 24);
        make_level(c.length, c.height, {{0, floor, static_cast<int>(c.length), 4}});
        LevelData.xoff = c.xoff;
        LevelData.yoff = c.yoff;
        Player.x = c.x;
        Player.y = c.y;
        frame();
        // A scroll moves the player back by what the offset gains, keeping the level position: 221
        // + 0 becomes 220 + 1. Offsets stop at length - 320 and height - 200, here 680 and 100.
        EXPECT_EQ(Player.x, c.ex) << c.name;
        EXPECT_EQ(Player.y, c.ey) << c.name;
        EXPECT_EQ(LevelData.xoff, c.exoff) << c.name;
        EXPECT_EQ(LevelData.yoff, c.eyoff) << c.name;
        EXPECT_EQ(LevelData.Scroll, c.scroll) << c.name;
    }
}

TEST_F(PlayerTest, StartRightOfTheMarginScrollsUntilColumn220)
{
    flat_level();
    Player.x = 300;
    Player.y = 176 + 10 - 0;
    int frames = 0;
    while (Player.x > 220 && frames < 200) {
        frame();
        frames++;
    }
    // One column a frame: 300 - 220 = 80.
    EXPECT_EQ(frames, 80);
    EXPECT_EQ(LevelData.xoff, 80u);
    EXPECT_EQ(player_lx(), 300);
}

TEST_F(PlayerTest, BlinkShowsThePlayerOn100Of200Frames)
{
    flat_level();
    Player.Blink = 1;
    Player.BlinkCount = 200;
    int shown = 0, last = 0;
    for (int i = 0; i < 200; i++) {
        frame();
        // Colour 40 belongs to the sprite for direction 0, walk frame 0, so it is found only on
        // frames that draw the player. last keeps the result of the final frame, which must show
        // him.
        last = getpixel(Vir1, Player.x + 4, Player.y + 4) == 40;
        shown += last;
    }
    EXPECT_EQ(shown, 100);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(Player.Blink, 0);
    EXPECT_EQ(Player.BlinkCount, 200);
}

TEST_F(PlayerTest, FrameDrawnFollowsDirAndWalkFrame)
{
    flat_level();
    // Each direction and walk frame has a colour of its own, so one pixel tells which sprite was
    // drawn.
    const int colours[2][2] = {{40, 41}, {42, 43}};
    for (int dir = 0; dir < 2; dir++)
        for (int fot = 0; fot < 2; fot++) {
            Player.Dir = dir;
            Player.fot = fot;
            frame();
            EXPECT_EQ(getpixel(Vir1, Player.x + 3, Player.y + 3), colours[dir][fot]);
        }
}

TEST_F(PlayerTest, LevelEdgesActAsWallsAndCeiling)
{
    // No blocks beside him: the level's left border holds the player.
    make_level(640, 150, {{0, 124, 100, 26}});
    put_player(0, 100);
    frame();
    EXPECT_EQ(Player.Colll, 1);
    EXPECT_EQ(Player.fall, 0);
    // A jump from near the top ends at the top edge; y never wraps.
    LevelData.yoff = 0;
    put_player(300, 20);
    make_level(640, 150, {{280, 44, 60, 4}});
    put_player(300, 20);
    frame();
    ASSERT_EQ(Player.fall, 0);
    press_jump();
    unsigned lowest_y = Player.y;
    for (int i = 0; i < 130; i++) {
        frame();
        lowest_y = std::min<unsigned>(lowest_y, Player.y);
    }
    // Only 20 rows are free above the player, less than the 42 of a full jump. Screen row 9 is
    // level row -1, so the rise stops one row past the edge, as it does one row into a ceiling.
    EXPECT_EQ(lowest_y, 9u);
    EXPECT_EQ(player_ly(), 20);
    // At the right end of the level the border is a wall too.
    make_level(640, 150, {{0, 124, 640, 26}});
    Player.xinc = 1;
    // 320 is the furthest scroll of a 640-wide level, so only the player can still move, over the
    // five columns left to the border.
    LevelData.xoff = 320;
    put_player(640 - 16 - 5, 100);
    for (int i = 0; i < 100; i++) frame();
    EXPECT_EQ(player_lx(), 640 - 16);
    EXPECT_EQ(Player.Collr, 1);
}

} // namespace
