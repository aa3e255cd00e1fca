// The shipped level is playable: scripted input, found by a small search
// over the real update functions, crosses it to its right end and collects
// every item, without a single hit; each script is then replayed from a
// fresh load and must give the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <queue>
#include <unordered_set>
#include <vector>

#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/play.h"

namespace {

struct Input {
    int dir;   // -1 left, 0 none, 1 right
    int jump;  // press the jump key before the first frame
};

const int Hold = 8; // frames each input is held

// The play state that changes from frame to frame.
struct Snapshot {
    unsigned x, y;
    int jump, fall, Dir, Blink, BlinkCount, Health, fot;
    unsigned long Score;
    int FotChange, JumpPathNum;
    unsigned xoff, yoff;
    std::vector<TItemPos> enemies;
    std::vector<std::array<int, 3>> items;
};

Snapshot save()
{
    Snapshot s{Player.x, Player.y, Player.jump, Player.fall, Player.Dir, Player.Blink,
               Player.BlinkCount, Player.Health, Player.fot, Player.Score, FotChange,
               JumpPathNum, LevelData.xoff, LevelData.yoff, {}, {}};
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
    LevelData.xoff = s.xoff;
    LevelData.yoff = s.yoff;
    std::copy(s.enemies.begin(), s.enemies.end(), LevelData.EnemyPos);
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        LevelData.ItemPos[i].Visible = s.items[i][0];
        LevelData.ItemPos[i].Py = s.items[i][1];
        LevelData.ItemPos[i].PyDel = s.items[i][2];
    }
}

long player_lx() { return static_cast<long>(Player.x) + LevelData.xoff; }
long player_ly() { return static_cast<long>(Player.y) + LevelData.yoff - 10; }

// Holds an input for Hold frames as the keyboard callback would set it.
// With draw 0 the level view (pure drawing) is skipped to search faster.
void play_input(Input in, int draw)
{
    Player.xdec = in.dir < 0;
    Player.xinc = in.dir > 0;
    if (in.dir) Player.Dir = in.dir < 0;
    if (in.jump && Player.fall == 0 && Player.jump == 0) {
        Player.jump = 1;
        JumpPathNum = 0;
    }
    for (int f = 0; f < Hold; f++) {
        if (draw) update_level();
        update_items();
        update_enemies();
        update_player();
    }
}

class ShippedLevel : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_globals();
        // Editor mode loads every image and the font but no sound effect;
        // the effects then fail quietly with handle 0.
        Design = 1;
        load_textures();
        Design = 0;
        load_level("level1.lev");
        play_setup();
        screen = create_bitmap(320, 200);
    }
    void TearDown() override
    {
        unload_level();
        remove_textures();
        // The font datafile outlives the textures in the game; not here.
        if (Dat) unload_datafile(Dat);
        destroy_bitmap(Vir1);
        destroy_bitmap(screen);
        screen = nullptr;
        reset_globals();
    }

    // Best-first search for inputs that reach goal() from the current state
    // without being hurt; leaves the state at the goal and appends the
    // inputs to script. dist() estimates how far the goal is.
    template <typename Goal, typename Dist>
    bool search(Goal goal, Dist dist, std::vector<Input> &script, size_t budget = 60000)
    {
        struct Node {
            Snapshot s;
            int parent;
            Input in;
            int depth;
        };
        std::vector<Node> nodes;
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        std::unordered_set<unsigned long long> seen;
        const int health = Player.Health;
        nodes.push_back({save(), -1, {0, 0}, 0});
        open.push({dist(), 0});
        while (!open.empty() && nodes.size() < budget) {
            const int at = open.top().second;
            open.pop();
            for (int dir = -1; dir <= 1; dir++)
                for (int jump = 0; jump <= 1; jump++) {
                    restore(nodes[at].s);
                    if (jump && (Player.fall != 0 || Player.jump != 0)) continue;
                    play_input({dir, jump}, 0);
                    if (Player.Health != health || Player.Blink) continue;
                    const unsigned long long key =
                        (static_cast<unsigned long long>(player_lx()) << 32) ^
                        (static_cast<unsigned long long>(player_ly()) << 12) ^
                        (static_cast<unsigned long long>(JumpPathNum) << 2) ^ Player.jump;
                    if (!seen.insert(key).second) continue;
                    nodes.push_back({save(), at, {dir, jump}, nodes[at].depth + 1});
                    if (goal()) {
                        std::vector<Input> path;
                        for (int n = static_cast<int>(nodes.size()) - 1; n > 0; n = nodes[n].parent)
                            path.push_back(nodes[n].in);
                        script.insert(script.end(), path.rbegin(), path.rend());
                        return true;
                    }
                    open.push({dist() + 2.0 * nodes.back().depth, static_cast<int>(nodes.size()) - 1});
                }
        }
        restore(nodes[0].s);
        return false;
    }

    // Replays a script from a fresh start with every drawing step.
    void replay(const std::vector<Input> &script)
    {
        TearDown();
        SetUp();
        for (const Input &in : script) play_input(in, 1);
    }
};

