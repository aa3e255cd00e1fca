// The shipped levels are playable and fair. A small search over the real
// update functions finds inputs that cross each level to its right end and
// inputs that collect every item, without a single hit; each script is then
// turned into key presses and releases and played again from a fresh load
// through the keyboard callback. Played many more times with every press and
// release moved by a few frames, the crossing shows how forgiving a level is.
// Trivial input (steady jump rhythms, hold and release patterns, random
// input leaning right) is swept through the same update and must not cross,
// and no view that any of them shows has a seam below the backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exit_catcher.h"
#include "frame_sums.h"
#include "game/crossing.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "game/goal.h"
#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelhash.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/options.h"
#include "play/play.h"
#include "play/probe.h"
#include "play/stats.h"

namespace {

// How a level's way through uses the vertical scrolling.
enum class Depth {
    Dip,     // goes down below the first screen and on
    Climb,   // goes down and climbs back up more than a screen
    Descent, // ends at the level's bottom, more than a screen down
};

// A shipped level, the share of jittered crossings it must keep, whether
// its crossing goes right all the way, and how it goes down and up.
struct ShippedLevel {
    const char *file;
    double fair;
    bool forward;
    Depth depth;
};

void PrintTo(const ShippedLevel &level, std::ostream *os)
{
    *os << level.file;
}

// In the order of the series, the floors falling from level to level: the
// share of jittered crossings measured when each was made stands beside it.
const ShippedLevel Levels[] = {
    {"level1.lev", 0.90, false, Depth::Dip},     // 100 %
    {"level2.lev", 0.75, false, Depth::Climb},   // 87 %
    {"level4.lev", 0.65, false, Depth::Dip},     // 80 %
    {"level3.lev", 0.45, false, Depth::Descent}, // 53 %
    {"level7.lev", 0.40, false, Depth::Descent}, // 49 %
    {"level6.lev", 0.28, false, Depth::Dip},     // 36 %
    {"level5.lev", 0.22, false, Depth::Dip},     // 31 %
    {"level8.lev", 0.10, false, Depth::Dip},     // 14 %
};

const long Reach = 80; // an enemy's patrol this near the way through is met on it
const long Guard = 16; // an enemy's patrol this near an item guards it
const long Deal =
    24; // the crossing comes this near an enemy (a player's height) when it times a pass

// Trivial input, swept over every level: Right held with the jump key
// pressed every N frames (N from RhythmMin to RhythmMax, from every offset),
// or held for H frames and let go for R (each from 1 to PatternMax, from
// every offset), and right-biased random input. None of the first two may
// cross a level, hurt or not, and at most RandomShare of RandomRuns of the
// last. A run ends at the crossing, at the third hit, or when the player has
// got no further right for Stall frames (RandomStall for random input,
// which wanders back and forth).
const int RhythmMin = 2, RhythmMax = 80, PatternMax = 12;
const int RandomRuns = 1000;
const double RandomShare = 0.01;
const int Stall = 600, RandomStall = 1500;
const unsigned RandomSeed = 4711;

// PC scan codes of the keys the scripts use; bit 7 marks a release.
const int KeyJump = 0x12, KeyUp = 0x48, KeyLeft = 0x4B, KeyRight = 0x4D, Release = 0x80;

// Keys held from the level's first frame as a newcomer would try them:
// Right alone, or Right with Up, whose press comes again every `repeat`
// frames (the pad's held button jumps in every frame; a keyboard repeats a
// held key every two or three).
struct HeldKeys {
    const char *name;
    int repeat; // 0: Up not held
};

const HeldKeys Held[] = {
    {"Right", 0},
    {"Right and Up, pad", 1},
    {"Right and Up, key repeat 2", 2},
    {"Right and Up, key repeat 3", 3},
};

// A cave of a shipped level, in 16 x 16 cells: columns c0 to c1, rows r0
// to r1. Below level row 189 the backdrop is colour 0; only inside these
// may the view show it.
struct Cave {
    const char *file;
    long c0, r0, c1, r1;
};

const Cave Caves[] = {
    {"level2.lev", 1, 11, 3, 16},   // the well under the start
    {"level2.lev", 1, 17, 62, 25},  // the frozen hall and its pits
    {"level2.lev", 60, 11, 62, 16}, // the shaft up to the gate
    {"level3.lev", 2, 11, 2, 26},   // the chimney under the start
    {"level3.lev", 91, 11, 94, 13}, // the mine's shaft
    {"level3.lev", 3, 14, 94, 26},  // the upper gallery and the hole out of it
    {"level3.lev", 1, 27, 95, 35},  // the lower gallery and its pits
    {"level7.lev", 34, 11, 43, 30}, // the shaft and its beetles' den
    {"level7.lev", 34, 31, 34, 34}, // the hole in its floor and the chute
    {"level7.lev", 34, 35, 79, 38}, // the gallery at the mountain's foot
};

// The view's offsets, xoff and yoff.
using View = CrossingView;

// One play frame; with draw 0 the level view (pure drawing) is skipped.
void frame(int draw)
{
    FrameView = draw;
    play_frame();
    FrameView = 1;
}

// How near the player's box at (x, y) comes to an enemy's patrol when it
// is straight over, under or beside it, with nothing solid on the line from
// its middle to the middle of the enemy at the nearest place of the patrol;
// 1 << 30 when it is not.
long met_gap(long x, long y, const TItemPos &e)
{
    const long far = 1L << 30;
    const long left = std::min(e.Stop1x, e.Stop2x), right = std::max(e.Stop1x, e.Stop2x);
    const long ew = Enemy[e.ident].Bitmap1->w, eh = Enemy[e.ident].Bitmap1->h, ey = e.StartY - 10;
    const long pw = Player.Bitmap1->w, ph = Player.Bitmap1->h;
    const long dx = std::max({0L, left - (x + pw), x - right});
    const long dy = std::max({0L, ey - (y + ph), y - (ey + eh)});
    if (dx > 0 && dy > 0) return far;
    const long ex = std::clamp(x, left, std::max(left, right - ew));
    const long x0 = x + pw / 2, y0 = y + ph / 2;
    const long x1 = ex + ew / 2, y1 = ey + eh / 2;
    const long steps = std::max({std::labs(x1 - x0), std::labs(y1 - y0), 1L});
    for (long k = 0; k <= steps; k++)
        if (mask_solid(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps)) return far;
    return std::max(dx, dy);
}

// Runs a search to its end.
void finish(CrossingSearch &search)
{
    while (!search.step(1 << 16)) {}
}

// One frame of trivial input: a direction (-1, 0, 1) held and whether the
// jump key goes down.
struct Press {
    int dir, jump;
};

// How a run of trivial input ended.
struct Trial {
    bool crossed; // reached the right end before a third hit
    int hits;
};

// 1 where a palette colour is too dark to tell from the black below the
// backdrop.
int dark(int colour)
{
    const RGB &c = Texture[0].Pal[colour];
    return std::max({c.r, c.g, c.b}) < 12;
}

// The pixels of the level that no view may show, summed for quick windows:
// below row 189, where the backdrop is black, a free pixel outside the
// level's caves; in row 189 a free pixel that is not dark over a free one
// in row 190, where the backdrop would end in a hard cut to black.
class SeamMap {
public:
    explicit SeamMap(const std::string &file)
        : width(LevelData.Length), height(LevelData.Height), sums((width + 1) * (height + 1))
    {
        for (long y = 0; y < height; y++)
            for (long x = 0; x < width; x++) {
                int bad = 0;
                if (y >= 190 && !mask_solid(x, y)) bad = !in_cave(file, x, y);
                if (y == 189 && y + 1 < height && !mask_solid(x, y) && !mask_solid(x, y + 1))
                    bad = !dark(getpixel(LevelData.LevelBitmap, x, y));
                sums[(y + 1) * (width + 1) + x + 1] = bad + sums[y * (width + 1) + x + 1] +
                                                      sums[(y + 1) * (width + 1) + x] -
                                                      sums[y * (width + 1) + x];
            }
    }

