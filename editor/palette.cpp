// The palette panel: its layout, its drawing and its clicks.
#include "editor/palette.h"

#include <algorithm>

#include "editor/pointer.h"
#include "editor/select.h"
#include "editor/state.h"
#include "level/globals.h"
#include "shell/present.h"

// The panel's place on the frame (its bottom follows the rows of kinds),
// its title row and the first row of kinds.
static const int PanelLeft = 8, PanelTop = 18, PanelRight = 311, PanelBottom = 191;
static const int TitleY = 22, KindsTop = 36;
// Colours: the panel's ground and border, its texts, the current kind's frame.
static const int Ground = 251, Border = 250, TitleColour = 250, ChosenColour = 240;

// The section whose kinds the panel shows: blocks, enemies, items, or the
// checkpoints' post (PostsShown), a tool of its own.
static int Shown = 0;
static const int PostsShown = 3;

// The tool of the section shown: the checkpoint tool for the posts.
static int shown_tool()
{
    return Shown == PostsShown ? 4 : Shown;
}

// The image of kind k of the shown section.
static BITMAP *kind_image(int k)
{
    if (Shown == 0) return Texture[k].Bitmap;
    if (Shown == PostsShown) return PostBitmap;
    return Shown == 1 ? Enemy[k].Bitmap1 : Item[k].Bitmap1;
}

// The number of kinds of the shown section.
static int kinds()
{
    if (Shown == PostsShown) return 1;
    return Shown == 0 ? BlockTextureCount : Shown == 1 ? EnemyTextureCount : ItemTextureCount;
}

// The side of one kind's square cell: the largest image and a margin.
static int cell_side()
{
    int side = 16;
    for (int k = 0; k < kinds(); k++) side = std::max({side, kind_image(k)->w, kind_image(k)->h});
    return side + 6;
}

// Cells in one row of the panel.
static int columns()
{
    return (PanelRight - PanelLeft - 8) / cell_side();
}

// The current kind of the shown section, -1 when its tool is not in hand.
static int current_kind()
{
    if (ItemType != shown_tool() || Delete || Selecting) return -1;
    if (Shown == PostsShown) return 0;
    return Shown == 0 ? ActiveTexture : Shown == 1 ? ActiveEnemy : ActiveItem;
}

void open_palette()
{
    Shown = ItemType < 3 ? ItemType : ItemType == 4 ? PostsShown : 0;
    Panel = PalettePanel;
    restore_pointer_sprite();
}

void close_palette()
{
    Panel = NoPanel;
    restore_pointer_sprite();
}

void show_palette_kinds(int kind)
{
    Shown = kind;
}

int palette_kind_at(int x, int y)
{
    const int side = cell_side(), left = PanelLeft + 4;
    if (x < left || y < KindsTop) return -1;
    const int col = (x - left) / side, row = (y - KindsTop) / side;
    const int k = row * columns() + col;
    return col < columns() && k < kinds() ? k : -1;
}

// Takes kind k of the shown section as the tool in hand.
static void pick_kind(int k)
{
    select_tool(0);
    ItemType = shown_tool();
    Delete = 0;
    if (Shown == PostsShown) return;
    (Shown == 0 ? ActiveTexture : Shown == 1 ? ActiveEnemy : ActiveItem) = k;
}

void palette_pass()
{
    if (pointer_b() != 1 || pointer_y() <= 10) return;
    const int k = palette_kind_at(pointer_x(), pointer_y());
    if (k >= 0) {
        pick_kind(k);
        close_palette();
    }
    wait_release(1);
}

void draw_palette(BITMAP *frame)
{
    static const char *const Titles[4] = {"1 Blocks", "2 Enemies", "3 Items", "4 Posts"};
    static const int TitleX[4] = {PanelLeft + 8, PanelLeft + 88, PanelLeft + 176, PanelLeft + 240};
    const int side = cell_side(), left = PanelLeft + 4;
    const int rows = (kinds() + columns() - 1) / columns();
    const int bottom = std::min(PanelBottom, KindsTop + rows * side + 4);
    rectfill(frame, PanelLeft, PanelTop, PanelRight, bottom, Ground);
    rect(frame, PanelLeft, PanelTop, PanelRight, bottom, Border);
    for (int t = 0; t < 4; t++)
        textout_ex(frame, font, Titles[t], TitleX[t], TitleY,
                   t == Shown ? ChosenColour : TitleColour, -1);
    for (int k = 0; k < kinds(); k++) {
        const int x = left + k % columns() * side, y = KindsTop + k / columns() * side;
        BITMAP *bmp = kind_image(k);
        masked_blit(bmp, frame, 0, 0, x + (side - bmp->w) / 2, y + (side - bmp->h) / 2, bmp->w,
                    bmp->h);
        if (k == current_kind())
            rect(frame, x + 1, y + 1, x + side - 2, y + side - 2, ChosenColour);
    }
}
