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
#include <ostream>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "exit_catcher.h"
#include "frame_sums.h"
#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelhash.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/demo.h"
#include "play/demofile.h"
#include "play/goal.h"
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

const int Hold = 8;          // frames each input of a script is held
const int Replays = 500;     // jittered replays of each crossing
const int Jitter = 3;        // a key event moves by -Jitter .. +Jitter frames
const unsigned Seed = 20240; // of the jitter, so that the figures never change
const long Reach = 80;       // an enemy's patrol this near the way through is met on it
const long Guard = 16;       // an enemy's patrol this near an item guards it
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

// The careful search that finds the crossing plays as a person who knows
// the level but whose hands are a few frames off: it keeps more than Jitter
// pixels from every enemy, and it only jumps where it has stood for a while
// and could slip Slip pixels either way (a press, its release and the
// press before, each Jitter frames off). It pays RiskCost, in the currency
// in which every input costs 2, for each unit of risk it takes on.
const int Slip = 3 * Jitter; // pixels of slack for a jump, a landing, a ceiling
const double RiskCost = 5;
const int ChangeRisk = 1;  // a direction key pressed or released
const int LedgeRisk = 4;   // a landing or a key change that Slip pixels either way would spoil
const int CeilingRisk = 1; // a frame rising with a ceiling within Slip rows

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

struct Input {
    int dir;  // -1 left, 0 none, 1 right
    int jump; // press the jump key before the first frame
};

struct KeyEvent {
    int frame; // delivered before this frame's updates
    int code;
};

// Frames the player has stood on ground without rising, up to now.
int Stood = 0;

// The play state that changes from frame to frame.
struct Snapshot {
    unsigned x, y;
    int xinc, xdec, jump, fall, Dir, Blink, BlinkCount, Health, fot;
    unsigned long Score;
    int FotChange, JumpPathNum, Stood;
    unsigned xoff, yoff;
    std::vector<TItemPos> enemies;
    std::vector<std::array<int, 3>> items;
};

Snapshot save()
{
    Snapshot s{Player.x,
               Player.y,
               Player.xinc,
               Player.xdec,
               Player.jump,
               Player.fall,
               Player.Dir,
               Player.Blink,
               Player.BlinkCount,
               Player.Health,
               Player.fot,
               Player.Score,
               FotChange,
               JumpPathNum,
               Stood,
               LevelData.xoff,
               LevelData.yoff,
               {},
               {}};
    s.enemies.assign(LevelData.EnemyPos, LevelData.EnemyPos + LevelData.EnemyCount);
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        const TItemPos &t = LevelData.ItemPos[i];
        s.items.push_back({t.Visible, t.Py, t.PyDel});
    }
    return s;
}

void restore(const Snapshot &s)
{
    Player.x = s.x;
    Player.y = s.y;
    Player.xinc = s.xinc;
    Player.xdec = s.xdec;
    Player.jump = s.jump;
    Player.fall = s.fall;
    Player.Dir = s.Dir;
    Player.Blink = s.Blink;
    Player.BlinkCount = s.BlinkCount;
    Player.Health = s.Health;
    Player.fot = s.fot;
    Player.Score = s.Score;
    FotChange = s.FotChange;
    JumpPathNum = s.JumpPathNum;
    Stood = s.Stood;
    LevelData.xoff = s.xoff;
    LevelData.yoff = s.yoff;
    std::copy(s.enemies.begin(), s.enemies.end(), LevelData.EnemyPos);
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        LevelData.ItemPos[i].Visible = s.items[i][0];
        LevelData.ItemPos[i].Py = s.items[i][1];
        LevelData.ItemPos[i].PyDel = s.items[i][2];
    }
}

long player_lx()
{
    return static_cast<long>(Player.x) + LevelData.xoff;
}
long player_ly()
{
    return static_cast<long>(Player.y) + LevelData.yoff - 10;
}
long player_w()
{
    return Player.Bitmap1->w;
}
long player_h()
{
    return Player.Bitmap1->h;
}
long right_end()
{
    return LevelData.Length - player_w();
}
int standing()
{
    return Player.fall == 0 && Player.jump == 0;
}