    // The number of such pixels in the 320 x 190 window at the view.
    long in_view(View v) const
    {
        const long x0 = v.first, y0 = v.second;
        const long x1 = std::min(width, x0 + 320), y1 = std::min(height, y0 + 190);
        return sums[y1 * (width + 1) + x1] - sums[y0 * (width + 1) + x1] -
               sums[y1 * (width + 1) + x0] + sums[y0 * (width + 1) + x0];
    }

    // The first view of a set that shows one, with the count; {0, {}} if none.
    std::pair<long, View> first_seam(const std::set<View> &views) const
    {
        for (const View &v : views)
            if (const long n = in_view(v)) return {n, v};
        return {0, {}};
    }

    static bool in_cave(const std::string &file, long x, long y)
    {
        for (const Cave &c : Caves)
            if (file == c.file && x / 16 >= c.c0 && x / 16 <= c.c1 && y / 16 >= c.r0 &&
                y / 16 <= c.r1)
                return true;
        return false;
    }

private:
    long width, height;
    std::vector<long> sums;
};

// A shipped level loaded for play, with the search and the replays.
class LevelWorld : public ::testing::Test {
protected:
    virtual const char *file() const = 0;

    void SetUp() override
    {
        reset_globals();
        // Editor mode loads every image and the font but no sound effect;
        // the effects then fail quietly with handle 0.
        Design = 1;
        load_textures();
        Design = 0;
        load_level(file());
        play_setup();
        screen = create_bitmap(320, 200);
        // A fall out of the level plays the death sequence inside a frame:
        // here it runs without waiting for a refresh or showing a picture.
        FrameWait = 0;
        FramePresent = 0;
        start.emplace();
    }
    void TearDown() override
    {
        reset_demo();
        reset_controls();
        unload_level();
        remove_textures();
        // The font datafile outlives the textures in the game; not here.
        if (Dat) unload_datafile(Dat);
        destroy_bitmap(Vir1);
        destroy_bitmap(screen);
        screen = nullptr;
        FrameWait = 1;
        FramePresent = 1;
        reset_globals();
    }

