// The level's objects drawn into Vir1, clipped to the view's rows.
#include "play/draw.h"

#include <cstdio>

#include "level/globals.h"
#include "level/masked.h"

// The view's rows of the frame.
static ClipRect view()
{
    // Right and bottom are exclusive bounds, one past the last column and row.
    return ClipRect{0, 10, Vir1->w, Vir1->h};
}

void draw_in_view(BITMAP *sprite, int x, int y)
{
    masked_draw(sprite, Vir1, x, y, view());
}

void draw_player_in_view()
{
    BITMAP *frame;
    if (Player.Dir == 0)
        frame = Player.fot == 0 ? Player.Bitmap1 : Player.Bitmap2;
    else
        frame = Player.fot == 0 ? Player.Bitmap3 : Player.Bitmap4;
    // The player's x and y are already frame coordinates, so no view offset comes off, unlike for
    // items and enemies.
    draw_in_view(frame, Player.x, Player.y);
}

void print_in_view(int x, int y, int score)
{
    const ClipRect View = view();
    if (x >= View.cr || y >= View.cb || y + text_height(Pfont) <= View.ct) return;
    // The longest 32-bit value, -2147483648, takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", score);
    if (x + text_length(Pfont, text) <= View.cl) return;
    // Allegro's clip corners are inclusive, hence the 1 taken off each exclusive bound.
    set_clip_rect(Vir1, View.cl, View.ct, View.cr - 1, View.cb - 1);
    textout_ex(Vir1, Pfont, text, x, y, 125, -1);
    // The clip stays with the bitmap, so without this later drawing could not reach rows 0 to 9.
    set_clip_rect(Vir1, 0, 0, Vir1->w - 1, Vir1->h - 1);
}