// One play frame; with draw 0 the level view (pure drawing) is skipped.
void frame(int draw)
{
    FrameView = draw;
    play_frame();
    FrameView = 1;
    Stood = standing() ? Stood + 1 : 0;
}

// The gap in pixels between two boxes, the larger of the gaps along the two
// axes; 0 where they touch or overlap.
long box_gap(long ax, long ay, long aw, long ah, long bx, long by, long bw, long bh)
{
    const long dx = std::max({0L, bx - (ax + aw), ax - (bx + bw)});
    const long dy = std::max({0L, by - (ay + ah), ay - (by + bh)});
    return std::max(dx, dy);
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
    const long dx = std::max({0L, left - (x + player_w()), x - right});
    const long dy = std::max({0L, ey - (y + player_h()), y - (ey + eh)});
    if (dx > 0 && dy > 0) return far;
    const long ex = std::clamp(x, left, std::max(left, right - ew));
    const long x0 = x + player_w() / 2, y0 = y + player_h() / 2;
    const long x1 = ex + ew / 2, y1 = ey + eh / 2;
    const long steps = std::max({std::labs(x1 - x0), std::labs(y1 - y0), 1L});
    for (long k = 0; k <= steps; k++)
        if (mask_solid(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps)) return far;
    return std::max(dx, dy);
}

// The smallest gap between the player's box and a living enemy's box.
long enemy_gap()
{
    long best = 1L << 30;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        if (e.Visible != 1) continue;
        const BITMAP *b = Enemy[e.ident].Bitmap1;
        best = std::min(best, box_gap(player_lx(), player_ly(), player_w(), player_h(), e.x,
                                      e.y - 10, b->w, b->h));
    }
    return best;
}

// 1 if no cell of the player's box, placed at (x, y), is solid.
int free_at(long x, long y)
{
    for (long r = 0; r < player_h(); r++)
        if (probe_row(x, y + r, player_w())) return 0;
    return 1;
}

int box_free()
{
    return free_at(player_lx(), player_ly());
}

// Free rows above the player's head, counted up to Slip.
int head_room()
{
    int d = 0;
    while (d < Slip && !probe_row(player_lx(), player_ly() - 1 - d, player_w())) d++;
    return d;
}

// Distances through free space from every 16 x 16 cell of the level to the
// cell holding level pixel (x, y), found by a breadth-first walk from cell
// to side-by-side cell over the cells without a solid pixel. No way that
// the player can take is shorter, so the searches head for their goals by
// these distances, round walls and down shafts.
class FlightMap {
public:
    FlightMap(long x, long y)
        : cols((LevelData.Length + 15) / 16), rows((LevelData.Height + 15) / 16),
          dist(cols * rows, Far)
    {
        std::vector<char> open(cols * rows);
        for (long c = 0; c < cols; c++)
            for (long r = 0; r < rows; r++) {
                int solid = 0;
                for (long k = 0; k < 16 && !solid; k++) solid = probe_row(c * 16, r * 16 + k, 16);
                open[r * cols + c] = !solid;
            }
        std::queue<long> next;
        const long goal = cell(x, y);
        dist[goal] = 0;
        next.push(goal);
        while (!next.empty()) {
            const long at = next.front();
            next.pop();
            for (const auto &[dc, dr] : {std::pair{-1L, 0L}, {1L, 0L}, {0L, -1L}, {0L, 1L}}) {
                const long c = at % cols + dc, r = at / cols + dr;
                if (c < 0 || r < 0 || c >= cols || r >= rows) continue;
                if (!open[r * cols + c] || dist[r * cols + c] != Far) continue;
                dist[r * cols + c] = dist[at] + 16;
                next.push(r * cols + c);
            }
        }
    }

