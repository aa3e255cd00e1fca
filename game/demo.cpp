// Recording and playing back demos, their state checksums, the end state,
// and the demo options of the command line.
#include "game/demo.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "game/goal.h"
#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelhash.h"
#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/files.h"
#include "shell/usage.h"

enum DemoMode { NoDemo, Recording, Playing };

static DemoMode Mode = NoDemo;
// The demo recorded, or the one played back.
static Demo Recorded;
static Demo Played;
// Frames begun (their input taken) and done (their end hook passed) since
// the demo began; the level's deaths when it began.
static uint32_t FramesBegun = 0;
static uint32_t FramesDone = 0;
static unsigned long DeathsAtBegin = 0;
// The frame that completed the level, 0 while none has: a recording and a
// playback end with it.
static uint32_t CompletedAt = 0;
// Playback: the run of the next frame and the frames of it already played.
static size_t RunAt = 0;
static uint32_t InRun = 0;
// Recording: Player.jump after the last frame; a jump that is on at a
// frame's start but was not then has started in the frame's input.
static int JumpAtEnd = 0;
// Playback: 1 when the demo has its checksums (a demo made in memory may
// have none, and plays unchecked).
static int Checked = 0;

// The command line's demo: what start_demo begins, where a recording goes,
// whether a playback is timed and drawn, the clock, the lines at the end.
static DemoMode Opened = NoDemo;
static std::string DemoFile;
static int Timed = 0;
static int NoDraw = 0;
static std::chrono::steady_clock::time_point ClockStart;
static double Seconds = 0;
static std::string EndLine;

// Puts the counters back for a demo that begins with the next frame.
static void begin(DemoMode mode)
{
    Mode = mode;
    FramesBegun = 0;
    FramesDone = 0;
    DeathsAtBegin = LevelDeaths;
    CompletedAt = 0;
    RunAt = 0;
    InRun = 0;
    JumpAtEnd = Player.jump;
    Checked = Played.checksums.size() == demo_checksum_count(Played.frames);
    EndLine.clear();
}

// An empty recording of this game on the level named, with room for ten
// minutes of play at a run a second, so that no frame allocates.
static void ready_recording(const char *level_name, uint64_t level_hash)
{
    Recorded = Demo{};
    Recorded.game_version = game_version();
    Recorded.level = level_name;
    Recorded.level_hash = level_hash;
    Recorded.runs.reserve(1024);
    Recorded.checksums.reserve(1024);
}

// Begins the recording readied: the start's checksum first.
static void begin_recording()
{
    begin(Recording);
    Recorded.checksums.push_back(play_state_checksum());
}

void record_demo(const char *level_name, uint64_t level_hash)
{
    ready_recording(level_name, level_hash);
    begin_recording();
}

// Ends the playback at a frame whose state is not the recording's.
[[noreturn]] static void out_of_step()
{
    const std::string msg =
        "The playback differs from the recording at frame " + std::to_string(FramesDone) + "!";
    equit(msg.c_str());
}

// Begins the playback of Played, the controls locked, from a start that
// must be the recording's.
static void begin_playback()
{
    begin(Playing);
    set_controls_locked(1);
    if (Checked && play_state_checksum() != Played.checksums[0]) out_of_step();
}

void play_demo(const Demo &demo)
{
    Played = demo;
    begin_playback();
}

int demo_playing()
{
    return Mode == Playing;
}

int demo_timed()
{
    return Mode == Playing && Timed;
}

const Demo &recorded_demo()
{
    return Recorded;
}

// Takes the frame's input, as the frame will see it, into the recording.
static void record_input()
{
    add_demo_frame(Recorded,
                   {static_cast<uint8_t>(Player.xdec != 0), static_cast<uint8_t>(Player.xinc != 0),
                    static_cast<uint8_t>(Player.Dir != 0),
                    static_cast<uint8_t>(JumpAtEnd == 0 && Player.jump == 1),
                    static_cast<uint16_t>(gKey), 1});
}

// Puts the next frame's input of the playback in place: the held flags,
// and in a run's first frame its key and its jump, which starts as the
// jump key starts one.
static void play_input()
{
    const DemoRun &run = Played.runs[RunAt];
    Player.xdec = run.left;
    Player.xinc = run.right;
    Player.Dir = run.dir;
    gKey = InRun == 0 ? run.key : 0;
    if (InRun == 0 && run.jump) jump_start();
    if (++InRun == run.frames) {
        RunAt++;
        InRun = 0;
    }
}