    // Careful inputs that cross the level from its start to its right end,
    // by the crossing check's search. Made once for each level and way,
    // then kept.
    std::vector<CrossingInput> crossing(bool forward_only)
    {
        static std::map<std::pair<std::string, bool>, std::vector<CrossingInput>> made;
        const auto key = std::pair{std::string(file()), forward_only};
        if (const auto known = made.find(key); known != made.end()) return known->second;
        CrossingSearch search(forward_only);
        finish(search);
        return made[key] = search.script();
    }

    // Plays a script's keys from a fresh load with every drawing step.
    CrossingRun replay(const std::vector<CrossingInput> &script)
    {
        TearDown();
        SetUp();
        return play_crossing_keys(crossing_keys(script),
                                  static_cast<int>(script.size()) * CrossingHold + 1, 1);
    }

    // Plays trivial input from the level's start through the real update:
    // at(f) gives frame f's direction and jump, set as the demo playback
    // sets them. Hits are counted and the health topped up, as in
    // play_crossing_keys. Each frame's view goes into views.
    template <typename At> Trial play_trivial(At at, int stall, std::set<View> &views)
    {
        start->restore();
        Trial t{false, 0};
        const int limit = 3 * static_cast<int>(LevelData.Length + LevelData.Height);
        long furthest = player_spot().x;
        for (int f = 0, moved = 0; f < limit && f - moved < stall; f++) {
            const Press in = at(f);
            Player.xdec = in.dir < 0;
            Player.xinc = in.dir > 0;
            if (in.dir) Player.Dir = in.dir < 0;
            if (in.jump) jump_start();
            frame(0);
            views.insert({LevelData.xoff, LevelData.yoff});
            if (Player.Health < 3) {
                t.hits += 3 - Player.Health;
                Player.Health = 3;
                if (t.hits >= 3) break;
            }
            if (level_complete()) {
                t.crossed = true;
                break;
            }
            if (player_spot().x > furthest) {
                furthest = player_spot().x;
                moved = f;
            }
        }
        Player.xdec = 0;
        Player.xinc = 0;
        return t;
    }

    // Expects that none of the views shows a seam or black outside a cave.
    void expect_no_seam(const std::set<View> &views, const char *what)
    {
        const SeamMap seams(file());
        const auto [count, at] = seams.first_seam(views);
        EXPECT_EQ(count, 0) << file() << ", " << what << ": the view at (" << at.first << ", "
                            << at.second << ") shows " << count
                            << " pixels of black outside a cave or of a cut at the backdrop's foot";
    }