    // From the player's box: its middle, or its top or bottom where the
    // middle is in a solid cell.
    double from_player() const
    {
        const long x = player_lx() + player_w() / 2;
        return std::min({dist[cell(x, player_ly() + player_h() / 2)], dist[cell(x, player_ly())],
                         dist[cell(x, player_ly() + player_h() - 1)]});
    }

private:
    static constexpr long Far = 1L << 20;
    long cell(long x, long y) const
    {
        return std::clamp(y / 16, 0L, rows - 1) * cols + std::clamp(x / 16, 0L, cols - 1);
    }
    long cols, rows;
    std::vector<long> dist;
};

// 1 if the player would land in the same way with its box Slip pixels to
// either side: on ground, and not against or on something else.
int lands_shifted()
{
    const long row = player_ly() + player_h();
    for (long x : {player_lx() - Slip, player_lx() + Slip})
        if (!free_at(x, player_ly()) || !probe_row(x, row, player_w())) return 0;
    return 1;
}

// 1 if the player, holding the direction dir (-1, 0, 1), still stands in
// each of the next frames; the state is left as it was.
int stands_on(int dir, int frames)
{
    const Snapshot s = save();
    Player.xdec = dir < 0;
    Player.xinc = dir > 0;
    int still = 1;
    for (int f = 0; f < frames && still; f++) {
        frame(0);
        still = standing();
    }
    restore(s);
    return still;
}

// 1 if a jump key pressed now would start a jump even if it came, or the
// player got there, a few frames earlier or later: the player has stood for
// twice Jitter frames, and slipping Slip pixels either way would leave it
// standing.
int steady_jump()
{
    return standing() && Stood > 2 * Jitter && stands_on(-1, Slip) && stands_on(1, Slip);
}

// The risk of changing the direction key from one input to the next: a key
// pressed or released, and more where holding the old direction Slip frames
// longer would have walked the player off its ledge.
int change_risk(int from, int to)
{
    if (from == to) return 0;
    return ChangeRisk + (standing() && !stands_on(from, Slip) ? LedgeRisk : 0);
}

// Holds an input for Hold frames as the keyboard callback would set it.
// Returns the risk that hands a few frames off could spoil it: a landing
// near the end of a ledge, rising close under a ceiling. Sets near when the
// player came within Jitter pixels of an enemy.
int play_input(Input in, int &near)
{
    int risk = 0;
    Player.xdec = in.dir < 0;
    Player.xinc = in.dir > 0;
    if (in.dir) Player.Dir = in.dir < 0;
    if (in.jump && standing()) {
        Player.jump = 1;
        JumpPathNum = 0;
    }
    for (int f = 0; f < Hold; f++) {
        const int airborne = !standing();
        frame(0);
        if (airborne && standing() && !lands_shifted()) risk += LedgeRisk;
        if (Player.jump && head_room() < Slip) risk += CeilingRisk;
        if (enemy_gap() <= Jitter) near = 1;
    }
    return risk;
}

// The key presses and releases that play a script: a direction key is
// pressed when its input begins and released when another input begins; the
// last one stays held. The jump key is tapped at the start of each input
// that jumps.
std::vector<KeyEvent> key_events(const std::vector<Input> &script)
{
    std::vector<KeyEvent> events;
    int held = 0;
    for (size_t i = 0; i < script.size(); i++) {
        const int t = static_cast<int>(i) * Hold;
        const int dir = script[i].dir;
        if (dir != held) {
            if (held) events.push_back({t, (held < 0 ? KeyLeft : KeyRight) | Release});
            if (dir) events.push_back({t, dir < 0 ? KeyLeft : KeyRight});
            held = dir;
        }
        if (script[i].jump) {
            events.push_back({t, KeyJump});
            events.push_back({t + Hold / 2, KeyJump | Release});
        }
    }
    return events;
}

// Moves every event by a random whole number of frames in -Jitter .. +Jitter.
std::vector<KeyEvent> jittered(std::vector<KeyEvent> events, std::mt19937 &rng)
{
    for (KeyEvent &e : events)
        e.frame = std::max(0, e.frame + static_cast<int>(rng() % (2 * Jitter + 1)) - Jitter);
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent &a, const KeyEvent &b) { return a.frame < b.frame; });
    return events;
}

