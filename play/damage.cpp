// Hits, the death sequence and the restart of the level in place.
#include "level/globals.h"
#include "play/checkpoint.h"
#include "play/draw.h"
#include "play/effect.h"
#include "play/options.h"
#include "play/play.h"
#include "play/stats.h"
#include "shell/exits.h"
#include "shell/midas.h"
#include "shell/present.h"

// Hurt sound, one health less, the death sequence on the last hit, then
// 200 frames of blinking.
void player_hurt()
{
    play_effect(3);
    Player.Health--;
    if (Player.Health <= 0) player_die();
    Player.Blink = 1;
    Player.BlinkCount = 200;
}

// Draws the level, the status line and the player, and shows the frame,
// which counts in the level's game time.
static void show_death_frame()
{
    LevelFrames++;
    update_level();
    draw_in_view(Player.Dir == 0 ? Player.Bitmap1 : Player.Bitmap2, Player.x, Player.y);
    show_frame(Vir1);
}

// Draws the restarted level into Vir1 as it stands, nothing moved: the
// view, the status line, the items, the enemies and the player. A pause
// before the next frame shows its menu over this picture, as in play.
static void draw_restart_picture()
{
    if (!FrameView) return;
    update_level();
    draw_checkpoints();
    const int xoff = static_cast<int>(LevelData.xoff), yoff = static_cast<int>(LevelData.yoff);
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        const TItemPos &t = LevelData.ItemPos[i];
        if (t.Visible == 1) draw_in_view(Item[t.ident].Bitmap1, t.x - xoff, t.y - yoff + 10);
    }
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        const TItemPos &e = LevelData.EnemyPos[i];
        if (e.Visible != 1) continue;
        draw_in_view(e.Dir == 1 ? Enemy[e.ident].Bitmap2 : Enemy[e.ident].Bitmap1, e.x - xoff,
                     e.y - yoff);
    }
    draw_player_in_view();
}

// Puts the player, enemies, items, score, health and view back to the
// level's start (the view to the play options' restart_xoff, restart_yoff), or to the last
// checkpoint passed as it was then, health 3; shows a black
// picture and draws the restarted level's into Vir1.
static void restart_level()
{
    Player.x = Player.StartX;
    Player.y = Player.StartY;
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        TItemPos &e = LevelData.EnemyPos[i];
        e.x = e.StartX;
        e.y = e.StartY;
        e.Visible = 1;
    }
    for (unsigned i = 0; i < LevelData.ItemCount; i++) LevelData.ItemPos[i].Visible = 1;
    Player.Score = 0;
    LevelData.xoff = play_options().restart_xoff;
    LevelData.yoff = play_options().restart_yoff;
    Player.Health = 3;
    Player.Blink = 0;
    Player.BlinkCount = 0;
    restart_at_checkpoint();
    clear(Vir1);
    present(Vir1);
    draw_restart_picture();
}

// Stops the music, lets the player jump 30 rows and drop off the screen's
// bottom one frame a row, restarts the level and the music; counts the
// death.
void player_die()
{
    LevelDeaths++;
    MIDASstopModule(playHandle);
    const unsigned y0 = Player.y;
    while (Player.y > y0 - 30u) {
        Player.y -= 1;
        show_death_frame();
    }
    while (Player.y <= 199) {
        Player.y += 1;
        show_death_frame();
    }
    restart_level();
    playHandle = MIDASplayModule(testmod, 1);
}
