// The crossing check: a best-first search over the real play frame, its
// replay through a demo of its keys, and the jittered replays.
#include "game/crossing.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>

#include "game/demo.h"
#include "game/demofile.h"
#include "game/goal.h"
#include "level/globals.h"
#include "play/controls.h"
#include "play/play.h"
#include "play/probe.h"
#include "play/stats.h"
#include "shell/exits.h"

const int CrossingHold = 8;
const int CrossingJitter = 3;
const int CrossingReplays = 500;

namespace {

const int Hold = CrossingHold;
// The most bytes the states of a search keep.
const size_t SearchBytes = 256u << 20;
const int Jitter = CrossingJitter;

// The careful search plays as a person who knows the level but whose hands
// are a few frames off: it keeps more than Jitter pixels from every enemy,
// and it only jumps where it has stood for a while and could slip Slip
// pixels either way (a press, its release and the press before, each
// Jitter frames off). It pays RiskCost, in the currency in which every
// input costs 2, for each unit of risk it takes on.
const int Slip = 3 * Jitter;
const double RiskCost = 5;
const int ChangeRisk = 1;  // a direction key pressed or released
const int LedgeRisk = 4;   // a landing or key change that Slip pixels either way would spoil
const int CeilingRisk = 1; // a frame rising with a ceiling within Slip rows

// PC scan codes of the keys a crossing uses; bit 7 marks a release.
const int KeyJump = 0x12, KeyUp = 0x48, KeyLeft = 0x4B, KeyRight = 0x4D, Release = 0x80;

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

// All of the play state, for leaving it as it was found: the whole
// player, the frame and death counts, the scrolling, beside a Snapshot.
struct Whole {
    Snapshot s;
    alignas(TPlayerInfo) unsigned char player[sizeof(TPlayerInfo)];
    unsigned long frames, deaths;
    int scroll;
};

Whole save_whole()
{
    Whole w{save(), {}, LevelFrames, LevelDeaths, LevelData.Scroll};
    memcpy(w.player, static_cast<const void *>(&Player), sizeof Player);
    return w;
}

void restore_whole(const Whole &w)
{
    restore(w.s);
    memcpy(static_cast<void *>(&Player), w.player, sizeof Player);
    LevelFrames = w.frames;
    LevelDeaths = w.deaths;
    LevelData.Scroll = w.scroll;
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
int standing()
{
    return Player.fall == 0 && Player.jump == 0;
}

// One play frame; with draw 0 the level view (pure drawing) is left out.
// A death sequence inside it (a fall out of the level) neither waits for a
// refresh nor shows a picture: the search runs apart from the screen.
void frame(int draw)
{
    const int wait = FrameWait, present = FramePresent;
    FrameWait = 0;
    FramePresent = 0;
    FrameView = draw;
    play_frame();
    FrameView = 1;
    FrameWait = wait;
    FramePresent = present;
    Stood = standing() ? Stood + 1 : 0;
}

} // namespace

CrossingSpot player_spot()
{
    return {player_lx(), player_ly()};
}

struct PlayCopy::Saved : Whole {};

PlayCopy::PlayCopy() : saved(std::make_shared<Saved>(Saved{save_whole()})) {}

void PlayCopy::restore() const
{
    restore_whole(*saved);
}

FreeSpaceMap::FreeSpaceMap(long x, long y)
    : cols((LevelData.Length + 15) / 16), rows((LevelData.Height + 15) / 16), dist(cols * rows, Far)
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

double FreeSpaceMap::from_player() const
{
    const long x = player_lx() + player_w() / 2;
    return std::min({dist[cell(x, player_ly() + player_h() / 2)], dist[cell(x, player_ly())],
                     dist[cell(x, player_ly() + player_h() - 1)]});
}

long FreeSpaceMap::cell(long x, long y) const
{
    return std::clamp(y / 16, 0L, rows - 1) * cols + std::clamp(x / 16, 0L, cols - 1);
}

long box_gap(long ax, long ay, long aw, long ah, long bx, long by, long bw, long bh)
{
    const long dx = std::max({0L, bx - (ax + aw), ax - (bx + bw)});
    const long dy = std::max({0L, by - (ay + ah), ay - (by + bh)});
    return std::max(dx, dy);
}

int free_at(long x, long y)
{
    for (long r = 0; r < player_h(); r++)
        if (probe_row(x, y + r, player_w())) return 0;
    return 1;
}

namespace {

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

// Free rows above the player's head, counted up to Slip.
int head_room()
{
    int d = 0;
    while (d < Slip && !probe_row(player_lx(), player_ly() - 1 - d, player_w())) d++;
    return d;
}

// 1 if the player would land in the same way with its box Slip pixels to
// either side: on ground, and not against or on something else.
int lands_shifted()
{
    const long row = player_ly() + player_h();
    for (long x : {player_lx() - Slip, player_lx() + Slip})
        if (!free_at(x, player_ly()) || !probe_row(x, row, player_w())) return 0;
    return 1;
}

// 1 if the player, holding the direction dir, still stands in each of the
// next frames; the state is left as it was.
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

// 1 if a jump key pressed now would start a jump even if it came a few
// frames earlier or later.
int steady_jump()
{
    return standing() && Stood > 2 * Jitter && stands_on(-1, Slip) && stands_on(1, Slip);
}

// The risk of changing the direction key from one input to the next.
int change_risk(int from, int to)
{
    if (from == to) return 0;
    return ChangeRisk + (standing() && !stands_on(from, Slip) ? LedgeRisk : 0);
}

// Holds an input for Hold frames as the keyboard callback would set it;
// returns the risk that hands a few frames off could spoil it, and sets
// near when the player came within Jitter pixels of an enemy.
int play_input(CrossingInput in, int &near)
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

// The demo of keys over the given frames, as a recording of them would
// hold it; the state is left as it was, nothing held.
Demo demo_of(const std::vector<CrossingKey> &keys, int frames)
{
    const Snapshot s = save();
    reset_controls();
    Demo demo;
    size_t next = 0;
    for (int f = 0; f < frames; f++) {
        int jump = 0;
        for (; next < keys.size() && keys[next].frame <= f; next++) {
            const int code = keys[next].code;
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

} // namespace

struct CrossingSearch::Work {
    struct Node {
        Snapshot s;
        int parent;
        CrossingInput in;
        int depth, risk;
    };
    using Entry = std::pair<double, int>;

    bool forward_only;
    size_t budget;
    int health;
    unsigned long deaths;
    int ended = 0, hit = 0;
    std::vector<Node> nodes;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::unordered_map<unsigned long long, double> best;
    std::unique_ptr<FreeSpaceMap> way;
    std::function<int()> reached;
    std::function<double()> left;
    bool careful = true;
    std::unique_ptr<Snapshot> end;
    std::vector<CrossingInput> script;
    double nearest = 1e30;
    size_t peak = 0; // the most states kept
    CrossingSpot furthest{0, 0};
};

CrossingSearch::CrossingSearch(bool forward_only, size_t budget)
    : CrossingSearch(SearchGoal{nullptr, nullptr, true, forward_only, budget})
{
}

CrossingSearch::CrossingSearch(const SearchGoal &goal) : work(new Work)
{
    Work &w = *work;
    w.forward_only = goal.forward_only;
    w.careful = goal.careful;
    w.reached = goal.reached ? goal.reached : level_complete;
    // The states kept hold the enemies and items: a level of many keeps
    // fewer, within SearchBytes.
    const size_t per = sizeof(Work::Node) + LevelData.EnemyCount * sizeof(TItemPos) +
                       LevelData.ItemCount * sizeof(std::array<int, 3>) + 64;
    w.budget = std::min(goal.budget, std::max<size_t>(16, SearchBytes / per));
    w.health = Player.Health;
    w.deaths = LevelDeaths;
    Stood = 0;
    if (goal.left) {
        w.left = goal.left;
    } else {
        // The crossing heads for the lowest place at the right end where
        // the player can stand.
        const long end = static_cast<long>(LevelData.Length) - player_w();
        long row = static_cast<long>(LevelData.Height) - player_h() - 1;
        while (row > 0 && (probe_column(end, row, player_h()) ||
                           !probe_row(end, row + player_h(), player_w())))
            row--;
        w.way = std::make_unique<FreeSpaceMap>(end + player_w() / 2, row + player_h() / 2);
        const FreeSpaceMap *way = w.way.get();
        w.left = [way] { return way->from_player(); };
    }
    w.nodes.push_back({save(), -1, {0, 0}, 0, 0});
    w.open.push({w.left(), 0});
    w.nearest = w.left();
    w.furthest = {player_lx(), player_ly()};
    if (w.reached()) {
        w.ended = w.hit = 1;
        w.end = std::make_unique<Snapshot>(save());
    }
}

void CrossingSearch::restore_end() const
{
    if (work->end) restore(*work->end);
}

CrossingSearch::~CrossingSearch() = default;

int CrossingSearch::step(size_t steps)
{
    Work &w = *work;
    if (w.ended) return 1;
    const Whole outside = save_whole();
    for (size_t n = 0; n < steps && !w.ended; n++) {
        if (w.open.empty() || w.nodes.size() >= w.budget) {
            w.ended = 1;
            break;
        }
        const int at = w.open.top().second;
        w.open.pop();
        for (int dir = w.forward_only ? 0 : -1; dir <= 1 && !w.ended; dir++)
            for (int jump = 0; jump <= 1 && !w.ended; jump++) {
                restore(w.nodes[at].s);
                if (jump && !(w.careful ? steady_jump() : standing())) continue;
                int near = 0;
                const int changed = change_risk(w.nodes[at].in.dir, dir);
                const int risk = w.nodes[at].risk + changed + play_input({dir, jump}, near);
                // A death inside a frame (a fall out of the level) is no way.
                if (LevelDeaths != w.deaths) {
                    LevelDeaths = w.deaths;
                    continue;
                }
                if (Player.Health != w.health || Player.Blink || (w.careful && near)) continue;
                const double paid =
                    2.0 * (w.nodes[at].depth + 1) + (w.careful ? RiskCost * risk : 0);
                const unsigned long long state =
                    (static_cast<unsigned long long>(player_lx() & 0xFFFF) << 48) |
                    (static_cast<unsigned long long>(player_ly() & 0xFFFF) << 32) |
                    (static_cast<unsigned long long>(JumpPathNum) << 16) | (Player.jump << 8) |
                    (std::min(Stood, 2 * Jitter + 1) << 2) | (dir + 1);
                const auto known = w.best.find(state);
                if (known != w.best.end() && known->second <= paid) continue;
                w.best[state] = paid;
                w.nodes.push_back({save(), at, {dir, jump}, w.nodes[at].depth + 1, risk});
                const double left = w.left();
                // Where no way through free space is left, the furthest
                // right is the furthest.
                if (left < w.nearest || (left == w.nearest && player_lx() > w.furthest.x)) {
                    w.nearest = left;
                    w.furthest = {player_lx(), player_ly()};
                }
                if (w.reached()) {
                    w.end = std::make_unique<Snapshot>(save());
                    for (int k = static_cast<int>(w.nodes.size()) - 1; k > 0; k = w.nodes[k].parent)
                        w.script.push_back(w.nodes[k].in);
                    std::reverse(w.script.begin(), w.script.end());
                    w.furthest = {player_lx(), player_ly()};
                    w.ended = w.hit = 1;
                    break;
                }
                w.open.push({left + paid, static_cast<int>(w.nodes.size()) - 1});
            }
    }
    restore_whole(outside);
    w.peak = std::max(w.peak, w.nodes.size());
    if (w.ended) {
        // What is no longer needed goes at once; the script stays.
        std::vector<Work::Node>().swap(w.nodes);
        decltype(w.open)().swap(w.open);
        decltype(w.best)().swap(w.best);
    }
    return w.ended;
}

int CrossingSearch::done() const
{
    return work->ended;
}
int CrossingSearch::found() const
{
    return work->hit;
}
const std::vector<CrossingInput> &CrossingSearch::script() const
{
    return work->script;
}
CrossingSpot CrossingSearch::furthest() const
{
    return work->furthest;
}
size_t CrossingSearch::states() const
{
    return std::max(work->peak, work->nodes.size());
}

std::vector<CrossingKey> crossing_keys(const std::vector<CrossingInput> &script)
{
    std::vector<CrossingKey> keys;
    int held = 0;
    for (size_t i = 0; i < script.size(); i++) {
        const int t = static_cast<int>(i) * Hold;
        const int dir = script[i].dir;
        if (dir != held) {
            if (held) keys.push_back({t, (held < 0 ? KeyLeft : KeyRight) | Release});
            if (dir) keys.push_back({t, dir < 0 ? KeyLeft : KeyRight});
            held = dir;
        }
        if (script[i].jump) {
            keys.push_back({t, KeyJump});
            keys.push_back({t + Hold / 2, KeyJump | Release});
        }
    }
    return keys;
}

namespace {

// Plays keys as play_crossing_keys does; with watch 0 only whether the run
// crossed and its hits are kept, as the jittered replays need.
CrossingRun run_keys(const std::vector<CrossingKey> &keys, int frames, int draw, int watch)
{
    CrossingRun out;
    if (watch) out.closest.assign(LevelData.EnemyCount, 1L << 30);
    const unsigned long deaths = LevelDeaths;
    Stood = 0;
    play_demo(demo_of(keys, frames));
    for (int f = 0; f < frames && out.hits < 3 && !out.crossed; f++) {
        demo_frame_input();
        const int airborne = !standing();
        frame(draw);
        demo_frame_end();
        if (watch) {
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
        }
        if (LevelDeaths != deaths) {
            // A death inside a frame ends the run as the third hit would.
            out.hits = 3;
            if (watch) out.hurt.push_back({player_lx(), player_ly()});
            break;
        }
        if (Player.Health < 3) {
            out.hits += 3 - Player.Health;
            if (watch) out.hurt.push_back({player_lx(), player_ly()});
            Player.Health = 3;
        }
        if (out.hits < 3 && level_complete()) out.crossed = true;
    }
    stop_demo();
    return out;
}

} // namespace

CrossingRun play_crossing_keys(const std::vector<CrossingKey> &keys, int frames, int draw)
{
    return run_keys(keys, frames, draw, 1);
}

struct JitteredReplays::Work {
    std::vector<CrossingKey> keys;
    int frames, replays, played = 0, crossed = 0, unhurt = 0;
    std::mt19937 rng;
};

JitteredReplays::JitteredReplays(const std::vector<CrossingInput> &script, int replays,
                                 unsigned seed)
    : work(new Work{crossing_keys(script), static_cast<int>(script.size()) * Hold + 2 * Hold,
                    std::max(replays, 0), 0, 0, 0, std::mt19937(seed)})
{
}

JitteredReplays::~JitteredReplays() = default;

int JitteredReplays::step(int runs)
{
    Work &w = *work;
    const Whole start = save_whole();
    for (int r = 0; r < runs && w.played < w.replays; r++, w.played++) {
        std::vector<CrossingKey> moved = w.keys;
        for (CrossingKey &k : moved)
            k.frame = std::max(0, k.frame + static_cast<int>(w.rng() % (2 * Jitter + 1)) - Jitter);
        std::stable_sort(
            moved.begin(), moved.end(),
            [](const CrossingKey &a, const CrossingKey &b) { return a.frame < b.frame; });
        const CrossingRun run = run_keys(moved, w.frames, 0, 0);
        w.crossed += run.crossed;
        w.unhurt += run.crossed && run.hits == 0;
        restore_whole(start);
    }
    return w.played >= w.replays;
}

double JitteredReplays::share() const
{
    return work->played ? static_cast<double>(work->crossed) / work->played : 0;
}

double JitteredReplays::unhurt_share() const
{
    return work->played ? static_cast<double>(work->unhurt) / work->played : 0;
}

double crossing_fairness(const std::vector<CrossingInput> &script, int replays, unsigned seed)
{
    JitteredReplays runs(script, replays, seed);
    runs.step(replays);
    return runs.share();
}

CrossingCheck check_crossing(int replays)
{
    CrossingCheck check{false, 0, 0, {0, 0}, {}, {}, 0};
    const Whole start = save_whole();
    CrossingSearch search;
    while (!search.step(1 << 16)) {}
    check.furthest = search.furthest();
    check.states = search.states();
    if (!search.found()) return check;
    check.script = search.script();
    const std::vector<CrossingInput> &script = check.script;
    CrossingRun run =
        play_crossing_keys(crossing_keys(script), static_cast<int>(script.size()) * Hold + 1, 0);
    restore_whole(start);
    check.crossed = run.crossed && run.hits == 0;
    check.frames = static_cast<int>(run.path.size());
    check.route = std::move(run.path);
    if (!check.crossed) {
        check.furthest = check.route.empty() ? check.furthest : check.route.back();
        return check;
    }
    check.fair = crossing_fairness(script, replays);
    return check;
}

std::string crossing_line(const std::string &level, const CrossingCheck &check)
{
    char line[256];
    if (check.crossed)
        snprintf(line, sizeof line, "%s: crossed in %d frames (%.1f s), fair %.1f %%",
                 level.c_str(), check.frames, check.frames / 70.0, 100.0 * check.fair);
    else
        snprintf(line, sizeof line, "%s: no crossing found; furthest at (%ld, %ld) of %u x %u",
                 level.c_str(), check.furthest.x, check.furthest.y, LevelData.Length,
                 LevelData.Height);
    return line;
}