// A place of the player's box in the level.
struct Spot {
    long x, y;
};

// The view's offsets, xoff and yoff.
using View = std::pair<unsigned, unsigned>;

// What a played sequence of key events came to.
struct Outcome {
    bool crossed;               // reached the right end before a third hit
    int hits;                   // hits taken on the way
    std::vector<Spot> landings; // where it came to stand after a jump or a fall
    std::vector<Spot> path;     // where it was after every frame
    std::vector<Spot> hurt;     // where each hit was taken
    unsigned deepest;           // the view's largest vertical offset
    std::vector<View> views;    // the view's offsets after every frame
    std::vector<long> closest;  // for each enemy, the nearest its box came; 0 once stomped
};

// The demo of key events over the given frames, as a recording of them
// would hold it: each frame's direction keys through the keyboard
// callback, which sets the player's flags and facing that the frame takes,
// and a press of a jump key as the frame's jump, which the jump's own rule
// then starts or not. The state is left as it was, nothing held.
Demo demo_of(const std::vector<KeyEvent> &events, int frames)
{
    const Snapshot s = save();
    reset_controls();
    Demo demo;
    size_t next = 0;
    for (int f = 0; f < frames; f++) {
        int jump = 0;
        for (; next < events.size() && events[next].frame <= f; next++) {
            const int code = events[next].code;
            if (code == KeyJump || code == KeyUp)
                jump = 1;
            else
                KeyRelease(code);
        }
        add_demo_frame(demo, {static_cast<uint8_t>(Player.xdec), static_cast<uint8_t>(Player.xinc),
                              static_cast<uint8_t>(Player.Dir), static_cast<uint8_t>(jump), 0, 1});
    }
    reset_controls();
    restore(s);
    return demo;
}