    std::optional<PlayCopy> start; // the state right after the level was loaded
};

class LevelPlay : public LevelWorld, public ::testing::WithParamInterface<ShippedLevel> {
protected:
    const char *file() const override { return GetParam().file; }
};

class AllLevels : public LevelWorld {
protected:
    const char *file() const override { return Levels[0].file; }
};

TEST_P(LevelPlay, EnemiesStayOnTheirPlatforms)
{
    std::vector<long> ys;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) ys.push_back(LevelData.EnemyPos[i].y);
    for (int f = 0; f < 3000; f++) update_enemies();
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        EXPECT_EQ(e.y, ys[i]) << "enemy " << i << " fell";
        EXPECT_GE(e.x, std::min(e.Stop1x, e.Stop2x)) << "enemy " << i;
        EXPECT_LE(e.x + 16, std::max(e.Stop1x, e.Stop2x)) << "enemy " << i;
    }
}

TEST_P(LevelPlay, CanBeCrossedToItsRightEnd)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const CrossingRun out = replay(script);
    EXPECT_TRUE(out.crossed);
    EXPECT_EQ(out.hits, 0);
    const unsigned last = LevelData.yoff, bottom = LevelData.Height - 200;
    EXPECT_GT(out.deepest, 0u) << "the view scrolled down on the way";
    if (GetParam().depth == Depth::Climb) {
        EXPECT_GT(out.deepest, last + 190) << "the way climbs a screen and more";
    }
    if (GetParam().depth == Depth::Descent) {
        // The level's last row is rock under the lowest gallery.
        EXPECT_GE(last + 16, bottom) << "the way ends at the level's bottom";
        EXPECT_GT(bottom, 190u);
    }
    std::printf("%s: crossed in %zu frames, the view down to %u and back to %u\n", file(),
                script.size() * CrossingHold, out.deepest, last);
}

TEST_P(LevelPlay, EveryItemCanBeCollected)
{
    // Go for the items in the order in which the crossing passes them.
    const std::vector<CrossingInput> route = crossing(GetParam().forward);
    ASSERT_FALSE(route.empty()) << "no crossing found";
    const std::vector<CrossingSpot> path = replay(route).path;
    std::vector<std::pair<size_t, unsigned>> order;
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        const TItemPos &t = LevelData.ItemPos[i];
        size_t nearest = 0;
        for (size_t k = 1; k < path.size(); k++)
            if (std::labs(path[k].x - t.x) + std::labs(path[k].y - t.y) <
                std::labs(path[nearest].x - t.x) + std::labs(path[nearest].y - t.y))
                nearest = k;
        order.push_back({nearest, i});
    }
    std::sort(order.begin(), order.end());
    start->restore();
    std::vector<CrossingInput> script;
    std::vector<unsigned> missed;
    for (const auto &[at, i] : order) {
        const TItemPos &t = LevelData.ItemPos[i];
        if (t.Visible == 0) continue;
        const FreeSpaceMap way(t.x + 6, t.y + 6);
        CrossingSearch search(SearchGoal{[&] { return t.Visible == 0; },
                                         [&] {
                                             const CrossingSpot p = player_spot();
                                             return way.from_player() +
                                                    0.25 * (std::fabs(p.x + 8.0 - (t.x + 6)) +
                                                            std::fabs(p.y + 12.0 - (t.y + 6)));
                                         },
                                         false, false, 150000});
        finish(search);
        if (!search.found()) {
            missed.push_back(i);
            continue;
        }
        search.restore_end();
        script.insert(script.end(), search.script().begin(), search.script().end());
    }
    for (unsigned i : missed)
        ADD_FAILURE() << "item " << i << " at (" << LevelData.ItemPos[i].x << ", "
                      << LevelData.ItemPos[i].y << ") not reached";
    const CrossingRun out = replay(script);
    unsigned left = 0;
    for (unsigned i = 0; i < LevelData.ItemCount; i++) left += LevelData.ItemPos[i].Visible;
    EXPECT_EQ(left, missed.size());
    EXPECT_EQ(out.hits, 0);
    std::printf("%s: collected every item in %zu frames, score %lu\n", file(),
                script.size() * CrossingHold, Player.Score);
}

