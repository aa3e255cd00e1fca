// Enemies: pace, turns at walls and stops, drops, and their contacts with
// the player (stomp and bounce, side touches).
#include "play/play.h"
#include "play_fixture.h"

namespace {

class EnemyTest : public PlayWorld {
protected:
    // A 640 x 300 level with a floor whose top is level row 200, and the
    // player parked on a ledge high above it.
    void floor_level(std::vector<SolidRect> extra = {}, unsigned enemy_count = 1)
    {
        // The player at row 20 stands on the ledge (20 + 24 = 44), out of the enemy's way. Call
        // this before put_enemy, since make_level replaces the enemy records.
        extra.push_back({0, 200, 640, 100});
        extra.push_back({140, 44, 40, 4});
        make_level(640, 300, extra, enemy_count);
        put_player(150, 20);
    }
    // Enemy 0's x after each of n frames.
    std::vector<long> xs(int n)
    {
        std::vector<long> out;
        for (int i = 0; i < n; i++) {
            frame();
            out.push_back(enemies[0].x);
        }
        return out;
    }
};

TEST_F(EnemyTest, StepsOnePixelEveryThirdFrameFacingItsWay)
{
    floor_level();
    put_enemy(0, 2, 300, 184);
    // The steps fall in frames 3, 6 and 9. put_enemy leaves the enemy walking left, so x goes
    // down.
    EXPECT_EQ(xs(9), (std::vector<long>{300, 300, 299, 299, 299, 298, 298, 298, 297}));
    EXPECT_EQ(enemies[0].Dir, 0);
    // The fixture gives kind 2 the colours 52 for Bitmap1 and 62 for Bitmap2, so one pixel tells
    // which way the drawn sprite faces. Level rows lie 10 rows lower in Vir1.
    EXPECT_EQ(getpixel(Vir1, 297 + 2, 184 + 10 + 2), 52);
    enemies[0].xdec = 0;
    enemies[0].xinc = 1;
    xs(3);
    EXPECT_EQ(enemies[0].x, 298);
    EXPECT_EQ(getpixel(Vir1, 298 + 2, 184 + 10 + 2), 62);
}

TEST_F(EnemyTest, TurnsAtStopsAndWalls)
{
    // Stops and walls bound the enemy's box, not its x: with a right limit of 330, the largest x
    // is 330 - 16 = 314. A stop of -100 lies outside the level and is not reached.
    struct Case {
        const char *name;
        std::vector<SolidRect> walls;
        long stop1, stop2;
        long min_x, max_x;
    } cases[] = {
        {"two stops", {}, 260, 330, 260, 330 - 16},
        {"stops given right first", {}, 330, 260, 260, 330 - 16},
        {"two walls", {{250, 150, 10, 50}, {340, 150, 10, 50}}, -100, -100, 260, 340 - 16},
        {"wall and stop", {{250, 150, 10, 50}}, 320, -100, 260, 320 - 16},
        {"level edges", {}, -100, -100, 0, 640 - 16},
    };
    for (const Case &c : cases) {
        // Gives each case a fresh world. The test framework's own SetUp and TearDown still pair up
        // with these calls.
        TearDown();
        SetUp();
        floor_level(c.walls);
        put_enemy(0, 0, 290, 184, c.stop1, c.stop2);
        long lo = 290, hi = 290;
        // 4200 frames give about 1400 steps. The longest case, the level edges, needs 290 steps
        // left and 624 right, so both limits are reached.
        for (long x : xs(3 * 2 * 700)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        EXPECT_EQ(lo, c.min_x) << c.name;
        EXPECT_EQ(hi, c.max_x) << c.name;
    }
}

TEST_F(EnemyTest, TurnHappensInTheFrameTheEdgeReachesTheStop)
{
    floor_level();
    put_enemy(0, 0, 261, 184, 260, 400);
    // The third frame steps from 261 to 260 with the direction unchanged; the turn shows only
    // after the next frame.
    xs(3);
    ASSERT_EQ(enemies[0].x, 260);
    EXPECT_EQ(enemies[0].xinc, 0);
    frame();
    EXPECT_EQ(enemies[0].xinc, 1);
    EXPECT_EQ(enemies[0].xdec, 0);
}

TEST_F(EnemyTest, BlockedOnBothSidesEndsTheFrameWalkingLeft)
{
    // The walls leave columns 290 to 305 free, exactly the enemy's 16 pixels, so it touches both
    // at once. It is started to the right so that walking left must come from the frame itself.
    floor_level({{280, 150, 10, 50}, {306, 150, 10, 50}});
    put_enemy(0, 0, 290, 184);
    enemies[0].xdec = 0;
    enemies[0].xinc = 1;
    frame();
    EXPECT_EQ(enemies[0].xdec, 1);
    EXPECT_EQ(enemies[0].xinc, 0);
}

TEST_F(EnemyTest, DropsOnePixelAFrameWithoutWalking)
{
    floor_level({{250, 150, 100, 10}});
    put_enemy(0, 0, 300, 110);
    // The bottom starts at 110 + 16 = 126 and the ledge is at 150, so the drop takes 24 frames. y
    // counts 10 more than the level row, hence 120 + i. fall is still set on arrival and is
    // cleared one frame later.
    for (int i = 1; i <= 24; i++) {
        frame();
        EXPECT_EQ(enemies[0].y, 120 + i);
        EXPECT_EQ(enemies[0].x, 300);
    }
    EXPECT_EQ(enemies[0].fall, 1);
    frame();
    EXPECT_EQ(enemies[0].y, 144);
    EXPECT_EQ(enemies[0].fall, 0);
}

TEST_F(EnemyTest, NeverDropsOnceItsBottomIsBelowRow189)
{
    // Level row 178 + 10 + 16 = 204: past the limit, it hangs and stays.
    floor_level();
    // The box ends at level row 194, six rows above the floor, so there is room to fall; the limit
    // is compared with y + 16 = 204.
    put_enemy(0, 0, 300, 178);
    xs(30);
    EXPECT_EQ(enemies[0].y, 188);
    EXPECT_EQ(enemies[0].x, 300);
}

TEST_F(EnemyTest, WithNoFloorStopsAtTheScreenBottomAndNeverWalks)
{
    make_level(640, 400, {{140, 44, 40, 4}}, 1);
    put_player(150, 20);
    put_enemy(0, 0, 300, 100);
    // From y = 110 the bottom needs 74 frames to get from 126 to 200; the other frames show that
    // it stays there without walking.
    xs(200);
    EXPECT_EQ(enemies[0].y + 16, 200);
    EXPECT_EQ(enemies[0].x, 300);
}

TEST_F(EnemyTest, AtColumnZeroWalkingLeftDoesNotStepButTheEdgeTurnsIt)
{
    floor_level();
    put_enemy(0, 0, 0, 184);
    frame();
    EXPECT_EQ(enemies[0].xinc, 1);
    xs(3);
    EXPECT_EQ(enemies[0].x, 1);
}

TEST_F(EnemyTest, StompKillsScoresAndBounces)
{
    // The score is 100 times kind + 1. The last case stomps while the player is blinking, which
    // must not prevent the kill.
    struct Case {
        int kind;
        int blink;
        unsigned long score;
    } cases[] = {{0, 0, 100}, {3, 0, 400}, {6, 1, 700}};
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        floor_level();
        put_enemy(0, c.kind, 300, 184, 290, 330);
        // The player's feet start 40 rows above the enemy's top. The stops keep the enemy's x
        // between 290 and 314, so its box stays under the player's columns 300 to 315.
        put_player(300, 120);
        Player.Blink = c.blink;
        Player.BlinkCount = 150;
        Player.Health = 3;
        int frames = 0;
        while (enemies[0].Visible == 1 && frames < 100) {
            frame();
            frames++;
        }
        EXPECT_EQ(enemies[0].Visible, 0) << c.kind;
        EXPECT_EQ(Player.Score, c.score) << c.kind;
        EXPECT_EQ(Player.jump, 1) << c.kind;
        EXPECT_EQ(Player.Health, 3) << c.kind;
        // The bounce rises from index 0 after a long fall: a full jump.
        long top = player_ly();
        for (int i = 0; i < 70; i++) {
            frame();
            top = std::min(top, player_ly());
        }
        // With its feet on the enemy's top the player's box is at 184 - 24 = 160, and a full jump
        // rises 42 rows from there, to 118.
        EXPECT_EQ(top, 184 - 24 - 42 + 0) << c.kind;
    }
}

TEST_F(EnemyTest, StompedScoreRisesFor40FramesThenTheEnemyIsGone)
{
    floor_level();
    put_enemy(0, 1, 300, 184);
    // Hides the enemy directly, without a stomp, so that update_enemies starts with the score
    // display. Calling it alone on a cleared Vir1 means that a pixel of colour 125 comes from that
    // pass.
    enemies[0].Visible = 0;
    int shown = 0;
    for (int i = 0; i < 60; i++) {
        clear(Vir1);
        update_enemies();
        int drawn = 0;
        for (int y = 0; y < 200 && !drawn; y++)
            for (int x = 280; x < 360 && !drawn; x++) drawn = getpixel(Vir1, x, y) == 125;
        shown += drawn;
    }
    EXPECT_EQ(shown, 40);
    EXPECT_EQ(enemies[0].Py, 10);
    EXPECT_EQ(enemies[0].x, 300);
}

TEST_F(EnemyTest, RisingPastAnEnemyKillsNothingFallingOntoItDoes)
{
    // The enemy stands still on a narrow ledge; the player jumps up beside
    // the ledge, its box overlapping the enemy's columns.
    floor_level({{296, 182, 8, 4}});
    // The ledge ends at column 303 and the player's box starts at 306, so it can rise past the
    // ledge while sharing columns 306 to 315 with the enemy.
    put_enemy(0, 0, 300, 166);
    enemies[0].xdec = 0;
    put_player(306, 176);
    frame();
    press_jump();
    long top = player_ly();
    for (int i = 0; i < 59; i++) {
        frame();
        top = std::min(top, player_ly());
    }
    // Makes sure that the feet rose above the enemy's top; otherwise its survival would prove
    // nothing, and the fall could not land on it.
    ASSERT_LT(top + 24, 166);
    EXPECT_EQ(enemies[0].Visible, 1);
    for (int i = 0; i < 60 && enemies[0].Visible; i++) frame();
    EXPECT_EQ(enemies[0].Visible, 0);
    EXPECT_EQ(Player.Score, 100u);
}

TEST_F(EnemyTest, SideTouchesHurtOnceAndNotWhileBlinking)
{
    struct Case {
        const char *name;
        long enemy_x;
        long player_x;
        int xinc, xdec;
    } cases[] = {
        {"enemy walks into the player's right side", 220, 200, 0, 0},
        {"player walks into the enemy on its left", 170, 200, 0, 1},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        floor_level();
        put_enemy(0, 0, c.enemy_x, 184, 200, 400);
        put_player(c.player_x, 176);
        Player.Health = 3;
        Player.xinc = c.xinc;
        Player.xdec = c.xdec;
        int frames = 0;
        while (Player.Health == 3 && frames < 200) {
            frame();
            frames++;
        }
        EXPECT_EQ(Player.Health, 2) << c.name;
        EXPECT_EQ(Player.Blink, 1) << c.name;
        // The blink starts at 200 and the frame of the hit already counts one down. The 150 frames
        // after it therefore all fall within the blink.
        EXPECT_EQ(Player.BlinkCount, 199) << c.name;
        for (int i = 0; i < 150; i++) frame();
        EXPECT_EQ(Player.Health, 2) << c.name;
    }
}

} // namespace
