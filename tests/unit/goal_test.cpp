// The goal: the player's right edge at the level's right end; the frame
// loop ended there under the level's panel; the panel's texts; game time.
#include "game/goal.h"
#include "game/loop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "game/demo.h"
#include "game/panel.h"
#include "game/records.h"
#include "play/controls.h"
#include "play/play.h"
#include "play/stats.h"
#include "play_fixture.h"
#include "records_scratch.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"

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

namespace {

// A floor and the player 36 pixels short of the right end of a 352-wide
// level, walking right: the 36th frame completes the level.
class GoalRun : public PlayWorld {
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        make_level(352, 200, {{0, 180, 352, 20}}, 1, 2);
        put_player(300, 156);
        put_enemy(0, 0, 40, 164, 20, 100);
        put_item(0, 0, 200, 100);
        put_item(1, 1, 320, 100);
        items[1].Visible = 0;
        Player.xinc = 1;
    }
    // The script of a run: `passes` passes without a key, then `key`.
    static std::vector<int> after(int passes, int key)
    {
        std::vector<int> script(passes, 0);
        script.push_back(key);
        return script;
    }
};

TEST_F(GoalRun, TheCompletingFrameEndsPlayUnderThePanel)
{
    // Keys read on the panel move nothing; the jump key goes on.
    run_loop(after(60, KeyLowerE));
    EXPECT_EQ(PlayEnd, EndComplete);
    EXPECT_EQ(LevelFrames, 36u) << "the frames from the first to the completing one";
    EXPECT_EQ(player_lx(), 336);
    EXPECT_EQ(PlayPaused, 0) << "the panel's hold on the jump is let go";
    EXPECT_EQ(getpixel(screen, 24, 100), 100) << "the panel's frame on the screen";
    int title = 0;
    for (int x = 24; x < 296; x++) title += getpixel(screen, x, 38) == 125;
    EXPECT_GT(title, 0) << "its title";

    // Escape on the panel quits; so does the close button, which reads as it.
    TearDown();
    SetUp();
    run_loop(after(60, KeyEscape));
    EXPECT_EQ(PlayEnd, EndQuit);
    EXPECT_EQ(LevelFrames, 36u);
}

