// The play layer's one reset.
#include "play/reset.h"

#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/demo.h"
#include "play/game.h"
#include "play/menu.h"
#include "play/options.h"
#include "play/panel.h"
#include "play/pause.h"
#include "play/play.h"
#include "play/records.h"
#include "play/volume.h"

void reset_play()
{
    reset_play_options();
    reset_controls();
    reset_pause();
    reset_menu();
    reset_demo();
    reset_records();
    reset_mute();
    reset_game();
    reset_panel();
    reset_view();
    reset_checkpoints();
}
