// The pause, through the real frame loop: keys read one a frame, as play
// reads them from the key buffer, and a timer thread standing in for the
// display's refresh. A run with a pause in it ends in exactly the
// state of a run without, short by the paused frames; a jump key pressed
// while paused starts nothing; Escape in the pause goes back to play.
#include <allegro.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "game/loop.h"
#include "level/globals.h"
#include "play/controls.h"
#include "play/play.h"
#include "play_fixture.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"

namespace {

// Keys as the key buffer holds them: x, p, Escape.
const int Other = 0x2D78;
const int P = KeyLowerP;
const int Escape = KeyEscape;

class PauseTest : public PlayWorld {
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        clear_keys();
    }
    void TearDown() override
    {
        clear_keys();
        PlayWorld::TearDown();
    }

    // A floor, a walking enemy and an item in view; the player stands,
    // blinking after a hit.
    void build()
    {
        make_level(640, 200, {{0, 180, 640, 20}}, 1, 1);
        put_player(40, 180 - 24);
        put_enemy(0, 2, 200, 180 - 16, 120, 300);
        put_item(0, 1, 90, 150);
        Player.Blink = 1;
        Player.BlinkCount = 200;
        Player.Score = 10;
    }

    // The keys play reads, the next one, and whether the jump key was
    // pressed while paused.
    static inline std::vector<int> Keys;
    static inline size_t NextKey = 0;
    static inline int Jumped = 0;
    static int key_waiting() { return 1; }
    // The next key, then Escape; once play is paused, the jump key is
    // pressed first, as the key callback takes it amid a paused pass.
    static int read_key()
    {
        if (PlayPaused && !Jumped) {
            Jumped = 1;
            KeyRelease(0x48);
        }
        return NextKey < Keys.size() ? Keys[NextKey++] : Escape;
    }

    // Plays the keys, one a frame, then Escape.
    void play(const std::vector<int> &keys)
    {
        PlayWorld::TearDown();
        PlayWorld::SetUp();
        build();
        Player.xinc = 1;
        Keys = keys;
        NextKey = 0;
        Jumped = 0;
        set_key_hooks(key_waiting, read_key);
        std::atomic<int> stop{0};
        std::thread refresh([&] {
            while (!stop) {
                WaitRefr();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        play_loop();
        stop = 1;
        refresh.join();
        set_key_hooks(nullptr, nullptr);
        JumpedWhilePaused = Jumped;
    }

    // What play has made of the level: every moving part and the frame.
    std::vector<long> state() const
    {
        std::vector<long> s = {Player.x,       Player.y,           Player.jump,       Player.fall,
                               JumpPathNum,    Player.Blink,       Player.BlinkCount, Player.fot,
                               FotChange,      (long)Player.Score, Player.Health,     Player.Dir,
                               LevelData.xoff, LevelData.yoff};
        for (const TItemPos &e : enemies)
            s.insert(s.end(), {e.x, e.y, e.Dir, e.WalkDelay, e.Visible, e.xdec, e.xinc, e.Py});
        for (const TItemPos &t : items) s.insert(s.end(), {t.Visible, t.Py, t.PyDel});
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) s.push_back(Vir1->line[y][x]);
        return s;
    }

    int JumpedWhilePaused = 0;
};

TEST_F(PauseTest, APauseLeavesOutOnlyThePausedFrames)
{
    // 30 frames with other keys, then the Escape frame: 31 updates.
    play(std::vector<int>(30, Other));
    const std::vector<long> plain = state();
    EXPECT_EQ(JumpedWhilePaused, 0);
    EXPECT_LT(Player.BlinkCount, 200) << "the frames ran";

    // p after 10 frames; 8 frames paused; p again runs its frame, then 19
    // more and the Escape frame: 31 updates again.
    std::vector<int> keys(10, Other);
    keys.push_back(P);
    keys.insert(keys.end(), 8, Other);
    keys.push_back(P);
    keys.insert(keys.end(), 19, Other);
    play(keys);
    EXPECT_EQ(JumpedWhilePaused, 1) << "the jump key was pressed while paused";
    EXPECT_EQ(state(), plain);
    EXPECT_EQ(PlayPaused, 0);
}

// Escape in the pause menu goes back to play, without a frame of its own;
// Escape in play then quits.
TEST_F(PauseTest, EscapeInThePauseGoesBackToPlay)
{
    std::vector<int> keys(5, Other);
    keys.push_back(P);
    keys.insert(keys.end(), 3, Other);
    keys.push_back(Escape);
    play(keys);
    const std::vector<long> paused = state();
    EXPECT_EQ(PlayPaused, 0) << "the pause ends with play";

    // Five frames and the Escape frame that quit: the paused ones and the
    // Escape that left the menu ran none.
    play(std::vector<int>(5, Other));
    EXPECT_EQ(state(), paused);
}

} // namespace