// The crossing recorded as the game records a run: its keys through the
// keyboard callback before each frame, the recorder taking each frame's
// input, until the frame that completes the level. Its file's bytes,
// played back from a fresh load, end in the recording's state. With
// VK_RECORD_DEMOS set to a folder, the demo and its end-state line are
// written there: the shipped demos that the end-to-end test plays.
TEST_P(LevelPlay, ItsRecordedCrossingPlaysBackToTheSameEnd)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    TearDown();
    SetUp();
    uint64_t hash = 0;
    ASSERT_TRUE(hash_level_file(file(), &hash));
    record_demo(file(), hash);
    const std::vector<CrossingKey> events = crossing_keys(script);
    size_t next = 0;
    for (int f = 0;
         f < static_cast<int>(script.size()) * CrossingHold + CrossingHold && !level_complete();
         f++) {
        for (; next < events.size() && events[next].frame <= f; next++)
            KeyRelease(events[next].code);
        demo_frame_input();
        frame(1);
        demo_frame_end();
    }
    ASSERT_TRUE(level_complete());
    const std::string line = demo_end_line();
    const std::vector<uint8_t> recorded = play_state_bytes();
    stop_demo();
    const std::vector<uint8_t> bytes = encode_demo(recorded_demo());
    Demo demo;
    ASSERT_EQ(decode_demo(bytes, file(), demo), "");
    TearDown();
    SetUp();
    play_demo(demo);
    int code;
    const std::string out = capture_stdout(
        [] {
            while (demo_frame_input()) {
                frame(1);
                demo_frame_end();
            }
        },
        &code);
    EXPECT_EQ(code, -1) << out;
    EXPECT_EQ(play_state_bytes(), recorded);
    EXPECT_EQ(demo_end_line(), line);
    EXPECT_NE(line.find(", deaths 0,"), std::string::npos) << line;
    std::printf("%s: %s; the demo takes %zu bytes\n", file(), line.c_str(), bytes.size());
    if (const char *dir = getenv("VK_RECORD_DEMOS")) {
        const std::string name = std::string(dir) + "/" + file();
        const std::string dem = name.substr(0, name.size() - 4) + ".dem";
        write_demo_file(dem.c_str(), demo);
        std::ofstream(name.substr(0, name.size() - 4) + ".end") << line << "\n";
    }
}

// A death puts the player back at its start position on the screen and the
// view back to the restart's (play_options().restart_yoff, the top of the level in play).
// There it must not be stuck in the rock: holding one direction or the
// other, and the jump key if need be, brings it to stand on free ground.
TEST_P(LevelPlay, RestartAfterADeathCanGoOn)
{
    for (unsigned yoff : {play_options().restart_yoff}) {
        bool free = false;
        for (int way = 0; way < 4 && !free; way++) {
            const int key = way % 2 ? KeyLeft : KeyRight, jumping = way / 2;
            start->restore();
            LevelData.yoff = yoff;
            KeyRelease(key);
            for (int f = 0; f < 600 && !free; f++) {
                if (jumping) KeyRelease(KeyJump);
                frame(0);
                const CrossingSpot p = player_spot();
                free = Player.fall == 0 && Player.jump == 0 && free_at(p.x, p.y);
            }
            KeyRelease(key | Release);
        }
        EXPECT_TRUE(free) << "stuck at (" << player_spot().x << ", " << player_spot().y
                          << ") after a death with the view " << yoff << " rows down";
    }
}

// Every shipped level has checkpoints: each post stands on ground with its
// box free, the level restarted at it leaves the player standing free and
// unhurt, and the crossing passes every post, the last one last.
TEST_P(LevelPlay, ItsCheckpointsStandOnTheWay)
{
    ASSERT_FALSE(Checkpoints.empty());
    const std::vector<TCheckpoint> posts = Checkpoints;
    for (size_t i = 0; i < posts.size(); i++) {
        const TCheckpoint &c = posts[i];
        EXPECT_TRUE(probe_row(c.x, c.y + CheckpointH, CheckpointW)) << "post " << i << " on ground";
        EXPECT_FALSE(probe_column(c.x, c.y, CheckpointH)) << "post " << i << " in a block";
        start->restore();
        LevelData.xoff = c.x > 152 ? c.x - 152 : 0;
        Player.x = c.x - LevelData.xoff;
        Player.y = c.y + 8 - LevelData.yoff + 10;
        reset_checkpoints();
        pass_checkpoints();
        ASSERT_EQ(CheckpointPassed, static_cast<int>(i));
        start->restore();
        restart_at_checkpoint();
        for (int f = 0; f < 30; f++) frame(0);
        const CrossingSpot p = player_spot();
        EXPECT_TRUE(Player.fall == 0 && Player.jump == 0 && free_at(p.x, p.y))
            << "after a restart at post " << i << ": (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(Player.Health, 3) << "post " << i;
    }
    start->restore();
    reset_checkpoints();
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    replay(script);
    EXPECT_EQ(CheckpointPassed, static_cast<int>(posts.size()) - 1);
}

