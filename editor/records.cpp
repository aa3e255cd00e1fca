// The placing position and the room of the editor's object arrays.
#include "editor/records.h"

#include <cstdlib>
#include <cstring>

#include "editor/state.h"
#include "shell/exits.h"
#include "shell/present.h"

// A level coordinate of P: 0 at least, and on the grid while it is on.
static long snap(long v)
{
    if (v < 0) v = 0;
    return Grid ? v - v % 16 : v;
}

long place_x()
{
    return snap((long)LevelData.xoff - 1 + pointer_x());
}

long place_y()
{
    return snap((long)LevelData.yoff - 11 + pointer_y());
}

void resize_array(TItemPos *&pos, unsigned count)
{
    TItemPos *room = (TItemPos *)realloc(pos, (count + 10) * sizeof(TItemPos));
    if (!room) equit("Not enough memory...");
    pos = room;
    memset(&pos[count], 0, 10 * sizeof(TItemPos));
}