// Plays key events for the given frames as a demo of them, through the
// demo's playback. The health is topped up after each hit and the hits are
// counted instead, so that the third one ends the run where the death
// sequence would begin.
Outcome play_events(const std::vector<KeyEvent> &events, int frames, int draw)
{
    Outcome out{false, 0, {}, {}, {}, 0, {}, std::vector<long>(LevelData.EnemyCount, 1L << 30)};
    const unsigned long deaths = LevelDeaths;
    play_demo(demo_of(events, frames));
    for (int f = 0; f < frames && out.hits < 3 && !out.crossed; f++) {
        demo_frame_input();
        const int airborne = !standing();
        frame(draw);
        demo_frame_end();
        if (airborne && standing()) out.landings.push_back({player_lx(), player_ly()});
        out.path.push_back({player_lx(), player_ly()});
        out.deepest = std::max(out.deepest, static_cast<unsigned>(LevelData.yoff));
        out.views.push_back({LevelData.xoff, LevelData.yoff});
        for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
            const TItemPos &e = LevelData.EnemyPos[i];
            const BITMAP *b = Enemy[e.ident].Bitmap1;
            out.closest[i] =
                e.Visible != 1
                    ? 0
                    : std::min(out.closest[i], box_gap(player_lx(), player_ly(), player_w(),
                                                       player_h(), e.x, e.y - 10, b->w, b->h));
        }
        if (LevelDeaths != deaths) {
            // A fall out of the level: the run ends as at the third hit.
            out.hits = 3;
            out.hurt.push_back({player_lx(), player_ly()});
            break;
        }
        if (Player.Health < 3) {
            out.hits += 3 - Player.Health;
            out.hurt.push_back({player_lx(), player_ly()});
            Player.Health = 3;
        }
        if (out.hits < 3 && level_complete()) out.crossed = true;
    }
    stop_demo();
    return out;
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
        // here it runs without waiting for a refresh, and a way that meets
        // it is no way.
        FrameWait = 0;
        FramePresent = 0;
        Stood = 0;
        start = save();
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

    // Best-first search for inputs that reach goal() from the current state
    // without being hurt; leaves the state at the goal and appends the
    // inputs to script. dist() estimates how far the goal is. A careful
    // search keeps away from enemies, jumps only steadily and pays for risk
    // (see play_input) and for every change of direction key; with
    // forward_only it never uses the left key.
    template <typename Goal, typename Dist>
    bool search(Goal goal, Dist dist, std::vector<Input> &script, size_t budget, bool careful,
                bool forward_only = false)
    {
        struct Node {
            Snapshot s;
            int parent;
            Input in;
            int depth, risk;
        };
        std::vector<Node> nodes;
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        std::unordered_map<unsigned long long, double> best; // cheapest way to each state so far
        const int health = Player.Health;
        const unsigned long deaths = LevelDeaths;
        nodes.push_back({save(), -1, {0, 0}, 0, 0});
        open.push({dist(), 0});
        while (!open.empty() && nodes.size() < budget) {
            const int at = open.top().second;
            open.pop();
            for (int dir = forward_only ? 0 : -1; dir <= 1; dir++)
                for (int jump = 0; jump <= 1; jump++) {
                    restore(nodes[at].s);
                    if (jump && !(careful ? steady_jump() : standing())) continue;
                    int near = 0;
                    const int changed = change_risk(nodes[at].in.dir, dir);
                    const int risk = nodes[at].risk + changed + play_input({dir, jump}, near);
                    if (LevelDeaths != deaths) {
                        LevelDeaths = deaths;
                        continue;
                    }
                    if (Player.Health != health || Player.Blink || (careful && near)) continue;
                    const double paid =
                        2.0 * (nodes[at].depth + 1) + (careful ? RiskCost * risk : 0);
                    const unsigned long long key =
                        (static_cast<unsigned long long>(player_lx() & 0xFFFF) << 48) |
                        (static_cast<unsigned long long>(player_ly() & 0xFFFF) << 32) |
                        (static_cast<unsigned long long>(JumpPathNum) << 16) | (Player.jump << 8) |
                        (std::min(Stood, 2 * Jitter + 1) << 2) | (dir + 1);
                    const auto known = best.find(key);
                    if (known != best.end() && known->second <= paid) continue;
                    best[key] = paid;
                    nodes.push_back({save(), at, {dir, jump}, nodes[at].depth + 1, risk});
                    if (goal()) {
                        std::vector<Input> path;
                        for (int n = static_cast<int>(nodes.size()) - 1; n > 0; n = nodes[n].parent)
                            path.push_back(nodes[n].in);
                        script.insert(script.end(), path.rbegin(), path.rend());
                        return true;
                    }
                    open.push({dist() + paid, static_cast<int>(nodes.size()) - 1});
                }
        }
        restore(nodes[0].s);
        return false;
    }

    // Careful inputs that cross the level from its start to its right end.
    // The search heads for the lowest place at the right end where the
    // player can stand. It is made once for each level and way, then kept.
    std::vector<Input> crossing(bool forward_only)
    {
        static std::map<std::pair<std::string, bool>, std::vector<Input>> made;
        const auto key = std::pair{std::string(file()), forward_only};
        if (const auto known = made.find(key); known != made.end()) return known->second;
        std::vector<Input> script;
        const long end = right_end();
        long goal = static_cast<long>(LevelData.Height) - player_h() - 1;
        while (goal > 0 && (probe_column(end, goal, player_h()) ||
                            !probe_row(end, goal + player_h(), player_w())))
            goal--;
        const FlightMap way(end + player_w() / 2, goal + player_h() / 2);
        search(
            level_complete, [&] { return way.from_player(); }, script, 400000, true, forward_only);
        restore(start);
        return made[key] = script;
    }

    // Plays a script's key events from a fresh load with every drawing step.
    Outcome replay(const std::vector<Input> &script)
    {
        TearDown();
        SetUp();
        return play_events(key_events(script), static_cast<int>(script.size()) * Hold + 1, 1);
    }

    // Plays trivial input from the level's start through the real update:
    // at(f) gives frame f's direction and jump, set as the demo playback
    // sets them. Hits are counted and the health topped up, as in
    // play_events. Each frame's view goes into views.
    template <typename At> Trial play_trivial(At at, int stall, std::set<View> &views)
    {
        restore(start);
        Trial t{false, 0};
        const int limit = 3 * static_cast<int>(LevelData.Length + LevelData.Height);
        long furthest = player_lx();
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
            if (player_lx() > furthest) {
                furthest = player_lx();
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

    Snapshot start; // the state right after the level was loaded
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
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const Outcome out = replay(script);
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
                script.size() * Hold, out.deepest, last);
}