TEST_F(ShippedLevel, IsLargerThanTheViewBothWays)
{
    EXPECT_GE(LevelData.Length, 960u);
    EXPECT_GT(LevelData.Height, 200u);
    EXPECT_GT(LevelData.ItemCount, 0u);
    std::array<int, 13> blocks{};
    std::array<int, 7> enemies{};
    for (unsigned i = 0; i < LevelData.BlockCount; i++) blocks[LevelData.BlockPos[i].ident]++;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) enemies[LevelData.EnemyPos[i].ident]++;
    for (int k = 0; k < 13; k++) EXPECT_GT(blocks[k], 0) << "block kind " << k;
    for (int k = 0; k < 7; k++) EXPECT_GT(enemies[k], 0) << "enemy kind " << k;
}

TEST_F(ShippedLevel, EnemiesStayOnTheirPlatforms)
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

TEST_F(ShippedLevel, CanBeCrossedToItsRightEnd)
{
    const long end = LevelData.Length - Player.Bitmap1->w;
    std::vector<Input> script;
    ASSERT_TRUE(search([&] { return player_lx() >= end; },
                       [&] { return static_cast<double>(end - player_lx()); }, script, 200000));
    replay(script);
    EXPECT_GE(player_lx(), end);
    EXPECT_EQ(Player.Health, 3);
    EXPECT_GT(LevelData.yoff, 0u) << "the view scrolled down on the way";
    std::printf("crossed in %zu frames\n", script.size() * Hold);
}

TEST_F(ShippedLevel, EveryItemCanBeCollected)
{
    std::vector<Input> script;
    std::vector<unsigned> missed;
    // Always go for the nearest item still waiting.
    for (;;) {
        int next = -1;
        double best = 0;
        for (unsigned i = 0; i < LevelData.ItemCount; i++) {
            const TItemPos &t = LevelData.ItemPos[i];
            if (t.Visible == 0 || std::find(missed.begin(), missed.end(), i) != missed.end()) continue;
            const double d = std::fabs(player_lx() - t.x) + std::fabs(player_ly() - t.y);
            if (next < 0 || d < best) {
                next = static_cast<int>(i);
                best = d;
            }
        }
        if (next < 0) break;
        const TItemPos &t = LevelData.ItemPos[next];
        const bool found = search([&] { return t.Visible == 0; },
                                  [&] {
                                      return std::fabs(player_lx() + 8.0 - (t.x + 6)) +
                                             std::fabs(player_ly() + 12.0 - (t.y + 6));
                                  },
                                  script, 150000);
        if (!found) missed.push_back(next);
    }
    for (unsigned i : missed)
        ADD_FAILURE() << "item " << i << " at (" << LevelData.ItemPos[i].x << ", "
                      << LevelData.ItemPos[i].y << ") not reached";
    replay(script);
    unsigned left = 0;
    for (unsigned i = 0; i < LevelData.ItemCount; i++) left += LevelData.ItemPos[i].Visible;
    EXPECT_EQ(left, missed.size());
    EXPECT_EQ(Player.Health, 3);
    std::printf("collected every item in %zu frames, score %lu\n", script.size() * Hold, Player.Score);
}

} // namespace
