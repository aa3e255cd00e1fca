// The level layer's one reset.
#include "level/reset.h"

#include "level/checkpoints.h"
#include "level/globals.h"

void reset_level()
{
    reset_globals();
    Checkpoints.clear();
}