TEST_P(LevelPlay, EveryItemCanBeCollected)
{
    // Go for the items in the order in which the crossing passes them.
    const std::vector<Input> route = crossing(GetParam().forward);
    ASSERT_FALSE(route.empty()) << "no crossing found";
    const std::vector<Spot> path = replay(route).path;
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
    restore(start);
    std::vector<Input> script;
    std::vector<unsigned> missed;
    for (const auto &[at, i] : order) {
        const TItemPos &t = LevelData.ItemPos[i];
        if (t.Visible == 0) continue;
        const FlightMap way(t.x + 6, t.y + 6);
        const bool found = search([&] { return t.Visible == 0; },
                                  [&] {
                                      return way.from_player() +
                                             0.25 * (std::fabs(player_lx() + 8.0 - (t.x + 6)) +
                                                     std::fabs(player_ly() + 12.0 - (t.y + 6)));
                                  },
                                  script, 150000, false);
        if (!found) missed.push_back(i);
    }
    for (unsigned i : missed)
        ADD_FAILURE() << "item " << i << " at (" << LevelData.ItemPos[i].x << ", "
                      << LevelData.ItemPos[i].y << ") not reached";
    const Outcome out = replay(script);
    unsigned left = 0;
    for (unsigned i = 0; i < LevelData.ItemCount; i++) left += LevelData.ItemPos[i].Visible;
    EXPECT_EQ(left, missed.size());
    EXPECT_EQ(out.hits, 0);
    std::printf("%s: collected every item in %zu frames, score %lu\n", file(), script.size() * Hold,
                Player.Score);
}