// The crossing played again and again with every key press and release
// moved by up to CrossingJitter frames either way, as a person's hands would move
// them: the share that still reaches the right end without a death.
TEST_P(LevelPlay, JitteredCrossingsMostlyGetThrough)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    JitteredReplays runs(script, CrossingReplays);
    runs.step(CrossingReplays);
    std::printf("%s: %.1f %% of %d jittered crossings get through, %.1f %% without a hit\n", file(),
                100.0 * runs.share(), CrossingReplays, 100.0 * runs.unhurt_share());
    EXPECT_GE(runs.share(), GetParam().fair);
}

// Holding Right, or Right and Up, from the first frame must not carry a
// newcomer through the level unhurt: something on the way stops the player
// or hurts it.
TEST_P(LevelPlay, HeldKeysCrossItNowhereUnhurt)
{
    const int frames = 3 * static_cast<int>(LevelData.Length + LevelData.Height);
    for (const HeldKeys &keys : Held) {
        start->restore();
        std::vector<CrossingKey> events = {{0, KeyRight}};
        for (int f = 0; keys.repeat && f < frames; f += keys.repeat) events.push_back({f, KeyUp});
        const CrossingRun out = play_crossing_keys(events, frames, 0);
        KeyRelease(KeyRight | Release);
        EXPECT_FALSE(out.crossed && out.hits == 0) << file() << ": " << keys.name;
        if (out.hits)
            std::printf("%s, %s: first hit at (%ld, %ld)%s\n", file(), keys.name, out.hurt[0].x,
                        out.hurt[0].y, out.crossed ? ", crossed after it" : "");
        else
            std::printf("%s, %s: %s at (%ld, %ld) unhurt\n", file(), keys.name,
                        out.crossed ? "crossed" : "stopped", player_spot().x, player_spot().y);
    }
}

// Right held and the jump key pressed at a steady rhythm, from every offset
// of it, crosses no level: the jumps must be placed. Nor does it show a seam.
TEST_P(LevelPlay, SteadyJumpRhythmsCrossItNowhere)
{
    std::set<View> views;
    int runs = 0, crossed = 0, hurt = 0;
    for (int n = RhythmMin; n <= RhythmMax; n++)
        for (int k = 0; k < n; k++) {
            const Trial t = play_trivial([&](int f) { return Press{1, f % n == k}; }, Stall, views);
            runs++;
            hurt += t.hits > 0;
            if (t.crossed && crossed++ < 5)
                ADD_FAILURE() << file() << ": a jump every " << n << " frames from frame " << k
                              << " crosses it" << (t.hits ? ", hurt" : ", unhurt");
        }
    std::printf("%s: %d of %d jump rhythms cross it, %d are hurt\n", file(), crossed, runs, hurt);
    expect_no_seam(views, "jump rhythms");
}

// Right held and the jump key held for some frames and let go for some, from
// every offset of the pattern, crosses no level.
TEST_P(LevelPlay, HoldAndReleasePatternsCrossItNowhere)
{
    std::set<View> views;
    int runs = 0, crossed = 0;
    for (int hold = 1; hold <= PatternMax; hold++)
        for (int gap = 1; gap <= PatternMax; gap++)
            for (int k = 0; k < hold + gap; k++) {
                const Trial t = play_trivial(
                    [&](int f) {
                        return Press{1, (f + k) % (hold + gap) < hold};
                    },
                    Stall, views);
                runs++;
                if (t.crossed && crossed++ < 5)
                    ADD_FAILURE() << file() << ": jump held " << hold << " frames, let go " << gap
                                  << ", from frame " << k << " crosses it";
            }
    std::printf("%s: %d of %d hold and release patterns cross it\n", file(), crossed, runs);
    expect_no_seam(views, "hold and release patterns");
}