// A press made as the goal is reached (the jump key held down, pressed
// again and again) is dropped while the panel stands its first moments;
// one after that goes on.
TEST_F(GoalRun, ThePanelStandsItsHoldBeforeAPressGoesOn)
{
    PanelHoldMs = 150;
    using Clock = std::chrono::steady_clock;
    static Clock::time_point first_press;
    static int pressed = 0;
    pressed = 0;
    set_key_hooks([] { return 1; },
                  [] {
                      if (!PlayPaused) return 0;
                      if (!pressed++) first_press = Clock::now();
                      return static_cast<int>(KeyLowerE);
                  });
    std::atomic<int> stop{0};
    std::thread refresh([&] {
        while (!stop) {
            WaitRefr();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    play_loop();
    const auto stood = Clock::now() - first_press;
    stop = 1;
    refresh.join();
    set_key_hooks(nullptr, nullptr);
    EXPECT_EQ(PlayEnd, EndComplete);
    EXPECT_GT(pressed, 1) << "the first press, at once, did not go on";
    EXPECT_GE(stood, std::chrono::milliseconds(150));
}

// A demo played back to the goal shows its panel but is not the player's
// run: it keeps no record (no "New best", no level opened by it), where the
// same run played keeps one.
TEST_F(GoalRun, APlaybackKeepsNoRecords)
{
    forget_records();
    LevelHash = 0x1234;
    record_demo("fixture.lev", 1);
    run_loop(after(60, KeyLowerE));
    stop_demo();
    const Demo demo = recorded_demo();
    ASSERT_NE(find_record(LevelHash), nullptr) << "the run played keeps its record";
    forget_records();

    TearDown();
    SetUp();
    LevelHash = 0x1234;
    play_demo(demo);
    run_loop(after(60, KeyLowerE));
    stop_demo();
    EXPECT_EQ(PlayEnd, EndComplete);
    EXPECT_EQ(find_record(LevelHash), nullptr);
    std::FILE *f = std::fopen(records_path().c_str(), "r");
    EXPECT_EQ(f, nullptr) << "a records file was written";
    if (f) std::fclose(f);
    LevelHash = 0;
    reset_demo();
}

TEST_F(GoalRun, ThePanelShowsTheRun)
{
    TLevelResult r{};
    r.Name = "Short Walk";
    r.Score = 1250;
    r.Frames = 4321;
    r.Items = 1;
    r.AllItems = 2;
    r.AllEnemies = 1;
    r.HasRecords = 1;
    r.BestTime = 4321;
    r.BestScore = 2000;
    r.Beat = BeatTime;
    BITMAP *picture = create_bitmap(320, 200);
    clear_to_color(picture, 33);
    draw_level_panel(picture, r);
    // Each text where the panel writes it, in its colour.
    auto shows = [&](const std::string &text, int x, int y, int colour) {
        BITMAP *want = create_bitmap(text_length(font, text.c_str()), 8);
        clear_to_color(want, 0);
        textout_ex(want, font, text.c_str(), 0, 0, colour, -1);
        int wrong = 0;
        for (int j = 0; j < want->h; j++)
            for (int i = 0; i < want->w; i++)
                wrong += getpixel(picture, x + i, y + j) != getpixel(want, i, j);
        destroy_bitmap(want);
        return wrong == 0;
    };
    EXPECT_TRUE(shows("Score", 48, 68, 100));
    EXPECT_TRUE(shows("1250", 160, 68, 100));
    EXPECT_TRUE(shows("1 / 2", 160, 80, 100));
    EXPECT_TRUE(shows("0 / 1", 160, 92, 100));
    EXPECT_TRUE(shows("1:01.72", 160, 116, 100)) << "4321 frames at 70 a second";
    EXPECT_TRUE(shows("New best", 224, 134, 254)) << "the best time was beaten";
    EXPECT_TRUE(shows("2000", 160, 146, 100));
    EXPECT_FALSE(shows("New best", 224, 146, 254)) << "the best score was not";
    EXPECT_EQ(getpixel(picture, 10, 100), 33) << "the view stays beside the panel";
    destroy_bitmap(picture);
}

// The ending panel ends a series played through; a run begun on a chosen
// level ends under a panel of its own that names what was played.
TEST(EndingPanel, NamesWhatWasPlayed)
{
    BITMAP *picture = create_bitmap(320, 200);
    auto shows = [&](const std::string &text, int y, int centred) {
        BITMAP *want = create_bitmap(320, 8);
        clear_to_color(want, 0);
        const int colour = y == 36 ? 125 : 100;
        if (centred)
            textout_centre_ex(want, font, text.c_str(), 160, 0, colour, -1);
        else
            textout_ex(want, font, text.c_str(), 160, 0, colour, -1);
        int wrong = 0;
        for (int j = 0; j < 8; j++)
            for (int i = centred ? 0 : 160; i < (centred ? 320 : 224); i++)
                wrong +=
                    (getpixel(picture, i, y + j) == colour) != (getpixel(want, i, j) == colour);
        destroy_bitmap(want);
        return wrong == 0;
    };
    TSeriesTotals through{3, 1500, 9000, 2, "", 3};
    clear_to_color(picture, 0);
    draw_ending_panel(picture, through);
    EXPECT_TRUE(shows("All levels complete", 36, 1));
    EXPECT_TRUE(shows("3", 68, 0));
    TSeriesTotals chosen{1, 650, 5000, 0, "Deep Mines", 3};
    clear_to_color(picture, 0);
    draw_ending_panel(picture, chosen);
    EXPECT_TRUE(shows("End of the series", 36, 1));
    EXPECT_TRUE(shows("1 of 3", 68, 0));
    EXPECT_TRUE(shows("Deep Mines", 80, 0));
    destroy_bitmap(picture);
}

TEST(GameTime, ShowsMinutesSecondsAndHundredths)
{
    const struct {
        unsigned long frames;
        const char *text;
    } cases[] = {{0, "0:00.00"},          {1, "0:00.01"},
                 {69, "0:00.98"},         {70, "0:01.00"},
                 {4199, "0:59.98"},       {4200, "1:00.00"},
                 {4200 * 61, "61:00.00"}, {4200 * 10 + 35, "10:00.50"}};
    for (const auto &c : cases) EXPECT_EQ(game_time(c.frames).text, std::string(c.text));
}

// Game time counts the play frames and the frames of the death sequence,
// not the paused passes nor those on the panel.
TEST_F(PlayWorld, GameTimeCountsPlayAndTheDeathSequenceOnly)
{
    make_level(640, 200, {{0, 180, 640, 20}}, 1, 0);
    put_player(40, 156);
    put_enemy(0, 0, 57, 164, 0, 300);
    Player.Health = 1;
    // 30 frames (the enemy's touch and the death among them), p, 5 paused
    // passes, p (its frame runs), 20 frames, the Escape frame.
    std::vector<int> script(30, 0);
    script.push_back(KeyLowerP);
    script.insert(script.end(), 5, 0);
    script.push_back(KeyLowerP);
    script.insert(script.end(), 20, 0);
    run_loop(script);
    EXPECT_EQ(LevelDeaths, 1u);
    EXPECT_EQ(LevelFrames, 52u + (260 - 166)) << "52 play frames, 94 of the death from row 166";
}

} // namespace
