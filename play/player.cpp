// The player's frame: mask probes, contacts, movement along the jump path,
// the scrolling that follows it, the walk animation, blinking and drawing.
#include "level/globals.h"
#include "play/draw.h"
#include "play/play.h"
#include "play/probe.h"

// The jump path's step at index n; one past the last entry it is 0.
static int jump_step(int n)
{
    return n >= 0 && n < 60 ? JumpPath[n] : 0;
}

// Sets fall, Colll, Collr and ends a rise from the cells around the box.
// The level's bottom edge is no floor: only a block holds the player up.
static void probe_player()
{
    const unsigned w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const long long col = static_cast<long long>(Player.x) + LevelData.xoff;
    const long long row = static_cast<long long>(Player.y) + LevelData.yoff - 10;
    if (row + h < LevelData.Height && probe_row(col, row + h, w)) Player.fall = 0;
    int wall_left, wall_right;
    probe_sides(col, row, w, h, &wall_left, &wall_right);
    if (wall_left) Player.Colll = 1;
    if (wall_right) Player.Collr = 1;
    if (probe_row(col, row, w)) Player.jump = 0;
}

// Falls, walks and rises by this frame's steps.
static void move_player()
{
    const unsigned w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    if (Player.fall == 1) {
        const int n = JumpPathNum;
        if (Player.y < 200u - h) Player.y += jump_step(n);
        if (n > 0) JumpPathNum = n - 1;
    }
    if (Player.xdec == 1 && Player.Colll == 0 && Player.x != 0) Player.x -= 1;
    if (Player.xinc == 1 && Player.Collr == 0 && Player.x < 320u - w) Player.x += 1;
    if (Player.jump == 1) {
        const int n = JumpPathNum;
        const unsigned s = jump_step(n);
        Player.y = Player.y >= s ? Player.y - s : 0;
        if (n <= 59) JumpPathNum = n + 1;
    }
}

// Shifts the view one pixel towards the player where it has left the
// margins, keeping the player's level position.
static void scroll_view()
{
    if (Player.x > 220 && LevelData.xoff + 320 < LevelData.Length) {
        LevelData.xoff++;
        Player.x -= 1;
        LevelData.Scroll = 1;
    }
    if (Player.x < 100 && LevelData.xoff != 0) {
        LevelData.xoff--;
        Player.x += 1;
        LevelData.Scroll = 1;
    }
    if (Player.y > 150 && LevelData.yoff + 200 < LevelData.Height) {
        LevelData.yoff++;
        Player.y -= 1;
        LevelData.Scroll = 1;
    }
    if (Player.y < 100 && LevelData.yoff != 0) {
        LevelData.yoff--;
        Player.y += 1;
        LevelData.Scroll = 1;
    }
}

// 1 when the player, falling with no block under him, has come down onto
// the level's bottom edge, or onto the screen's bottom where the view
// cannot go further down: a fall out of the level.
static int fell_out_of_level()
{
    if (Player.fall != 1) return 0;
    const unsigned h = Player.Bitmap1->h;
    const long long feet = static_cast<long long>(Player.y) + LevelData.yoff - 10 + h;
    const int view_at_bottom = LevelData.yoff + 200 >= LevelData.Height;
    return feet >= LevelData.Height || (Player.y + h >= 200 && view_at_bottom);
}

// Switches the walk frame every fifth frame while a direction is held.
static void animate_walk()
{
    if (Player.xinc != 1 && Player.xdec != 1) return;
    if (FotChange > 4) {
        FotChange = 0;
        Player.fot = Player.fot == 1 ? 0 : 1;
    }
    FotChange++;
}

// Counts the blinking down and draws the frame for Dir and fot, skipping
// odd counts while blinking.
static void draw_player()
{
    if (Player.Blink == 1) {
        Player.BlinkCount--;
        if (Player.BlinkCount <= 0) {
            Player.BlinkCount = 200;
            Player.Blink = 0;
        }
        if (Player.BlinkCount % 2 != 0) return;
    }
    draw_player_in_view();
}

// Runs the player's frame, steps in order: probes, contacts, moves, scroll,
// animation, drawing.
void update_player()
{
    Player.fall = 1;
    Player.Colll = 0;
    Player.Collr = 0;
    LevelData.Scroll = 0;
    if (JumpPathNum > 59) Player.jump = 0;
    probe_player();
    player_touch_enemies();
    player_touch_items();
    if (Player.jump == 1) Player.fall = 0;
    move_player();
    scroll_view();
    if (fell_out_of_level()) player_die();
    animate_walk();
    draw_player();
}