// Random input leaning right, in stretches of 4 to 30 frames (Right 6 in 10,
// nothing 2, Left 2; the jump pressed at the start of half of them), seldom
// crosses a level, hurt or not.
TEST_P(LevelPlay, RandomRightBiasedInputSeldomCrossesIt)
{
    std::set<View> views;
    std::mt19937 rng(RandomSeed);
    int crossed = 0, unhurt = 0;
    for (int r = 0; r < RandomRuns; r++) {
        int until = 0, dir = 1;
        const Trial t = play_trivial(
            [&](int f) {
                if (f < until) return Press{dir, 0};
                until = f + 4 + static_cast<int>(rng() % 27);
                const unsigned pick = rng() % 10;
                dir = pick < 6 ? 1 : pick < 8 ? 0 : -1;
                return Press{dir, static_cast<int>(rng() % 2)};
            },
            RandomStall, views);
        crossed += t.crossed;
        unhurt += t.crossed && t.hits == 0;
    }
    std::printf("%s: %.1f %% of %d random runs cross it, %.1f %% unhurt (at most %.1f %%)\n",
                file(), 100.0 * crossed / RandomRuns, RandomRuns, 100.0 * unhurt / RandomRuns,
                100.0 * RandomShare);
    EXPECT_LE(crossed, RandomShare * RandomRuns);
    expect_no_seam(views, "random input");
}

// Every frame of the shipped crossing shows no black outside a cave and no
// cut at the backdrop's foot.
TEST_P(LevelPlay, ItsCrossingShowsNoSeam)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const std::vector<View> shown = replay(script).views;
    expect_no_seam(std::set<View>(shown.begin(), shown.end()), "its crossing");
}

// At least half of a level's enemies stand where its crossing has to deal
// with them: it stomps them, or its box comes within Deal pixels of theirs
// as it times a pass over, under or beside them.
TEST_P(LevelPlay, HalfItsEnemiesAreDealtWithOnTheCrossing)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const std::vector<long> closest = replay(script).closest;
    const long dealt =
        std::count_if(closest.begin(), closest.end(), [](long g) { return g <= Deal; });
    const long stomped = std::count(closest.begin(), closest.end(), 0L);
    std::printf("%s: the crossing deals with %ld of %zu enemies, stomping %ld\n", file(), dealt,
                closest.size(), stomped);
    for (size_t i = 0; i < closest.size(); i++)
        if (closest[i] > Deal)
            std::printf("%s: enemy %zu at (%d, %d) is passed %ld pixels off\n", file(), i,
                        LevelData.EnemyPos[i].StartX, LevelData.EnemyPos[i].StartY - 10,
                        closest[i]);
    EXPECT_GE(2 * dealt, static_cast<long>(closest.size()));
}

// Every enemy is met on the way through: the way passes straight over,
// under or beside its patrol, near and with nothing solid between (as over
// a pit the way jumps across). Or it patrols beside an item worth a detour
// (a 50 or 75 point one). None stands where nobody goes.
TEST_P(LevelPlay, EveryEnemyIsMetOnTheWayOrGuardsAnItem)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const std::vector<CrossingSpot> path = replay(script).path;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        long met = 1L << 30, guard = 1L << 30;
        for (const CrossingSpot &p : path) met = std::min(met, met_gap(p.x, p.y, e));
        const long left = std::min(e.Stop1x, e.Stop2x), right = std::max(e.Stop1x, e.Stop2x);
        for (unsigned k = 0; k < LevelData.ItemCount; k++) {
            const TItemPos &t = LevelData.ItemPos[k];
            const BITMAP *b = Item[t.ident].Bitmap1;
            if (t.ident >= 1)
                guard = std::min(guard, box_gap(t.x, t.y, b->w, b->h, left, e.StartY - 10,
                                                right - left, Enemy[e.ident].Bitmap1->h));
        }
        EXPECT_TRUE(met <= Reach || guard <= Guard)
            << "enemy " << i << " at (" << e.StartX << ", " << e.StartY - 10 << "): the way passes "
            << met << " pixels from its patrol";
        std::printf("%s: enemy %u at (%d, %d), the way %ld pixels off, an item %ld\n", file(), i,
                    e.StartX, e.StartY - 10, met, guard);
    }
}