// The crossing recorded as the game records a run: its keys through the
// keyboard callback before each frame, the recorder taking each frame's
// input, until the frame that completes the level. Its file's bytes,
// played back from a fresh load, end in the recording's state. With
// VK_RECORD_DEMOS set to a folder, the demo and its end-state line are
// written there: the shipped demos that the end-to-end test plays.
TEST_P(LevelPlay, ItsRecordedCrossingPlaysBackToTheSameEnd)
{
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    TearDown();
    SetUp();
    uint64_t hash = 0;
    ASSERT_TRUE(hash_level_file(file(), &hash));
    record_demo(file(), hash);
    const std::vector<KeyEvent> events = key_events(script);
    size_t next = 0;
    for (int f = 0; f < static_cast<int>(script.size()) * Hold + Hold && !level_complete(); f++) {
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
// view back to the restart's (RestartYoff, the top of the level in play).
// There it must not be stuck in the rock: holding one direction or the
// other, and the jump key if need be, brings it to stand on free ground.
TEST_P(LevelPlay, RestartAfterADeathCanGoOn)
{
    for (unsigned yoff : {RestartYoff}) {
        bool free = false;
        for (int way = 0; way < 4 && !free; way++) {
            const int key = way % 2 ? KeyLeft : KeyRight, jumping = way / 2;
            restore(start);
            LevelData.yoff = yoff;
            KeyRelease(key);
            for (int f = 0; f < 600 && !free; f++) {
                if (jumping) KeyRelease(KeyJump);
                frame(0);
                free = standing() && box_free();
            }
            KeyRelease(key | Release);
        }
        EXPECT_TRUE(free) << "stuck at (" << player_lx() << ", " << player_ly()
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
        restore(start);
        LevelData.xoff = c.x > 152 ? c.x - 152 : 0;
        Player.x = c.x - LevelData.xoff;
        Player.y = c.y + 8 - LevelData.yoff + 10;
        reset_checkpoints();
        pass_checkpoints();
        ASSERT_EQ(CheckpointPassed, static_cast<int>(i));
        restore(start);
        restart_at_checkpoint();
        for (int f = 0; f < 30; f++) frame(0);
        EXPECT_TRUE(standing() && box_free()) << "after a restart at post " << i << ": ("
                                              << player_lx() << ", " << player_ly() << ")";
        EXPECT_EQ(Player.Health, 3) << "post " << i;
    }
    restore(start);
    reset_checkpoints();
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    replay(script);
    EXPECT_EQ(CheckpointPassed, static_cast<int>(posts.size()) - 1);
}

// The crossing played again and again with every key press and release
// moved by up to Jitter frames either way, as a person's hands would move
// them: the share that still reaches the right end without a death.
TEST_P(LevelPlay, JitteredCrossingsMostlyGetThrough)
{
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const std::vector<KeyEvent> events = key_events(script);
    const int frames = static_cast<int>(script.size()) * Hold + 2 * Hold;
    std::mt19937 rng(Seed);
    int crossed = 0, unhurt = 0;
    for (int r = 0; r < Replays; r++) {
        restore(start);
        const Outcome out = play_events(jittered(events, rng), frames, 0);
        crossed += out.crossed;
        unhurt += out.crossed && out.hits == 0;
    }
    const double share = static_cast<double>(crossed) / Replays;
    std::printf("%s: %.1f %% of %d jittered crossings get through, %.1f %% without a hit\n", file(),
                100.0 * share, Replays, 100.0 * unhurt / Replays);
    EXPECT_GE(share, GetParam().fair);
}

// Holding Right, or Right and Up, from the first frame must not carry a
// newcomer through the level unhurt: something on the way stops the player
// or hurts it.
TEST_P(LevelPlay, HeldKeysCrossItNowhereUnhurt)
{
    const int frames = 3 * static_cast<int>(LevelData.Length + LevelData.Height);
    for (const HeldKeys &keys : Held) {
        restore(start);
        std::vector<KeyEvent> events = {{0, KeyRight}};
        for (int f = 0; keys.repeat && f < frames; f += keys.repeat) events.push_back({f, KeyUp});
        const Outcome out = play_events(events, frames, 0);
        KeyRelease(KeyRight | Release);
        EXPECT_FALSE(out.crossed && out.hits == 0) << file() << ": " << keys.name;
        if (out.hits)
            std::printf("%s, %s: first hit at (%ld, %ld)%s\n", file(), keys.name, out.hurt[0].x,
                        out.hurt[0].y, out.crossed ? ", crossed after it" : "");
        else
            std::printf("%s, %s: %s at (%ld, %ld) unhurt\n", file(), keys.name,
                        out.crossed ? "crossed" : "stopped", player_lx(), player_ly());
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
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const std::vector<View> shown = replay(script).views;
    expect_no_seam(std::set<View>(shown.begin(), shown.end()), "its crossing");
}

// At least half of a level's enemies stand where its crossing has to deal
// with them: it stomps them, or its box comes within Deal pixels of theirs
// as it times a pass over, under or beside them.
TEST_P(LevelPlay, HalfItsEnemiesAreDealtWithOnTheCrossing)
{
    const std::vector<Input> script = crossing(GetParam().forward);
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
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const std::vector<Spot> path = replay(script).path;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        long met = 1L << 30, guard = 1L << 30;
        for (const Spot &p : path) met = std::min(met, met_gap(p.x, p.y, e));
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
    const std::vector<Input> script = crossing(GetParam().forward);
    ASSERT_FALSE(script.empty()) << "no crossing found";
    const int crossing_frames = static_cast<int>(replay(script).path.size());
    const int held_frames = 1800;
    std::vector<FrameKey> crossing_keys, held_keys = {{0, KeyRight}};
    for (const KeyEvent &e : key_events(script)) crossing_keys.push_back({e.frame, e.code});
    for (int f = 0; f < held_frames; f += 3) held_keys.push_back({f, KeyUp});
    FrameRecord record;
    record.level_hash = file_hash(file());
    for (auto [name, keys, frames] : {std::tuple{"crossing", crossing_keys, crossing_frames},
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