int demo_frame_input()
{
    if (Mode == NoDemo) return 1;
    if (Mode == Playing && (RunAt == Played.runs.size() || CompletedAt)) return 0;
    FramesBegun++;
    if (Mode == Recording)
        record_input();
    else
        play_input();
    return 1;
}

// Ends the recording after this frame: the last checksum, the end state.
static void end_recording()
{
    Recorded.checksums.push_back(play_state_checksum());
    EndLine = demo_end_line();
    Mode = NoDemo;
}

void demo_frame_end()
{
    if (Mode == NoDemo) return;
    FramesDone++;
    if (!CompletedAt && level_complete()) CompletedAt = FramesDone;
    const int check = FramesDone % DemoCheckEvery == 0;
    if (Mode == Recording) {
        JumpAtEnd = Player.jump;
        if (check) Recorded.checksums.push_back(play_state_checksum());
        if (CompletedAt) end_recording();
        return;
    }
    if (!Checked) return;
    if (check && play_state_checksum() != Played.checksums[FramesDone / DemoCheckEvery])
        out_of_step();
    // A demo whose input goes on past the goal has no checksum of the
    // completing frame; its last is of a frame that is never played.
    if (RunAt == Played.runs.size() && play_state_checksum() != Played.checksums.back())
        out_of_step();
}

// Hands `take` every value of the game's state, each as 32 bits: the
// player's fields, the jump's and the walk animation's counters, the view,
// and every field of each enemy and item.
template <typename Take> static void each_state_value(Take take)
{
    const TPlayerInfo &p = Player;
    for (long long v : {(long long)p.x,
                        (long long)p.y,
                        (long long)p.StartX,
                        (long long)p.StartY,
                        (long long)p.xdec,
                        (long long)p.xinc,
                        (long long)p.xdecj,
                        (long long)p.xincj,
                        (long long)p.jump,
                        (long long)p.fall,
                        (long long)p.jumpx,
                        (long long)p.jumpy,
                        (long long)p.Colll,
                        (long long)p.Collr,
                        (long long)p.Dir,
                        (long long)p.Score,
                        (long long)p.Blink,
                        (long long)p.BlinkCount,
                        (long long)p.Health,
                        (long long)p.fot,
                        (long long)FotChange,
                        (long long)JumpPathNum,
                        (long long)LevelData.xoff,
                        (long long)LevelData.yoff,
                        (long long)LevelData.Scroll,
                        (long long)LevelData.EnemyCount,
                        (long long)LevelData.ItemCount})
        take(static_cast<uint32_t>(v));
    // The checkpoint passed, on a level that has checkpoints (a level
    // without keeps the checksums it always had).
    if (!Checkpoints.empty()) take(static_cast<uint32_t>(CheckpointPassed));
    for (const TItemPos *array : {LevelData.EnemyPos, LevelData.ItemPos}) {
        const unsigned count =
            array == LevelData.EnemyPos ? LevelData.EnemyCount : LevelData.ItemCount;
        for (unsigned i = 0; i < count; i++) {
            const TItemPos &r = array[i];
            for (int v : {r.ident,  r.Visible, r.x,      r.y,     r.Stop1x, r.Stop1y, r.Stop2x,
                          r.Stop2y, r.StartX,  r.StartY, r.Py,    r.PyDel,  r.xdec,   r.xinc,
                          r.ydec,   r.yinc,    r.Colll,  r.Collr, r.Dir,    r.fall,   r.WalkDelay})
                take(static_cast<uint32_t>(v));
        }
    }
}

std::vector<uint8_t> play_state_bytes()
{
    std::vector<uint8_t> out;
    each_state_value([&](uint32_t v) {
        for (int k = 3; k >= 0; k--) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    });
    return out;
}

uint32_t play_state_checksum()
{
    // A word at a time, multiplied and folded, so that a checksum every 70
    // frames costs a frame next to nothing.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    each_state_value([&](uint32_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    });
    return static_cast<uint32_t>(h ^ (h >> 32));
}

