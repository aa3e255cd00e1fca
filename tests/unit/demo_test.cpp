// Demos through the real frame loop and the real input path: key events
// pushed into SDL's queue by a thread of their own, at moments that fall
// in the middle of frames, and a refresh thread that ticks with jitter.
// What a recording ends in, its playback ends in, byte for byte, whatever
// the timing of either; the file keeps every run, is small, and refuses
// clearly what it cannot play.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exit_catcher.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "game/goal.h"
#include "game/loop.h"
#include "level/globals.h"
#include "play/controls.h"
#include "play/play.h"
#include "play_fixture.h"
#include "shell/bindings.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "virtual_pad.h"

namespace {

namespace fs = std::filesystem;

// One step of a run: after so many refreshes since the step before, a key
// goes down, comes up, or both; letters come with the text SDL sends.
enum Action { Down, Up, Tap };
struct Step {
    int after;
    Action action;
    SDL_Keycode key;
};

// Keys a playback takes no notice of.
const std::vector<Step> Ignored = {{2, Down, SDLK_RIGHT}, {1, Tap, SDLK_UP}, {1, Tap, SDLK_b},
                                   {2, Up, SDLK_RIGHT},   {0, Down, SDLK_s}, {1, Tap, SDLK_e},
                                   {3, Up, SDLK_s}};

// A run of the table: the level it plays on, its keys (Escape ends each),
// and what its end state must show.
struct KeyRun {
    const char *name;
    void (*build)(class DemoTest &);
    std::vector<Step> steps;
    std::function<void(const std::string &line)> check;
};

// The number after `name` in an end-state line; the second of a pair
// ("view 0,40") with `second`.
long field(const std::string &line, const std::string &name, int second = 0)
{
    size_t at = line.find(name + " ");
    if (at == std::string::npos) return -1;
    at += name.size() + 1;
    if (second) at = line.find(',', at) + 1;
    return std::stol(line.substr(at));
}

class DemoTest : public PlayWorld {
public:
    // A floor across a level taller than the view, the player on it; with
    // `deep`, rock from the floor down to the level's bottom.
    void floor_level(unsigned enemy_count = 0, unsigned item_count = 0, int deep = 0)
    {
        std::vector<SolidRect> solids = {{0, 130, 960, deep ? 270 : 20}, {600, 90, 40, 40}};
        // Over the deep floor's start a low ceiling: a jump there does not
        // lift the player high enough on the screen for the view to follow
        // him back up, so the view's row counts the b presses alone.
        if (deep) solids.push_back({0, 100, 240, 4});
        make_level(960, 400, solids, enemy_count, item_count);
        put_player(40, 130 - 24);
    }
    using PlayWorld::make_level;
    using PlayWorld::put_enemy;
    using PlayWorld::put_item;
    using PlayWorld::put_player;

protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        install_controls();
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        default_bindings();
        PlayWorld::TearDown();
    }

    // Builds the run's level afresh, with nothing held or waiting.
    void fresh(const KeyRun &run)
    {
        PlayWorld::TearDown();
        PlayWorld::SetUp();
        install_controls();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        run.build(*this);
    }

