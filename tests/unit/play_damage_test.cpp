// Hits, the death sequence's frames and the restart of the level.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "level/checkpoints.h"
#include "play/checkpoint.h"
#include "play/play.h"
#include "play/stats.h"
#include "play_fixture.h"
#include "shell/exits.h"

namespace {

// Plays the frame timer: sets Refr each time the frame code has cleared it
// and counts the frames that were shown. on_frame sees each frame on the
// screen before the next refresh lets the frame code go on.
class RefreshDriver {
public:
    // The thread starts running inside this initialiser list. Members are built in the order they
    // are declared, and thread_ comes last, so run() finds the other three ready.
    explicit RefreshDriver(std::function<void(int)> on_frame = {})
        : on_frame_(std::move(on_frame)), thread_([this] { run(); })
    {
    }
    ~RefreshDriver() { stop(); }
    // frames_ is a plain int shared with the thread, so it is read only after the join. A second
    // call, such as the destructor's, finds nothing to join and returns the same count.
    int stop()
    {
        if (thread_.joinable()) {
            stopping_ = true;
            thread_.join();
            // A refresh issued after the last frame must not reach the next
            // test's first frame.
            Refr = 0;
        }
        return frames_;
    }

private:
    // Alternates between issuing a refresh and waiting for Refr to fall back to 0, which counts as
    // one frame. issued keeps it from issuing a second refresh before the first is used.
    void run()
    {
        bool issued = false;
        while (!stopping_) {
            if (!issued) {
                WaitRefr();
                issued = true;
            } else if (Refr == 0) {
                frames_++;
                if (on_frame_) on_frame_(frames_);
                issued = false;
            } else {
                std::this_thread::yield();
            }
        }
        // stop() can end the loop after the last refresh was used but before the loop saw it;
        // without this check that frame would go uncounted.
        if (issued && Refr == 0) frames_++;
    }
    std::atomic<bool> stopping_{false};
    int frames_ = 0;
    std::function<void(int)> on_frame_;
    std::thread thread_;
};

class DamageTest : public PlayWorld {
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        Refr = 0;
        make_level(1000, 300, {{0, 200, 1000, 100}}, 2, 2);
        // Player and enemies stand on the floor: 176 + 24 = 200 and 184 + 16 = 200. make_level
        // replaces the records, so the put_ calls must follow it.
        put_player(150, 176);
        put_enemy(0, 1, 400, 184, 380, 440);
        put_enemy(1, 2, 600, 184, 580, 640);
        put_item(0, 0, 300, 150);
        put_item(1, 1, 320, 150);
    }
};

TEST_F(DamageTest, DeathSequenceFrameCounts)
{
    // The counts fit 260 - y0 from row 30 on (100 gives 160, 30 gives 230) and 200 - y0 for
    // smaller rows (29 gives 171), so rows 29 and 30 test both sides of the change.
    struct Case {
        unsigned y0;
        int frames;
    } cases[] = {{100, 160}, {20, 180}, {30, 230}, {29, 171}};
    for (const Case &c : cases) {
        Player.y = c.y0;
        RefreshDriver timer;
        player_die();
        EXPECT_EQ(timer.stop(), c.frames) << "from row " << c.y0;
    }
}

TEST_F(DamageTest, RestartPutsEverythingBack)
{
    // Wander off: scroll, collect, stomp, move the enemies.
    LevelData.xoff = 200;
    LevelData.yoff = 40;
    Player.x = 180;
    Player.y = 100;
    Player.Score = 975;
    Player.Health = 1;
    Player.Dir = 1;
    enemies[0].Visible = 0;
    enemies[1].x = 620;
    items[0].Visible = 0;
    JumpPathNum = 33;
    Player.jump = 1;
    clear_to_color(screen, 7);
    {
        RefreshDriver timer;
        player_hurt();
        EXPECT_EQ(timer.stop(), 160);
    }
    EXPECT_EQ(Player.x, Player.StartX);
    EXPECT_EQ(Player.y, Player.StartY);
    EXPECT_EQ(Player.Score, 0u);
    EXPECT_EQ(Player.Health, 3);
    EXPECT_EQ(Player.Blink, 1);
    EXPECT_EQ(Player.BlinkCount, 200);
    EXPECT_EQ(LevelData.xoff, 0u);
    EXPECT_EQ(LevelData.yoff, 0u) << "the view is back at the level's top";
    EXPECT_EQ(JumpPathNum, 33);
    EXPECT_EQ(Player.jump, 1);
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        EXPECT_EQ(enemies[i].Visible, 1);
        EXPECT_EQ(enemies[i].x, enemies[i].StartX);
        EXPECT_EQ(enemies[i].y, enemies[i].StartY);
    }
    EXPECT_EQ(items[0].Visible, 1);
    EXPECT_EQ(items[1].Visible, 1);
    EXPECT_EQ(getpixel(screen, 10, 100), 0) << "a black picture between death and restart";
    // Vir1 holds the restarted level, still, for a pause before the next
    // frame to lie over: the view, the status line's rule and the player.
    EXPECT_EQ(getpixel(Vir1, 10, 100), 3);
    EXPECT_EQ(getpixel(Vir1, 10, 9), 100);
    EXPECT_EQ(getpixel(Vir1, Player.StartX + 3, Player.StartY + 3), 42) << "facing left";
}

