// The level's objects drawn into Vir1, clipped to the view's rows.
#include "play/draw.h"

#include "level/globals.h"

// The view's rows of Vir1 as its clipping rectangle, and back to the whole
// frame.
static void clip_to_view()
{
    set_clip_rect(Vir1, 0, 10, 319, 199);
}

static void clip_to_frame()
{
    set_clip_rect(Vir1, 0, 0, 319, 199);
}

void draw_in_view(BITMAP *sprite, int x, int y)
{
    clip_to_view();
    draw_sprite(Vir1, sprite, x, y);
    clip_to_frame();
}

void print_in_view(int x, int y, int score)
{
    clip_to_view();
    textprintf_ex(Vir1, Pfont, x, y, 125, -1, "%i", score);
    clip_to_frame();
}