    // Pushes a key's press or release; a letter's press with its text, in
    // one go, as SDL queues them.
    static void push(SDL_Keycode key, int down)
    {
        SDL_Event e[2]{};
        e[0].type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e[0].key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e[0].key.keysym.sym = key;
        int n = 1;
        if (down && key >= SDLK_a && key <= SDLK_z) {
            e[1].type = SDL_TEXTINPUT;
            e[1].text.text[0] = static_cast<char>(key);
            n = 2;
        }
        SDL_PeepEvents(e, n, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Runs play_loop with a refresh thread that ticks 100 to 400
    // microseconds (seeded) after the frame code has taken the last tick,
    // and a key thread that pushes each step a random part of a refresh
    // after its count of refreshes, and then, when recording, Escape. The
    // refresh after a step's count waits for its push, so a key thread
    // that a busy machine keeps waiting still pushes in its refresh.
    void loop(const std::vector<Step> &steps, int recording, unsigned seed)
    {
        std::vector<int> dues;
        for (int due = 0; const Step &s : steps) dues.push_back(due += s.after);
        std::atomic<int> stop{0}, ticks{0}, ended{0};
        std::atomic<int> limit{dues.empty() ? INT_MAX : dues[0]};
        std::thread refresh([&] {
            std::mt19937 rng(seed);
            while (!stop) {
                if (Refr == 0 && ticks < limit) {
                    WaitRefr();
                    ticks++;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100 + rng() % 300));
            }
        });
        std::thread keys([&] {
            std::mt19937 rng(seed + 1);
            for (size_t i = 0; i < steps.size(); i++) {
                const Step &s = steps[i];
                while (ticks < dues[i] && !ended)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
                if (s.action != Up) push(s.key, 1);
                if (s.action != Down) push(s.key, 0);
                limit = i + 1 < steps.size() ? dues[i + 1] : INT_MAX;
            }
            if (recording) push(SDLK_ESCAPE, 1);
        });
        // Both threads end however play ends, by a fatal exit too.
        struct Joiner {
            std::atomic<int> &ended, &stop;
            std::thread &keys, &refresh;
            ~Joiner()
            {
                ended = 1;
                keys.join();
                stop = 1;
                refresh.join();
            }
        } joiner{ended, stop, keys, refresh};
        play_loop();
    }

    // Records the run through the loop; returns its state at the end.
    std::vector<uint8_t> record(const KeyRun &run, unsigned seed)
    {
        fresh(run);
        record_demo("fixture.lev", 1);
        loop(run.steps, 1, seed);
        stop_demo();
        EndLine = demo_end_line();
        return play_state_bytes();
    }

    // Plays a demo back through the loop, at the refresh's pace or, timed,
    // at once, while keys that play would take are pressed; returns the
    // state at its end.
    std::vector<uint8_t> play_back(const KeyRun &run, const Demo &demo, int timed, unsigned seed)
    {
        fresh(run);
        FrameWait = !timed;
        int code;
        const std::string out = capture_stdout(
            [&] {
                play_demo(demo);
                loop(Ignored, 0, seed);
            },
            &code);
        EXPECT_EQ(code, -1) << out;
        EXPECT_EQ(demo_end_line(), EndLine) << run.name;
        stop_demo();
        FrameWait = 1;
        return play_state_bytes();
    }

    // Plays up to n frames by hand, the right key held as the callback
    // holds it; a demo that plays back takes its place. Returns the frames
    // played.
    static int walk_right(int n)
    {
        int played = 0;
        for (; played < n; played++) {
            Player.xinc = 1;
            if (!demo_frame_input()) break;
            play_frame();
            demo_frame_end();
        }
        return played;
    }

    std::string EndLine;
};

// The level of each run.
void plain(DemoTest &t)
{
    t.floor_level();
}
void with_enemy_below(DemoTest &t)
{
    t.make_level(960, 400, {{0, 180, 960, 20}}, 2, 1);
    t.put_player(100, 100);
    t.put_enemy(0, 1, 100, 164, 99, 117);
    t.put_enemy(1, 2, 400, 164, 300, 500);
    t.put_item(0, 0, 200, 168);
}
void wall_level(DemoTest &t)
{
    t.make_level(960, 400, {{0, 130, 960, 20}, {150, 90, 10, 40}});
    t.put_player(40, 130 - 24);
}
void short_level(DemoTest &t)
{
    t.make_level(400, 200, {{0, 130, 400, 20}});
    t.put_player(40, 130 - 24);
}
void deep_floor(DemoTest &t)
{
    t.floor_level(0, 0, 1);
}
// The plain level with keys of the player's choosing: D right, W jump, Q
// the pause.
void bound_keys(DemoTest &t)
{
    t.floor_level();
    parse_binding("D", 0, KeyBinding[ActRight]);
    parse_binding("W", 0, KeyBinding[ActJump]);
    parse_binding("Q", 0, KeyBinding[ActPause]);
}
void with_enemies_beside(DemoTest &t)
{
    t.floor_level(2);
    t.put_enemy(0, 0, 0, 114, -100, 200);
    t.put_enemy(1, 3, 120, 114, -100, 200);
}

const KeyRun Runs[] = {
    {"walking",
     plain,
     {{5, Down, SDLK_RIGHT}, {60, Up, SDLK_RIGHT}, {10, Down, SDLK_s}, {20, Up, SDLK_s}},
     [](const std::string &l) { EXPECT_GT(field(l, "player"), 60) << l; }},
    {"jumping",
     plain,
     {{5, Tap, SDLK_UP},
      {80, Down, SDLK_f},
      {5, Tap, SDLK_e},
      {30, Up, SDLK_f},
      {40, Tap, SDLK_UP}},
     [](const std::string &l) { EXPECT_GT(field(l, "player"), 40) << l; }},
    {"stomping",
     with_enemy_below,
     {{80, Down, SDLK_RIGHT}, {150, Up, SDLK_RIGHT}},
     [](const std::string &l) {
         EXPECT_EQ(field(l, "enemies left"), 1) << l;
         EXPECT_GT(field(l, "score"), 0) << l;
     }},
    {"a death and restart",
     with_enemies_beside,
     {{700, Down, SDLK_RIGHT}, {40, Up, SDLK_RIGHT}},
     [](const std::string &l) { EXPECT_GE(field(l, "deaths"), 1) << l; }},
    {"a pause in the middle",
     plain,
     {{5, Down, SDLK_RIGHT},
      {30, Tap, SDLK_p},
      {20, Tap, SDLK_UP},
      {20, Up, SDLK_RIGHT},
      {10, Tap, SDLK_p},
      {20, Tap, SDLK_PAUSE},
      {10, Down, SDLK_LEFT},
      {10, Tap, SDLK_PAUSE},
      {20, Up, SDLK_LEFT}},
     // 145 refreshes, some 70 of them paused.
     [](const std::string &l) { EXPECT_LT(field(l, "frames"), 120) << l; }},
    {"bound keys",
     bound_keys,
     {{5, Down, SDLK_RIGHT},
      {20, Up, SDLK_RIGHT},
      {5, Down, SDLK_d},
      {10, Tap, SDLK_w},
      {20, Tap, SDLK_q},
      {20, Tap, SDLK_UP},
      {10, Tap, SDLK_q},
      {30, Up, SDLK_d}},
     // Right (no longer bound) moved nothing: only D's 50 frames, 20 paused.
     [](const std::string &l) {
         EXPECT_GT(field(l, "player"), 60) << l;
         EXPECT_LT(field(l, "player"), 110) << l;
     }},
    {"keys pressed mid-frame",
     deep_floor,
     {{5, Tap, SDLK_b},
      {1, Tap, SDLK_b},
      {0, Tap, SDLK_b},
      {3, Down, SDLK_RIGHT},
      {0, Tap, SDLK_UP},
      {2, Tap, SDLK_b},
      {1, Up, SDLK_RIGHT},
      {0, Down, SDLK_LEFT},
      {1, Tap, SDLK_b},
      {0, Tap, SDLK_UP},
      {4, Up, SDLK_LEFT},
      {2, Tap, SDLK_b}},
     [](const std::string &l) { EXPECT_EQ(field(l, "view", 1), 6) << l; }},
};

TEST_F(DemoTest, EachRunPlaysBackToTheRecordedStateAtAnyPace)
{
    for (const KeyRun &run : Runs) {
        SCOPED_TRACE(run.name);
        const std::vector<uint8_t> recorded = record(run, 7);
        const Demo demo = recorded_demo();
        run.check(EndLine);
        EXPECT_EQ(play_back(run, demo, 0, 8), recorded);
        EXPECT_EQ(play_back(run, demo, 1, 9), recorded);
    }
}

// Each b typed, at whatever moment, is the buffered key of exactly one
// frame, recorded and played back; the view moves down and the player keeps
// his place in the level.
TEST_F(DemoTest, AKeyPressedMidFrameBelongsToExactlyOneFrame)
{
    std::vector<Step> steps;
    for (int k = 0; k < 40; k++) steps.push_back({k % 3, Tap, SDLK_b});
    const KeyRun run{"b", deep_floor, steps, nullptr};
    const std::vector<uint8_t> recorded = record(run, 11);
    const Demo demo = recorded_demo();
    int keyed = 0;
    for (const DemoRun &r : demo.runs) keyed += r.key == KeyLowerB;
    EXPECT_EQ(keyed, 40);
    const std::string moved = EndLine;
    EXPECT_EQ(play_back(run, demo, 1, 12), recorded);
    record({"no b", deep_floor, {}, nullptr}, 11);
    // The end line's player is in level rows.
    EXPECT_GT(field(moved, "view", 1), 0) << moved;
    EXPECT_EQ(field(moved, "player", 1), field(EndLine, "player", 1))
        << moved << " against " << EndLine;
}

// A wall the recording never met stops the playback at about frame 94:
// the checksum after frame 70 still agrees, the one after frame 140 is the
// first that differs, and the message names it. A start that is not the
// recording's is frame 0.
TEST_F(DemoTest, APlaybackOutOfStepNamesTheFirstFrameWhoseChecksumDiffers)
{
    floor_level();
    record_demo("fixture.lev", 1);
    walk_right(200);
    stop_demo();
    const Demo demo = recorded_demo();
    fresh({"wall", wall_level, {}, nullptr});
    int code;
    std::string out = capture_stdout(
        [&] {
            play_demo(demo);
            walk_right(200);
        },
        &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "Error!\n  - The playback differs from the recording at frame 140!\n"
                   "Sorry abaout that...");
    // From another start: refused before the first frame.
    fresh({"wall", plain, {}, nullptr});
    put_player(50, 130 - 24);
    out = capture_stdout([&] { play_demo(demo); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "Error!\n  - The playback differs from the recording at frame 0!\n"
                   "Sorry abaout that...");
}

// The recording ends with the frame in which the player reaches the
// level's right end; what is played after it is not recorded, and the
// playback ends there in the same state. Play that stops right after that
// frame, before the frame's end hook (as the goal stops it), records and
// plays back the same, the last frame counted and checked.
TEST_F(DemoTest, ARecordingEndsWithTheFrameThatCompletesTheLevel)
{
    Demo first;
    for (int stops : {0, 1}) {
        SCOPED_TRACE(stops ? "play stops at the goal" : "play goes on past the goal");
        fresh({"short", short_level, {}, nullptr});
        record_demo("fixture.lev", 1);
        std::vector<uint8_t> at_end;
        for (int frames = 0; frames < 500; frames++) {
            Player.xinc = 1;
            demo_frame_input();
            play_frame();
            if (stops && level_complete()) break;
            demo_frame_end();
            if (at_end.empty() && level_complete()) at_end = play_state_bytes();
        }
        if (stops) at_end = play_state_bytes();
        stop_demo();
        const Demo demo = recorded_demo();
        EXPECT_EQ(demo.frames, 400u - 16 - 40);
        EXPECT_EQ(demo.checksums.size(), demo_checksum_count(demo.frames));
        if (stops) { EXPECT_EQ(encode_demo(demo), encode_demo(first)); }
        first = demo;
        fresh({"short", short_level, {}, nullptr});
        play_demo(demo);
        int played = 0;
        for (; played < 500 && demo_frame_input(); played++) {
            play_frame();
            if (stops && level_complete()) break;
            demo_frame_end();
        }
        stop_demo();
        EXPECT_EQ(played + stops, 344);
        EXPECT_EQ(play_state_bytes(), at_end);
        EXPECT_EQ(field(demo_end_line(), "frames"), 344);
    }
}

// A pad's inputs of the player's choosing (x right, the right shoulder
// jump) drive a recording frame by frame, the inputs no longer bound doing
// nothing; played back while the pad presses other things, it ends in the
// recorded state.
TEST_F(DemoTest, APadsBoundInputsRecordAndPlayBackExactly)
{
    joyen = 1;
    open_pads();
    const int index = attach_virtual_pad("demo pad");
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick *device = SDL_JoystickOpen(index);
    ASSERT_TRUE(parse_binding("x", 1, PadBinding[ActRight]));
    ASSERT_TRUE(parse_binding("rightshoulder", 1, PadBinding[ActJump]));
    // Frame f's pad: the bound inputs, or (`other`) the unbound ones.
    auto run = [&](int other) {
        for (int f = 0; f < 220; f++) {
            const int jump = f == 30 || f == 31 || f == 200;
            SDL_JoystickSetVirtualButton(
                device, other ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_X,
                f >= 10 && f < 80);
            SDL_JoystickSetVirtualButton(
                device, other ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                jump);
            SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, f >= 100);
            SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, other || f >= 100);
            gKey = 0;
            get_input();
            if (!demo_frame_input()) break;
            play_frame();
            demo_frame_end();
        }
    };
    floor_level();
    const long start = Player.x + LevelData.xoff;
    record_demo("fixture.lev", 1);
    run(0);
    stop_demo();
    const std::vector<uint8_t> recorded = play_state_bytes();
    const Demo demo = recorded_demo();
    const long moved = Player.x + LevelData.xoff - start;
    EXPECT_GE(moved, 60) << "x did not move the player";
    EXPECT_LE(moved, 75) << "the d-pad, no longer bound, moved the player";
    int jumps = 0;
    for (const DemoRun &r : demo.runs) jumps += r.jump;
    EXPECT_EQ(jumps, 2) << "the shoulder's jumps; south no longer jumps";

    fresh({"pad", plain, {}, nullptr});
    play_demo(demo);
    run(1);
    EXPECT_EQ(play_state_bytes(), recorded);
    stop_demo();
    SDL_JoystickClose(device);
    SDL_JoystickDetachVirtual(index);
    close_pads();
}

} // namespace
