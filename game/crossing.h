// The crossing check: a search over the real play frame for inputs that
// take the player from the level's start to its right end without a hit,
// played by a careful player whose hands are a few frames off; then the
// crossing's keys played again from the start, and again with every press
// and release moved by a few frames, for how forgiving the level is.
//
// Everything works on the loaded level and the play state of now (after
// load_level and play_setup): the search keeps its own copies of the
// state and leaves the play state as it found it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One input of a crossing, held for CrossingHold frames.
struct CrossingInput {
    int dir;  // -1 left, 0 none, 1 right
    int jump; // the jump key tapped at the input's start
};

// A place of the player's box in the level (its top left corner).
struct CrossingSpot {
    long x, y;
};

// A key press or release of a crossing's replay (PC scan codes, bit 7 a
// release), delivered before its frame's updates.
struct CrossingKey {
    int frame;
    int code;
};

// The view's offsets, xoff and yoff.
using CrossingView = std::pair<unsigned, unsigned>;

// What a played sequence of keys came to.
struct CrossingRun {
    bool crossed = false;               // reached the right end before a third hit
    int hits = 0;                       // hits taken on the way
    std::vector<CrossingSpot> path;     // where the player was after every frame
    std::vector<CrossingSpot> landings; // where it came to stand after a jump or fall
    unsigned deepest = 0;               // the view's largest vertical offset
    std::vector<CrossingSpot> hurt;     // where each hit was taken
    std::vector<CrossingView> views;    // the view after every frame
    std::vector<long> closest;          // each enemy's nearest gap to the player; 0 once stomped
};

extern const int CrossingHold;    // frames each input of a crossing is held
extern const int CrossingJitter;  // a key moves by -jitter .. +jitter frames in a replay
extern const int CrossingReplays; // jittered replays for the fairness figure

// The place of the player's box now.
CrossingSpot player_spot();
// 1 if no cell of the player's box, placed at (x, y), is solid.
int free_at(long x, long y);
// The gap in pixels between two boxes (left, top, width, height), the
// larger of the gaps along the two axes; 0 where they touch or overlap.
long box_gap(long ax, long ay, long aw, long ah, long bx, long by, long bw, long bh);

// A copy of all the play state that a search or a run changes: the whole
// player, the view, the enemies and items, the frame and death counts.
// restore() puts it back, as often as need be; copies share it.
class PlayCopy {
public:
    PlayCopy();
    void restore() const;

private:
    struct Saved;
    std::shared_ptr<const Saved> saved;
};

// Distances through free space from every 16 x 16 cell of the level to the
// cell holding level pixel (x, y), by a breadth-first walk over the cells
// without a solid pixel. No way the player can take is shorter, so a search
// heads for its goal by these, round walls and down shafts.
class FreeSpaceMap {
public:
    FreeSpaceMap(long x, long y);
    // From the player's box: its middle, or its top or bottom where the
    // middle is in a solid cell.
    double from_player() const;

private:
    static constexpr long Far = 1L << 20;
    long cell(long x, long y) const;
    long cols, rows;
    std::vector<long> dist;
};

// What a search looks for: reached() says the state is there (null: the
// level's right end, level_complete), left() how far it still is (null:
// through free space to the lowest place at the right end where the player
// can stand). A careful search keeps away from enemies, jumps only from a
// steady footing and pays for risk, as a person whose hands are a few
// frames off would play; forward_only never uses the left key.
struct SearchGoal {
    std::function<int()> reached;
    std::function<double()> left;
    bool careful = true;
    bool forward_only = false;
    size_t budget = 400000;
};

class CrossingSearch {
public:
    explicit CrossingSearch(const SearchGoal &goal);
    // Starts a search from the play state of now; forward_only never uses
    // the left key. budget: the most states the search keeps (fewer in a
    // level of many enemies and items, whose states are larger: within
    // 256 MB, 16 at least).
    explicit CrossingSearch(bool forward_only = false, size_t budget = 400000);
    ~CrossingSearch();
    // Looks at up to `steps` more states; the play state is left as it was.
    // Returns 1 once the search has ended (found or not).
    int step(size_t steps);
    int done() const;
    int found() const;
    // Puts the play state where the search found its goal (for a search
    // that goes on from there).
    void restore_end() const;
    // The crossing's inputs, once found.
    const std::vector<CrossingInput> &script() const;
    // The place the search came nearest the goal to (by the way through
    // free space), the furthest point reached.
    CrossingSpot furthest() const;
    // The most states it has kept.
    size_t states() const;

private:
    struct Work;
    std::unique_ptr<Work> work;
};

// The key presses and releases that play a script.
std::vector<CrossingKey> crossing_keys(const std::vector<CrossingInput> &script);
// Plays keys for `frames` frames from the play state of now as a demo of
// them; with draw 0 the level view is left out. The health is topped up
// after each hit and the hits counted, the third ending the run (as does a
// death inside a frame). The play state is left where the run ended.
CrossingRun play_crossing_keys(const std::vector<CrossingKey> &keys, int frames, int draw);
// The jittered replays of a crossing, a few at a time: each of its keys
// moved by a seeded random -CrossingJitter .. +CrossingJitter frames, each
// run from the play state of now, which is then restored.
class JitteredReplays {
public:
    JitteredReplays(const std::vector<CrossingInput> &script, int replays, unsigned seed = 20240);
    ~JitteredReplays();
    // Plays up to `runs` more; returns 1 once all have been played.
    int step(int runs);
    // The share of those played that crossed, and that crossed unhurt.
    double share() const;
    double unhurt_share() const;

private:
    struct Work;
    std::unique_ptr<Work> work;
};

// The share of `replays` runs of the script's keys, each key moved by a
// seeded random -CrossingJitter .. +CrossingJitter frames, that still
// cross; each from the play state of now, which is then restored.
double crossing_fairness(const std::vector<CrossingInput> &script, int replays,
                         unsigned seed = 20240);

// The whole check of the loaded level, from the play state of now.
struct CrossingCheck {
    bool crossed;
    int frames;                        // of the crossing's replay, up to its completing frame
    double fair;                       // share of the jittered replays that cross
    CrossingSpot furthest;             // when not crossed
    std::vector<CrossingSpot> route;   // where the replay was after every frame
    std::vector<CrossingInput> script; // the crossing's inputs
    size_t states;                     // the most states the search kept
};
CrossingCheck check_crossing(int replays = CrossingReplays);
// Its line for a person: "LEVEL: crossed in N frames (S s), fair F %" or
// "LEVEL: no crossing found; furthest at (X, Y) of W x H".
std::string crossing_line(const std::string &level, const CrossingCheck &check);
