// The goal of a level: the player's right edge at the level's right end,
// the fanfare, the records and the level's panel.
#include "game/goal.h"
#include "game/loop.h"

#include <allegro.h>

#include "game/demo.h"
#include "game/overlay.h"
#include "game/panel.h"
#include "game/records.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "play/options.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/midas.h"

uint64_t LevelHash = 0;

// The player's right edge in level columns against the level's width; the
// collision box is Bitmap1's, as in every probe of the player.
int level_complete()
{
    const unsigned long right =
        static_cast<unsigned long>(Player.x) + LevelData.xoff + Player.Bitmap1->w;
    return right >= LevelData.Length;
}

// The number of records of a section that play has taken away: items
// collected, enemies stomped.
static unsigned taken(const TItemPos *pos, unsigned count)
{
    unsigned n = 0;
    for (unsigned i = 0; i < count; i++) n += pos[i].Visible == 0;
    return n;
}

// What the panel shows of the run that has just completed the level, and
// the records it made.
static TLevelResult level_result()
{
    TLevelResult r{};
    r.Name.assign(LevelData.Name, name_length(LevelData.Name));
    r.Score = Player.Score;
    r.Frames = LevelFrames;
    r.Deaths = LevelDeaths;
    r.Items = taken(LevelData.ItemPos, LevelData.ItemCount);
    r.AllItems = LevelData.ItemCount;
    r.Enemies = taken(LevelData.EnemyPos, LevelData.EnemyCount);
    r.AllEnemies = LevelData.EnemyCount;
    if (play_options().test_play || LevelHash == 0) return r;
    // A demo played back is not the player's run: it shows the records as
    // they stand and writes none.
    if (demo_playing()) {
        const TLevelRecord *kept = find_record(LevelHash);
        if (kept && kept->Completed) {
            r.HasRecords = 1;
            r.BestTime = kept->BestTime;
            r.BestScore = kept->BestScore;
        }
        return r;
    }
    TLevelRecord before;
    r.Beat = record_completion(LevelHash, r.Name.c_str(), r.Frames, r.Score, r.Deaths, &before);
    const TLevelRecord *now = find_record(LevelHash);
    r.HasRecords = 1;
    r.BestTime = now->BestTime;
    r.BestScore = now->BestScore;
    return r;
}

int complete_level()
{
    MIDASstopModule(playHandle);
    if (play_options().fanfare)
        MIDASplaySample(play_options().fanfare, MIDAS_CHANNEL_AUTO, 0, 22050, SfxVol,
                        MIDAS_PAN_MIDDLE);
    const TLevelResult r = level_result();
    BITMAP *picture = overlay_picture();
    blit(Vir1, picture, 0, 0, 0, 0, 320, 200);
    draw_level_panel(picture, r);
    PlayEnd = wait_on_panel(picture) ? EndComplete : EndQuit;
    return 1;
}
