// The editor's readout, kept in the window's title.
#include "editor/readout.h"

#include <allegro.h>

#include <cstdio>

#include "editor/records.h"
#include "editor/state.h"
#include "level/globals.h"
#include "shell/present.h"

// The title last set, so that it is set again only when it changes.
static std::string Shown;

// The current tool and its kind; `short_name` gives "start" for "player
// start".
static std::string tool_text(int short_name)
{
    char text[32];
    if (Delete) return "delete";
    if (Selecting) return "select";
    switch (ItemType) {
    case 0: snprintf(text, sizeof text, "block %d", ActiveTexture); break;
    case 1: snprintf(text, sizeof text, "enemy %d", ActiveEnemy); break;
    case 2: snprintf(text, sizeof text, "item %d", ActiveItem); break;
    case 4: return "checkpoint";
    default: return short_name ? "start" : "player start";
    }
    return text;
}

// 1 while the pointer is over the view, where a click places.
static int pointer_in_view()
{
    int x = pointer_x(), y = pointer_y();
    return x >= 0 && x < 320 && y > 10 && y < 200;
}

// The readout's parts: the tool, the place, the size and the grid, as the
// title has them or (`row`) in the shorter form of the view's last row.
static std::string readout_parts(int row)
{
    std::string t = tool_text(row);
    char part[48];
    if (pointer_in_view()) {
        snprintf(part, sizeof part, row ? " at %ld,%ld" : " - at %ld,%ld", place_x(), place_y());
        t += part;
    }
    snprintf(part, sizeof part, row ? "  %ux%u" : " - %u x %u", LevelData.Length, LevelData.Height);
    t += part;
    if (Grid) t += row ? " grid" : " - grid";
    return t;
}

std::string readout_text()
{
    return "Vorkan Game 1 - " + readout_parts(0);
}

std::string readout_row_text()
{
    return readout_parts(1);
}

void update_readout()
{
    std::string t = readout_text();
    if (t == Shown) return;
    Shown = t;
    set_caption(Shown.c_str());
}

void set_title(const char *title)
{
    Shown = title;
    set_caption(title);
}
