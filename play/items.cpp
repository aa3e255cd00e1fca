// The items: drawing, the rising scores of collected ones, and collection
// when the player's box touches an item's box edge to edge.
#include "level/globals.h"
#include "play/draw.h"
#include "play/effect.h"
#include "play/play.h"

// Draws a collected item's score above its place and lets it rise.
static void rise_item_score(TItemPos &t)
{
    print_in_view(t.x - static_cast<int>(LevelData.xoff),
                  t.y - static_cast<int>(LevelData.yoff) - t.Py, 25 * (t.ident + 1));
    t.PyDel++;
    if (t.PyDel > 3) {
        t.Py++;
        t.PyDel = 0;
    }
}

// Draws every waiting item and every rising score, in index order.
void update_items()
{
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        TItemPos &t = LevelData.ItemPos[i];
        if (t.Visible == 1)
            draw_in_view(Item[t.ident].Bitmap1, t.x - static_cast<int>(LevelData.xoff),
                         t.y - static_cast<int>(LevelData.yoff) + 10);
        else if (t.Py <= 9)
            rise_item_score(t);
    }
}

// Takes the item away, scores it and sounds the collection.
static void collect_item(TItemPos &t)
{
    t.Visible = 0;
    t.Py = 0;
    t.PyDel = 0;
    Player.Score += 25 * (t.ident + 1);
    play_effect(1);
}

// Tests one item against the player's head, right side, left side and feet;
// one out of reach of all four (a column apart or more, or not between the
// player's top and the row below its feet) is passed over.
static void touch_item(TItemPos &t)
{
    if (t.Visible != 1) return;
    const long long w = Player.Bitmap1->w, h = Player.Bitmap1->h;
    const long long iw = Item[t.ident].Bitmap1->w, ih = Item[t.ident].Bitmap1->h;
    const long long px = static_cast<long long>(Player.x) + LevelData.xoff;
    const long long py = static_cast<long long>(Player.y) + LevelData.yoff;
    const long long ix = t.x, iy = t.y;
    if (ix > px + w || ix + iw < px || iy + 10 > py + h || iy + ih + 10 < py) return;
    const bool cols = ix < px + w && ix + iw > px;
    const bool rows = iy + ih + 10 > py && iy + 10 < py + h;
    if (t.Visible == 1 && cols && iy + ih + 10 == py) collect_item(t);
    if (t.Visible == 1 && rows && ix == px + w) collect_item(t);
    if (t.Visible == 1 && rows && ix + iw == px) collect_item(t);
    if (t.Visible == 1 && cols && iy + 10 == py + h) collect_item(t);
}

// Collects every item that touches the player this frame.
void player_touch_items()
{
    for (unsigned i = 0; i < LevelData.ItemCount; i++) touch_item(LevelData.ItemPos[i]);
}
