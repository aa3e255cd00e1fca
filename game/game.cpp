// The run of levels: which level comes next, starting it, the totals and
// the ending.
#include "game/game.h"
#include "game/loop.h"

#include <allegro.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/demo.h"
#include "game/goal.h"
#include "game/overlay.h"
#include "game/panel.h"
#include "game/series.h"
#include "game/title.h"
#include "level/globals.h"
#include "level/levelinfo.h"
#include "level/loadlevel.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/files.h"
#include "shell/midas.h"

// The level played alone (SeriesLevel -1), the series' totals, and the
// level their run began with.
static std::string AlonePath;
static TSeriesTotals Totals;
static int RunFirst = 0;
// The series is played from its title screen (no level was named).
static int ShowTitle = 0;

// Where a level named on the command line is: a bare name that is no file
// in the current directory by the file search; a name found nowhere is
// named on stderr with the places looked in, and given back as it was.
static std::string locate_level(const char *named)
{
    if (strchr(named, '/')) return named;
    const std::string path = find_data_file(named);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        fprintf(stderr, "The level %s is in none of %s.\n", named, search_places().c_str());
    return path;
}

// The first level of the series after level i that can be played, or -1;
// one that cannot is named and passed over.
static int next_level(int i)
{
    for (int k = i + 1; k < (int)Series.size(); k++)
        if (playable_level(k)) return k;
    return -1;
}

std::string first_level(const char *named)
{
    load_series("series.txt");
    SeriesLevel = -1;
    if (named) {
        AlonePath = locate_level(named);
        return AlonePath;
    }
    if (Series.empty()) {
        AlonePath = find_data_file("level1.lev");
        return AlonePath;
    }
    // The first level that can be played, as after any other; when none
    // can, the first, whose loading says why.
    SeriesLevel = std::max(next_level(-1), 0);
    ShowTitle = 1;
    return Series[SeriesLevel].Path;
}

std::string demo_level(const char *named)
{
    load_series("series.txt");
    AlonePath = locate_level(named);
    SeriesLevel = -1;
    for (size_t i = 0; i < Series.size(); i++) {
        std::error_code error;
        if (std::filesystem::equivalent(Series[i].Path, AlonePath, error)) {
            SeriesLevel = static_cast<int>(i);
            return Series[i].Path;
        }
    }
    return AlonePath;
}

// The file of the level being played.
static const std::string &level_path()
{
    return SeriesLevel >= 0 ? Series[SeriesLevel].Path : AlonePath;
}

// Takes the hash of the level file being played, for its records.
static void note_level_hash()
{
    TLevelInfo info;
    std::string why;
    LevelHash = read_level_info(level_path(), info, why) ? info.Hash : 0;
}

// Starts the level of level_path() as a level starts: loaded afresh, the
// start state, the view at the top, no jump, the picture cleared, the
// music from its beginning.
static void start_level()
{
    unload_level();
    load_level(level_path().c_str());
    start_play_state();
    LevelData.yoff = 0;
    Player.jump = 0;
    JumpPathNum = 0;
    Player.fot = 0;
    FotChange = 0;
    clear(Vir1);
    MIDASstopModule(playHandle);
    playHandle = MIDASplayModule(testmod, 1);
    if (playHandle == 0) MIDASerror();
    note_level_hash();
}

// Adds the level just completed to the series' totals.
static void add_to_totals()
{
    Totals.Levels++;
    Totals.Score += Player.Score;
    Totals.Frames += LevelFrames;
    Totals.Deaths += LevelDeaths;
}

// Begins the totals of a run through the series from level `first`.
static void begin_run(int first)
{
    Totals = TSeriesTotals{};
    RunFirst = first;
}

// Shows the ending panel over the last frame, naming the level the run
// began with unless that was the series' first; 1 to play on, 0 to quit.
static int show_ending()
{
    Totals.Of = static_cast<unsigned>(Series.size());
    if (RunFirst != next_level(-1)) Totals.From = Series[RunFirst].Info.Name;
    BITMAP *picture = overlay_picture();
    blit(Vir1, picture, 0, 0, 0, 0, 320, 200);
    draw_ending_panel(picture, Totals);
    return wait_on_panel(picture);
}

// What follows a completed level: the next level of the series, or the
// ending and then the first; a level played alone again. 0 to quit.
static int go_on()
{
    if (SeriesLevel < 0) return 1;
    add_to_totals();
    int next = next_level(SeriesLevel);
    if (next < 0) {
        if (!show_ending()) return 0;
        next = next_level(-1);
        if (next < 0) next = SeriesLevel;
        if (ShowTitle) {
            if (title_screen() == TitleQuit) return 0;
            next = SeriesLevel;
        }
        begin_run(next);
    }
    SeriesLevel = next;
    return 1;
}

void play_game()
{
    if (ShowTitle) {
        if (title_screen() == TitleQuit) return;
        start_level();
    }
    begin_run(SeriesLevel);
    note_level_hash();
    // The intro card comes before each level of the series, not before a
    // level played again.
    int card = ShowTitle;
    for (;;) {
        if (card && !level_intro_card()) return;
        card = 0;
        play_loop();
        if (PlayEnd == EndQuit || demo_timed()) return;
        stop_demo();
        if (PlayEnd == EndComplete && !go_on()) return;
        if (PlayEnd == EndChoose) {
            SeriesLevel = ChosenLevel;
            begin_run(ChosenLevel);
        }
        card = ShowTitle && PlayEnd != EndRestart && SeriesLevel >= 0;
        start_level();
    }
}

void reset_game()
{
    AlonePath.clear();
    Totals = TSeriesTotals{};
}
