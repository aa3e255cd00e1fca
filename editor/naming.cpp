// The name entry: the text typed so far, shown after "Name: " in the tool bar row.
#include "editor/naming.h"

#include <allegro.h>

#include <cstring>

#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/globals.h"
#include "shell/keycodes.h"
#include "shell/present.h"

int Naming = 0;

// The name typed so far, zero-terminated.
static char Typed[20];

void show_entry()
{
    rectfill(Canvas, 0, 0, 319, 7, 0);
    textprintf_ex(Canvas, font, 0, 0, 240, 0, "Name: %s_", Typed);
}

void start_naming()
{
    memset(Typed, 0, sizeof Typed);
    Naming = 1;
    show_entry();
}

void cancel_naming()
{
    Naming = 0;
    restore_tool_bar();
}

// Makes the typed text the level's name, as one step of the undo record.
static void keep_name()
{
    if (Typed[0] && strcmp(Typed, LevelData.Name) != 0) {
        char old[20];
        memcpy(old, LevelData.Name, sizeof old);
        memcpy(LevelData.Name, Typed, sizeof LevelData.Name);
        rename_done(old);
    }
    cancel_naming();
}

void name_key()
{
    int c = gKey & 0xFF;
    size_t n = strlen(Typed);
    if (gKey == KeyEscape)
        cancel_naming();
    else if (gKey == KeyEnter)
        keep_name();
    else if (gKey == KeyBackspace && n > 0)
        Typed[n - 1] = 0;
    else if (c >= 32 && c < 127 && n < 19)
        Typed[n] = c;
    else
        return;
    if (Naming) show_entry();
}
