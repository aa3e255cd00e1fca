// The picture over the view, its box and its rows.
#include "game/overlay.h"

#include "shell/exits.h"

// Holds one shared picture, made on first request, and draws boxes and rows into whichever picture
// the caller passes.
static BITMAP *Overlay = nullptr;

BITMAP *overlay_picture()
{
    if (!Overlay) Overlay = create_bitmap_ex(8, 320, 200);
    if (!Overlay) equit("Error creating bitmaps!");
    return Overlay;
}

void draw_box(BITMAP *picture, int x0, int y0, int x1, int y1)
{
    // The fill covers the edges too, so the frame must follow it.
    rectfill(picture, x0, y0, x1, y1, 0);
    rect(picture, x0, y0, x1, y1, TextColour);
}

int draw_menu_row(BITMAP *picture, int mark_x, int x, int y, const char *text, int focused,
                  int colour)
{
    if (colour < 0) colour = focused ? TitleColour : TextColour;
    if (focused) textout_ex(picture, font, ">", mark_x, y, TitleColour, -1);
    textout_ex(picture, font, text, x, y, colour, -1);
    return colour;
}

void reset_overlay()
{
    if (Overlay) destroy_bitmap(Overlay);
    // Null lets the next overlay_picture() make a new one; pointers handed out earlier are now
    // dangling.
    Overlay = nullptr;
}
