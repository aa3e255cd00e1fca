// The session layer's one reset.
#include "game/reset.h"

#include "game/demo.h"
#include "game/game.h"
#include "game/menu.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/records.h"
#include "game/volume.h"

// Runs each session module's own reset in turn; the records are only dropped from memory and read
// again later.
void reset_game_layer()
{
    reset_pause();
    reset_menu();
    reset_demo();
    reset_records();
    reset_mute();
    reset_game();
    reset_overlay();
}
