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

// The current tool and its kind.
static std::string tool_text()
{
    char text[32];
    if (Delete) return "delete";
    switch (ItemType) {
    case 0: snprintf(text, sizeof text, "block %d", ActiveTexture); break;
    case 1: snprintf(text, sizeof text, "enemy %d", ActiveEnemy); break;
    case 2: snprintf(text, sizeof text, "item %d", ActiveItem); break;
    default: return "player start";
    }
    return text;
}

std::string readout_text()
{
    std::string t = "Vorkan Game 1 - " + tool_text();
    char part[48];
    int x = pointer_x(), y = pointer_y();
    if (x >= 0 && x < 320 && y > 10 && y < 200) {
        snprintf(part, sizeof part, " - at %ld,%ld", place_x(), place_y());
        t += part;
    }
    snprintf(part, sizeof part, " - %u x %u", LevelData.Length, LevelData.Height);
    t += part;
    if (Grid) t += " - grid";
    return t;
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
