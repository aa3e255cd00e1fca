// The pause menu through the real frame loop: each entry does what it says,
// the level choice starts only an open level, the settings pages open,
// Back and Backspace return, p ends the pause from any page, test-play offers no level choice, and
// a new pause opens on Resume. The keys of the panels and the menu, and the rule that a key's
// repeat does not go on from a panel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/loop.h"
#include "game/menukeys.h"
#include "game/records.h"
#include "game/series.h"
#include "level/globals.h"
#include "play/controls.h"
#include "play/options.h"
#include "play/play.h"
#include "play/stats.h"
#include "play_fixture.h"
#include "records_scratch.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "stderr_capture.h"

namespace {

const int P = KeyLowerP, Up = ScanUp << 8, Down = ScanDown << 8, Enter = KeyEnter, E = KeyLowerE,
          Back = KeyBackspace, Escape = KeyEscape;

class MenuRun : public PlayWorld {
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        const std::string series =
            testing::TempDir() + "menu_series_" + std::to_string(getpid()) + ".txt";
        std::ofstream(series) << "level1.lev\nlevel2.lev\nlevel3.lev\n";
        stderr_of([&] { load_series(series.c_str()); });
        std::remove(series.c_str());
        SeriesLevel = 0;
        forget_records();
        TLevelRecord before;
        stderr_of([&] { record_completion(Series[0].Info.Hash, "", 1, 1, 1, &before); });
        make_level(640, 200, {{0, 180, 640, 20}});
        put_player(40, 156);
    }
    void TearDown() override
    {
        Series.clear();
        SeriesLevel = -1;
        set_play_options({});
        forget_records();
        PlayWorld::TearDown();
    }
};

TEST_F(MenuRun, EachEntryDoesWhatItSays)
{
    const struct {
        const char *what;
        std::vector<int> keys; // Escape follows them
        int test_play;
        int end, chosen;
        unsigned long frames;
    } cases[] = {
        {"Resume goes on", {0, 0, 0, P, Enter, 0, 0}, 0, EndQuit, 0, 6},
        {"Up on the first entry stays there", {P, Up, Enter, 0}, 0, EndQuit, 0, 2},
        {"Restart level", {P, Down, Enter}, 0, EndRestart, 0, 0},
        {"Quit asks; Yes quits, and Down stops at the last entry",
         {P, Down, Down, Down, Down, Down, Down, Enter, Down, Down, Enter},
         0,
         EndQuit,
         0,
         0},
        {"the level choice starts on the level played",
         {P, Down, Down, Enter, E},
         0,
         EndChoose,
         0,
         0},
        {"a locked level is not started, an open one is",
         {P, Down, Down, Enter, Down, Down, Enter, Up, Enter},
         0,
         EndChoose,
         1,
         0},
        {"Back returns to the menu on Choose level",
         {P, Down, Down, Enter, Down, Down, Down, Enter, Up, Enter},
         0,
         EndRestart,
         0,
         0},
        {"so does Backspace", {P, Down, Down, Enter, Back, Up, Enter}, 0, EndRestart, 0, 0},
        {"so does Escape", {P, Down, Down, Enter, Escape, Up, Enter}, 0, EndRestart, 0, 0},
        {"Escape on the first page goes back to play", {0, P, Escape, 0, 0}, 0, EndQuit, 0, 4},
        {"Quit's No returns to the menu on Quit",
         {P, Down, Down, Down, Down, Down, Enter, Enter, Up, Up, Up, Up, Enter},
         0,
         EndRestart,
         0,
         0},
        {"so does Escape on Quit's question",
         {P, Down, Down, Down, Down, Down, Enter, Escape, Up, Up, Up, Up, Enter},
         0,
         EndRestart,
         0,
         0},
        {"Escape on the Controls page returns to the menu",
         {P, Down, Down, Down, Enter, Escape, Up, Up, Enter},
         0,
         EndRestart,
         0,
         0},
        {"p on the level choice ends the pause", {P, Down, Down, Enter, P, 0}, 0, EndQuit, 0, 3},
        {"test-play offers no level choice",
         {P, Down, Down, Down, Down, Enter, Down, Enter},
         1,
         EndQuit,
         0,
         0},
        {"Controls opens its page; Back returns to the menu on Controls",
         {P, Down, Down, Down, Enter, Back, Up, Up, Enter},
         0,
         EndRestart,
         0,
         0},
        {"so does Sound",
         {P, Down, Down, Down, Down, Enter, Back, Up, Up, Up, Enter},
         0,
         EndRestart,
         0,
         0},
        {"p on a settings page ends the pause",
         {P, Down, Down, Down, Enter, P, 0},
         0,
         EndQuit,
         0,
         3},
        {"a new pause opens on Resume", {P, Down, P, 0, P, Enter}, 0, EndQuit, 0, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        set_play_options({.test_play = c.test_play});
        ChosenLevel = -1;
        run_loop(c.keys);
        EXPECT_EQ(PlayEnd, c.end);
        if (c.end == EndChoose) { EXPECT_EQ(ChosenLevel, c.chosen); }
        EXPECT_EQ(LevelFrames, c.frames) << "the play frames that ran";
        EXPECT_EQ(PlayPaused, 0);
    }
}

// Enter on a locked level says which level opens it, under the list,
// until the focus moves.
TEST_F(MenuRun, ALockedLevelSaysWhichLevelOpensIt)
{
    const std::string why = "Complete " + Series[1].Info.Name + " first";
    auto shows_why = [&] {
        BITMAP *want = create_bitmap(320, 8);
        clear_to_color(want, 0);
        textout_centre_ex(want, font, why.c_str(), 160, 0, 254, -1);
        int wrong = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 320; x++)
                wrong += (getpixel(screen, x, 100 + y) == 254) != (getpixel(want, x, y) == 254);
        destroy_bitmap(want);
        return wrong == 0;
    };
    std::vector<int> seen(12, -1);
    // The level choice, Down twice to the third level (locked), Enter, then
    // Up; the pass after each key shows its picture.
    run_loop({P, Down, Down, Enter, Down, Down, Enter, 0, Up, 0, Up, Enter}, [&](size_t pass) {
        if (pass < seen.size()) seen[pass] = shows_why();
    });
    EXPECT_EQ(seen[6], 0) << "nothing said before Enter";
    EXPECT_EQ(seen[7], 1) << "the level that opens it";
    EXPECT_EQ(seen[9], 0) << "gone when the focus moves";
    EXPECT_EQ(PlayEnd, EndChoose) << "an open level is started";
    EXPECT_EQ(ChosenLevel, 0);
}

