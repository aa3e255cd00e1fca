// The checkpoints of play: drawing, passing, and the restart at the last one.
#include "play/checkpoint.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "level/checkpoints.h"
#include "level/globals.h"
#include "play/effect.h"

int CheckpointPassed = -1;

// What play was when the last post was passed: the score and every enemy
// and item record.
static unsigned long KeptScore = 0;
static std::vector<TItemPos> KeptEnemies, KeptItems;

void draw_checkpoints()
{
    if (Checkpoints.empty()) return;
    set_clip_rect(Vir1, 0, 10, 319, 199);
    for (size_t i = 0; i < Checkpoints.size(); i++) {
        const int x = static_cast<int>(Checkpoints[i].x) - static_cast<int>(LevelData.xoff);
        const int y = static_cast<int>(Checkpoints[i].y) - static_cast<int>(LevelData.yoff) + 10;
        if (x >= 320 || x + static_cast<int>(CheckpointW) <= 0 || y >= 200 ||
            y + static_cast<int>(CheckpointH) <= 10)
            continue;
        draw_post(Vir1, x, y, static_cast<int>(i) == CheckpointPassed);
    }
    set_clip_rect(Vir1, 0, 0, Vir1->w - 1, Vir1->h - 1);
}

// How far above a post's top a jump over it still passes it.
static const long long JumpOver = 48;

// 1 when the player's box overlaps post c's column, between a jump's
// height above the post and its foot: walking through it or jumping over
// it passes it.
static int touches(const TCheckpoint &c)
{
    const long long px = static_cast<long long>(Player.x) + LevelData.xoff;
    const long long py = static_cast<long long>(Player.y) + LevelData.yoff - 10;
    const long long w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const long long top = static_cast<long long>(c.y) - JumpOver;
    return px < c.x + CheckpointW && px + w > c.x && py < c.y + CheckpointH && py + h > top;
}

void pass_checkpoints()
{
    for (size_t i = 0; i < Checkpoints.size(); i++) {
        if (static_cast<int>(i) == CheckpointPassed || !touches(Checkpoints[i])) continue;
        CheckpointPassed = static_cast<int>(i);
        KeptScore = Player.Score;
        KeptEnemies.assign(LevelData.EnemyPos, LevelData.EnemyPos + LevelData.EnemyCount);
        KeptItems.assign(LevelData.ItemPos, LevelData.ItemPos + LevelData.ItemCount);
        play_effect(1);
        return;
    }
}

int restart_at_checkpoint()
{
    if (CheckpointPassed < 0 || CheckpointPassed >= static_cast<int>(Checkpoints.size())) return 0;
    const TCheckpoint &c = Checkpoints[CheckpointPassed];
    const long w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    // Standing at the post, his feet on its foot's row.
    const long lx =
        std::max(0L, static_cast<long>(c.x) + static_cast<long>(CheckpointW) / 2 - w / 2);
    const long ly = std::max(0L, static_cast<long>(c.y + CheckpointH) - h);
    const long max_x = std::max(0L, static_cast<long>(LevelData.Length) - 320);
    const long max_y = std::max(0L, static_cast<long>(LevelData.Height) - 200);
    LevelData.xoff = static_cast<unsigned>(std::clamp(lx - 152, 0L, max_x));
    LevelData.yoff = static_cast<unsigned>(std::clamp(ly - 110, 0L, max_y));
    Player.x = lx - LevelData.xoff;
    Player.y = ly - LevelData.yoff + 10;
    Player.Score = KeptScore;
    std::copy(KeptEnemies.begin(), KeptEnemies.end(), LevelData.EnemyPos);
    std::copy(KeptItems.begin(), KeptItems.end(), LevelData.ItemPos);
    return 1;
}

void reset_checkpoints()
{
    CheckpointPassed = -1;
    KeptScore = 0;
    KeptEnemies.clear();
    KeptItems.clear();
}
