// The enemies: patrol, turns at walls and stops, drops, drawing, and their
// contacts with the player.
#include "level/globals.h"
#include "play/draw.h"
#include "play/effect.h"
#include "play/play.h"
#include "play/probe.h"

// Sets the enemy's fall and turn requests from the mask and its stops.
static void probe_enemy(TItemPos &e)
{
    const unsigned ew = Enemy[e.ident].Bitmap1->w, eh = Enemy[e.ident].Bitmap1->h;
    const long long row = static_cast<long long>(e.y) - 10;
    e.Collr = 0;
    e.Colll = 0;
    e.fall = 1;
    if (probe_row(e.x, row + eh, ew)) e.fall = 0;
    int wall_left, wall_right;
    probe_sides(e.x, row, ew, eh, &wall_left, &wall_right);
    if (wall_left) e.Colll = 1;
    if (wall_right) e.Collr = 1;
    if (e.x == e.Stop1x || e.x == e.Stop2x) e.Colll = 1;
    const long long right = static_cast<long long>(e.x) + ew;
    if (right == e.Stop1x || right == e.Stop2x) e.Collr = 1;
}

// Drops, turns and steps one living enemy, then draws it.
static void move_enemy(TItemPos &e)
{
    const unsigned eh = Enemy[e.ident].Bitmap1->h;
    probe_enemy(e);
    if (e.fall == 1 && e.y + static_cast<long long>(eh) <= 199) e.y++;
    if (e.Colll == 1) {
        e.xinc = 1;
        e.xdec = 0;
        e.Colll = 0;
    }
    if (e.Collr == 1) {
        e.xdec = 1;
        e.xinc = 0;
        e.Collr = 0;
    }
    e.WalkDelay--;
    if (e.xdec == 1 && e.fall == 0 && e.x > 0 && e.WalkDelay == 0) {
        e.Dir = 0;
        e.x--;
    }
    if (e.xinc == 1 && e.fall == 0 && e.x < static_cast<long long>(LevelData.Length) &&
        e.WalkDelay == 0) {
        e.Dir = 1;
        e.x++;
    }
    if (e.WalkDelay <= 0) e.WalkDelay = 3;
    const int sx = e.x - static_cast<int>(LevelData.xoff),
              sy = e.y - static_cast<int>(LevelData.yoff);
    if (e.Dir == 0) draw_in_view(Enemy[e.ident].Bitmap1, sx, sy);
    if (e.Dir == 1) draw_in_view(Enemy[e.ident].Bitmap2, sx, sy);
}

// Draws a stomped enemy's score where it died and lets it rise.
static void rise_enemy_score(TItemPos &e)
{
    print_in_view(e.x - static_cast<int>(LevelData.xoff),
                  e.y - static_cast<int>(LevelData.yoff) - e.Py, 100 * (e.ident + 1));
    e.PyDel++;
    if (e.PyDel > 3) {
        e.Py++;
        e.PyDel = 0;
    }
}

// Moves and draws every enemy in index order.
void update_enemies()
{
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        TItemPos &e = LevelData.EnemyPos[i];
        if (e.Visible == 1)
            move_enemy(e);
        else if (e.Py <= 9)
            rise_enemy_score(e);
    }
}

// 1 if the enemy's box overlaps the player's rows.
static int rows_overlap(const TItemPos &e, long long py, unsigned h)
{
    const unsigned eh = Enemy[e.ident].Bitmap1->h;
    return e.y + static_cast<long long>(eh) > py && e.y < py + h;
}

// Hurts the player if the enemy touches the box's right or left side.
static void touch_side(const TItemPos &e, int right)
{
    const unsigned w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const unsigned ew = Enemy[e.ident].Bitmap1->w;
    const long long px = static_cast<long long>(Player.x) + LevelData.xoff;
    const long long py = static_cast<long long>(Player.y) + LevelData.yoff;
    if (!rows_overlap(e, py, h) || Player.Blink != 0) return;
    if (right ? e.x == px + w : e.x + static_cast<long long>(ew) == px) {
        play_effect(1);
        player_hurt();
    }
}

// Kills the enemy and bounces the player if the player stands on its top.
static void touch_top(TItemPos &e)
{
    const unsigned w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const unsigned ew = Enemy[e.ident].Bitmap1->w;
    const long long px = static_cast<long long>(Player.x) + LevelData.xoff;
    const long long py = static_cast<long long>(Player.y) + LevelData.yoff;
    if (e.x + static_cast<long long>(ew) > px && e.x < px + w && e.y == py + h &&
        Player.jump == 0) {
        play_effect(0);
        e.Visible = 0;
        e.Py = 0;
        e.PyDel = 0;
        Player.Score += 100 * (e.ident + 1);
        Player.jump = 1;
    }
}

// 1 if the enemy's box is too far from the player's for any of the three
// contacts: a column apart or more, or not between the player's top and
// the row just below its feet.
static int out_of_reach(const TItemPos &e)
{
    const long long w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const long long ew = Enemy[e.ident].Bitmap1->w, eh = Enemy[e.ident].Bitmap1->h;
    const long long px = static_cast<long long>(Player.x) + LevelData.xoff;
    const long long py = static_cast<long long>(Player.y) + LevelData.yoff;
    return e.x > px + w || e.x + ew < px || e.y > py + h || e.y + eh <= py;
}

// Runs the three contact tests for each living enemy in index order.
void player_touch_enemies()
{
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        TItemPos &e = LevelData.EnemyPos[i];
        if (e.Visible != 1 || out_of_reach(e)) continue;
        touch_side(e, 1);
        touch_side(e, 0);
        touch_top(e);
    }
}