// Below level row 189 the backdrop is colour 0, so there blocks cover
// everything that a view can show, but for the caves marked above. Every
// view that scrolling can reach is drawn by the level view itself, on
// offsets that tile the level.
TEST_P(LevelPlay, NothingBlackShowsOutsideItsCaves)
{
    std::vector<unsigned> xs, ys;
    for (unsigned x = 0; x + 320 < LevelData.Length; x += 320) xs.push_back(x);
    xs.push_back(LevelData.Length - 320);
    for (unsigned y = 0; y + 200 < LevelData.Height; y += 190) ys.push_back(y);
    ys.push_back(LevelData.Height - 200);
    auto in_cave = [&](long x, long y) {
        for (const Cave &c : Caves)
            if (std::string(c.file) == file() && x / 16 >= c.c0 && x / 16 <= c.c1 &&
                y / 16 >= c.r0 && y / 16 <= c.r1)
                return true;
        return false;
    };
    long black = 0, fx = 0, fy = 0;
    for (unsigned yoff : ys)
        for (unsigned xoff : xs) {
            LevelData.xoff = xoff;
            LevelData.yoff = yoff;
            update_level();
            for (int sy = 10; sy < 200; sy++)
                for (int sx = 0; sx < 320; sx++) {
                    const long x = xoff + sx, y = yoff + sy - 10;
                    if (y < 190 || getpixel(Vir1, sx, sy) != 0 || in_cave(x, y)) continue;
                    if (black++ == 0) fx = x, fy = y;
                }
        }
    EXPECT_EQ(black, 0) << "black pixels outside the caves, the first at (" << fx << ", " << fy
                        << ")";
}

// Records what the frame tests check (play_frames_test.cpp): every frame's
// picture of this level's crossing and of Right held with the jump key
// pressed every third frame, into tests/frames/. Run it again only when a
// shipped level has changed:
//   ../tests/unit_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordFramePictures*'
TEST_P(LevelPlay, DISABLED_RecordFramePictures)
{
    const std::vector<CrossingInput> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const int crossing_frames = static_cast<int>(replay(script).path.size());
    const int held_frames = 1800;
    std::vector<FrameKey> route_keys, held_keys = {{0, KeyRight}};
    for (const CrossingKey &e : crossing_keys(script)) route_keys.push_back({e.frame, e.code});
    for (int f = 0; f < held_frames; f += 3) held_keys.push_back({f, KeyUp});
    FrameRecord record;
    record.level_hash = file_hash(file());
    for (auto [name, keys, frames] : {std::tuple{"crossing", route_keys, crossing_frames},
                                      std::tuple{"held", held_keys, held_frames}}) {
        TearDown();
        SetUp();
        record.runs.push_back({name, keys, play_run(keys, frames)});
    }
    ASSERT_TRUE(write_frame_record(frame_record_path(file()), file(), record));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlay, ::testing::ValuesIn(Levels),
                         [](const ::testing::TestParamInfo<ShippedLevel> &p) {
                             std::string name = p.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The table above follows the shipped series, and its floors fall from
// level to level, so that each level asks for more than the one before.
TEST(ShippedSeries, IsTheTableOfLevelsWithFallingFloors)
{
    std::ifstream series("series.txt");
    std::vector<std::string> files;
    for (std::string line; std::getline(series, line);)
        if (!line.empty() && line[0] != '#') files.push_back(line);
    ASSERT_EQ(files.size(), std::size(Levels));
    for (size_t i = 0; i < files.size(); i++) {
        EXPECT_EQ(files[i], Levels[i].file) << "place " << i + 1 << " of the series";
        if (i > 0) { EXPECT_LT(Levels[i].fair, Levels[i - 1].fair) << Levels[i].file; }
    }
}

// Across the shipped levels every block, enemy and item kind is met, and
// each level is larger than the view both ways.
TEST_F(AllLevels, UseEveryKindAndAreLargerThanTheView)
{
    std::array<int, 13> blocks{};
    std::array<int, 7> enemies{};
    std::array<int, 3> items{};
    for (const ShippedLevel &level : Levels) {
        unload_level();
        load_level(level.file);
        EXPECT_GT(LevelData.Length, 320u) << level.file;
        EXPECT_GT(LevelData.Height, 200u) << level.file;
        for (unsigned i = 0; i < LevelData.BlockCount; i++) blocks[LevelData.BlockPos[i].ident]++;
        for (unsigned i = 0; i < LevelData.EnemyCount; i++) enemies[LevelData.EnemyPos[i].ident]++;
        for (unsigned i = 0; i < LevelData.ItemCount; i++) items[LevelData.ItemPos[i].ident]++;
    }
    for (int k = 0; k < 13; k++) EXPECT_GT(blocks[k], 0) << "block kind " << k;
    for (int k = 0; k < 7; k++) EXPECT_GT(enemies[k], 0) << "enemy kind " << k;
    for (int k = 0; k < 3; k++) EXPECT_GT(items[k], 0) << "item kind " << k;
}

} // namespace
