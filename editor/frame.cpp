// Composing the editor's frame from Canvas and what lies over it.
#include "editor/frame.h"

#include <algorithm>

#include "editor/overview.h"
#include "editor/palette.h"
#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/properties.h"
#include "editor/readout.h"
#include "editor/records.h"
#include "editor/route.h"
#include "editor/select.h"
#include "editor/state.h"
#include "level/globals.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/present.h"

BITMAP *Frame = nullptr;

// Colours: the grid's dots, the readout row's text.
static const int GridColour = 7, ReadoutColour = 250, SelectColour = 240;
// The box at the tool bar row's right end that shows the kind in hand.
static const int HandX = 304, HandW = 16, HandH = 9;

// The grid's dotted lines over the part of the view inside the level: a
// dot on every second pixel of each level column and row that is a
// multiple of 16.
static void draw_grid()
{
    const long xoff = LevelData.xoff, yoff = LevelData.yoff;
    const long right = std::min(320L, (long)LevelData.Length - xoff);
    const long bottom = std::min(200L, (long)LevelData.Height - yoff + 10);
    for (long x = (16 - xoff % 16) % 16; x < right; x += 16)
        for (long y = 10 + (yoff & 1); y < bottom; y += 2) Frame->line[y][x] = GridColour;
    for (long y = 10 + (16 - yoff % 16) % 16; y < bottom; y += 16)
        for (long x = xoff & 1; x < right; x += 2) Frame->line[y][x] = GridColour;
}

// The current tool's object where a click would place it, while the grid
// is on and the pointer is in the view with a placing tool.
static void draw_snapped_object()
{
    if (!Grid || draw != 1 || Delete || Selecting || Panel != NoPanel || pointer_y() <= 10) return;
    BITMAP *bmp = tool_sprite();
    set_clip_rect(Frame, 0, 10, 319, 199);
    masked_blit(bmp, Frame, 0, 0, place_x() - (long)LevelData.xoff,
                place_y() - (long)LevelData.yoff + 10, bmp->w, bmp->h);
    set_clip_rect(Frame, 0, 0, 319, 199);
}

// The player at the player start as play starts it there (10 rows above
// the stored place, from where it drops), over the "PS" marker of the
// picture, while the marker is shown.
static void draw_start_player()
{
    if (!StartShown || !Player.Bitmap1) return;
    set_clip_rect(Frame, 0, 10, 319, 199);
    masked_blit(Player.Bitmap1, Frame, 0, 0, (long)Player.StartX - (long)LevelData.xoff,
                (long)Player.StartY - (long)LevelData.yoff, Player.Bitmap1->w, Player.Bitmap1->h);
    set_clip_rect(Frame, 0, 0, 319, 199);
}

// The kind in hand, scaled to fit the box at the tool bar row's right end
// (its shape kept); a dotted square for the select tool, nothing in
// delete mode.
static void draw_in_hand()
{
    rectfill(Frame, HandX, 0, HandX + HandW - 1, HandH - 1, 0);
    if (Delete) return;
    if (Selecting) {
        for (int i = 0; i < 8; i += 2) {
            putpixel(Frame, HandX + 4 + i, 0, SelectColour);
            putpixel(Frame, HandX + 4 + i, 8, SelectColour);
            putpixel(Frame, HandX + 4, i, SelectColour);
            putpixel(Frame, HandX + 12, i, SelectColour);
        }
        return;
    }
    BITMAP *bmp = tool_sprite();
    int w = HandW, h = bmp->h * HandW / bmp->w;
    if (h > HandH) {
        h = HandH;
        w = std::max(1, bmp->w * HandH / bmp->h);
    }
    stretch_sprite(Frame, bmp, HandX + (HandW - w) / 2, (HandH - h) / 2, w, h);
}

// The readout in the view's last row.
static void draw_readout_row()
{
    rectfill(Frame, 0, 192, 319, 199, 0);
    textout_ex(Frame, font, readout_row_text().c_str(), 0, 192, ReadoutColour, 0);
}

void compose_frame()
{
    if (!Frame) Frame = create_bitmap_ex(8, 320, 200);
    if (!Frame) return;
    blit(Canvas, Frame, 0, 0, 0, 0, 320, 200);
    if (Panel == NoPanel) {
        if (Grid) draw_grid();
        draw_start_player();
        draw_route(Frame);
        draw_selection(Frame);
        draw_snapped_object();
    } else if (Panel == PalettePanel) {
        draw_palette(Frame);
    } else if (Panel == PropertiesPanel) {
        draw_properties(Frame);
    } else {
        draw_overview(Frame);
    }
    draw_in_hand();
    if (ReadoutRow) draw_readout_row();
}

void show_editor_frame()
{
    compose_frame();
    show_frame(Frame ? Frame : Canvas);
}

void wait_showing_frame()
{
    compose_frame();
    const int due = present_idle(Frame ? Frame : Canvas);
    wait_for_event(due > 0 ? due : -1);
    pump_events();
}

void release_frame()
{
    if (Frame) destroy_bitmap(Frame);
    Frame = nullptr;
}