TEST_F(DamageTest, DeathFramesShowBitmap2FacingLeftAndNoItems)
{
    Player.y = 100;
    Player.Dir = 1;
    // The timer's thread writes these, so they are declared before it and read only after stop()
    // has joined it.
    int player_colour = -1, item_colour = -1, status_colour = -1;
    RefreshDriver timer([&](int n) {
        if (n != 1) return;
        // The first death frame shows the player one row up, at 99. The item at level row 150
        // would be at screen row 160.
        player_colour = getpixel(screen, 150 + 3, 99 + 3);
        item_colour = getpixel(screen, 300 + 3, 160 + 3);
        status_colour = getpixel(screen, 5, 9);
    });
    player_die();
    timer.stop();
    EXPECT_EQ(player_colour, 41);
    EXPECT_EQ(item_colour, 3) << "items are not drawn in the death frames";
    EXPECT_EQ(status_colour, 100);
}

TEST_F(DamageTest, ThreeSideTouchesEndInTheDeathSequence)
{
    enemies[1].Visible = 0;
    enemies[1].Py = 10;
    Player.Health = 3;
    // Far enough back for the first hit to pass the 200-frame check.
    int hits = 0, frames = 0, last_hit = -1000;
    RefreshDriver timer;
    // The enemy patrols 380..440; the player waits in its path.
    put_player(364, 176);
    while (hits < 3 && frames < 3000) {
        const int health = Player.Health;
        frame();
        frames++;
        // Compares for any change, because the third hit shows as a rise: the restart inside
        // frame() takes the health from 1 back to 3.
        if (Player.Health != health) {
            hits++;
            EXPECT_GE(frames - last_hit, 200) << "no hit while blinking";
            last_hit = frames;
        }
        if (Player.Health == 3 && hits == 3) break;
    }
    timer.stop();
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(Player.Health, 3);
    EXPECT_EQ(Player.Blink, 1);
    EXPECT_EQ(Player.BlinkCount, 199) << "the restarted player is not drawn in that frame";
    EXPECT_EQ(player_lx(), 364) << "back at the start (the view then scrolls)";
}

// The level's bottom edge is no floor: coming down onto it with no block
// under him, or onto the screen's bottom where the view can go no further,
// the player falls out of the level, and the death sequence restarts it.
// A block at the bottom holds him as any floor.
TEST_F(DamageTest, AFallOntoTheBottomEdgeIsAFallOutOfTheLevel)
{
    const struct {
        const char *what;
        unsigned w, h;
        std::vector<SolidRect> solids;
        unsigned yoff;
        long lx, ly;
        int walk, deaths;
    } cases[] = {
        {"nothing under him in a level lower than the view", 640, 150, {}, 0, 100, 60, 0, 1},
        {"nothing under him on the screen's bottom", 320, 200, {}, 0, 100, 60, 0, 1},
        {"a gap in the bottom floor, the view scrolling down to it",
         640,
         300,
         {{0, 284, 200, 16}, {240, 284, 400, 16}},
         60,
         150,
         260,
         1,
         1},
        {"a block at the bottom holds him", 640, 300, {{0, 284, 640, 16}}, 60, 150, 260, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        make_level(c.w, c.h, c.solids);
        LevelData.yoff = c.yoff;
        put_player(c.lx, c.ly);
        LevelDeaths = 0;
        RefreshDriver timer;
        for (int i = 0; i < 600 && LevelDeaths == 0; i++) {
            Player.xinc = c.walk;
            frame();
        }
        timer.stop();
        EXPECT_EQ(LevelDeaths, static_cast<unsigned long>(c.deaths));
        if (c.deaths) {
            EXPECT_EQ(Player.Health, 3);
            EXPECT_EQ(Player.x, Player.StartX) << "back at the start";
        } else {
            EXPECT_EQ(Player.fall, 0) << "he stands and can jump";
        }
    }
}

// A post passed is marked; the death sequence then restarts the level at
// it, health 3, with the score, items and enemies as they were when it was
// passed. With none passed the level's start it is.
TEST_F(DamageTest, ADeathRestartsAtTheLastCheckpointPassedAsItWasThen)
{
    Checkpoints = {{260, 168}, {700, 168}};
    items[0].Visible = 0;
    Player.Score = 25;
    Player.xinc = 1;
    for (int i = 0; i < 200 && CheckpointPassed < 0; i++) frame();
    ASSERT_EQ(CheckpointPassed, 0) << "the first post is passed on the way";
    Player.xinc = 0;
    const TItemPos enemy_then = enemies[0];
    // After it: another item, a stomped enemy, a hit, the view moved on.
    items[1].Visible = 0;
    enemies[1].Visible = 0;
    enemies[0].x += 30;
    Player.Score = 175;
    Player.Health = 1;
    {
        RefreshDriver timer;
        player_hurt();
    }
    EXPECT_EQ(Player.Health, 3);
    EXPECT_EQ(Player.Score, 25u);
    EXPECT_EQ(items[0].Visible, 0) << "taken before the post: still taken";
    EXPECT_EQ(items[1].Visible, 1) << "taken after it: back";
    EXPECT_EQ(enemies[1].Visible, 1);
    EXPECT_EQ(enemies[0].x, enemy_then.x);
    EXPECT_EQ(player_lx(), 260 + 4 - 8) << "standing at the post";
    EXPECT_EQ(player_ly(), 168 + 32 - 24);
    EXPECT_LE(Player.x, 220u) << "in view";
    EXPECT_EQ(CheckpointPassed, 0);

    // A new start of the level forgets it.
    start_play_state();
    EXPECT_EQ(CheckpointPassed, -1);
}

} // namespace