// A key press as the event pump hands it on.
void press(SDL_Keycode sym, Uint16 mod = 0, int repeat = 0)
{
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.state = SDL_PRESSED;
    e.repeat = repeat;
    e.keysym.sym = sym;
    e.keysym.mod = mod;
    input_key_event(e);
}

TEST(MenuKeys, KeysAndTheirCommands)
{
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        int command;
    } cases[] = {
        {SDLK_UP, 0, MenuUp},          {SDLK_KP_8, KMOD_NUM, MenuUp},
        {SDLK_DOWN, 0, MenuDown},      {SDLK_KP_2, 0, MenuDown},
        {SDLK_RETURN, 0, MenuChoose},  {SDLK_KP_ENTER, 0, MenuChoose},
        {SDLK_e, 0, MenuChoose},       {SDLK_e, KMOD_LSHIFT, MenuChoose},
        {SDLK_BACKSPACE, 0, MenuBack}, {SDLK_RETURN, KMOD_LALT, MenuNone},
        {SDLK_LEFT, 0, MenuLeft},      {SDLK_KP_6, 0, MenuRight},
        {SDLK_x, 0, MenuNone},         {SDLK_p, 0, MenuNone},
    };
    reset_input();
    for (const auto &c : cases) {
        press(c.key, c.mod);
        gKey = 0;
        get_input();
        EXPECT_EQ(menu_command(0), c.command) << SDL_GetKeyName(c.key) << " " << c.mod;
    }
    // A key held into a panel repeats: the menu moves on it, a panel does not.
    press(SDLK_RETURN, 0, 1);
    gKey = 0;
    get_input();
    EXPECT_EQ(menu_command(1), MenuNone);
    EXPECT_EQ(menu_command(0), MenuChoose);
    press(SDLK_RETURN);
    gKey = 0;
    get_input();
    EXPECT_EQ(menu_command(1), MenuChoose) << "a fresh press goes on";
    reset_input();
}

} // namespace