std::string demo_end_line()
{
    unsigned items = 0, enemies = 0;
    for (unsigned i = 0; i < LevelData.ItemCount; i++) items += LevelData.ItemPos[i].Visible == 1;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++)
        enemies += LevelData.EnemyPos[i].Visible == 1;
    char line[256];
    snprintf(line, sizeof line,
             "Demo end: frames %u, score %lu, health %d, deaths %u, player %lld,%lld, view %u,%u, "
             "items left %u, enemies left %u, ",
             FramesDone, Player.Score, Player.Health,
             static_cast<unsigned>(LevelDeaths - DeathsAtBegin),
             static_cast<long long>(Player.x) + LevelData.xoff,
             static_cast<long long>(Player.y) + LevelData.yoff - 10, LevelData.xoff, LevelData.yoff,
             items, enemies);
    return line + (CompletedAt ? "completed at frame " + std::to_string(CompletedAt)
                               : std::string("not completed"));
}

// The part of a path after its last slash.
static std::string base_name(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string open_demo_playback(const char *demo_file, int timed, int nodraw)
{
    printf("Loading demo: %s\n", demo_file);
    Played = read_demo_file(demo_file);
    Opened = Playing;
    Timed = timed;
    NoDraw = timed && nodraw;
    const std::string &level = Played.level;
    return level.find('/') != std::string::npos ? level : find_data_file(level.c_str());
}

void check_demo_level(const char *level_file)
{
    uint64_t hash = 0;
    std::string why;
    if (!hash_level_file(level_file, &hash, &why)) {
        const std::string msg =
            std::string("Cant play the demo on the level ") + level_file + ": " + why + "!";
        equit(msg.c_str());
    }
    if (hash != Played.level_hash) {
        const std::string msg = "The demo was recorded on another " + base_name(Played.level);
        equit(msg.c_str());
    }
}

void open_demo_recording(const char *demo_file, const char *level_name, const char *level_file)
{
    std::string why = demo_target_trouble(demo_file, level_file);
    if (!why.empty()) {
        const std::string msg = std::string("Cant record into ") + demo_file + ": " + why + "!";
        equit(msg.c_str());
    }
    uint64_t hash = 0;
    if (!hash_level_file(level_file, &hash, &why)) {
        const std::string msg =
            std::string("Cant record on the level ") + level_file + ": " + why + "!";
        equit(msg.c_str());
    }
    Opened = Recording;
    DemoFile = demo_write_target(demo_file);
    ready_recording(level_name, hash);
}

void start_demo()
{
    if (Opened == Recording) begin_recording();
    if (Opened == Playing) {
        begin_playback();
        FrameWait = !Timed;
        FramePresent = !NoDraw;
        FrameView = !NoDraw;
    }
    ClockStart = std::chrono::steady_clock::now();
}

void stop_demo()
{
    // Play that stops right after a frame (the goal reached) leaves its end
    // hook undone: done here, so the frame is counted and checked.
    if (Mode != NoDemo && FramesBegun > FramesDone) demo_frame_end();
    if (Mode == Recording) end_recording();
    if (Mode == Playing) EndLine = demo_end_line();
    Mode = NoDemo;
    set_controls_locked(0);
}

void finish_demo()
{
    if (Opened == NoDemo) return;
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ClockStart).count();
    stop_demo();
    if (Opened == Recording) write_demo_file(DemoFile.c_str(), Recorded);
}

void print_demo_end()
{
    if (Opened == NoDemo) return;
    printf("%s\n", EndLine.c_str());
    if (Opened == Playing && Timed)
        printf("Timed %u frames in %.4f seconds: %.0f frames a second\n", FramesDone, Seconds,
               Seconds > 0 ? FramesDone / Seconds : 0.0);
}

void reset_demo()
{
    Mode = NoDemo;
    Opened = NoDemo;
    Recorded = Demo{};
    Played = Demo{};
    FramesBegun = 0;
    FramesDone = 0;
    DeathsAtBegin = 0;
    CompletedAt = 0;
    RunAt = 0;
    InRun = 0;
    JumpAtEnd = 0;
    Checked = 0;
    DemoFile.clear();
    Timed = 0;
    NoDraw = 0;
    Seconds = 0;
    EndLine.clear();
    set_controls_locked(0);
    FrameView = 1;
    FrameWait = 1;
    FramePresent = 1;
}
