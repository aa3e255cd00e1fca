// The play layer's one reset.
#include "play/reset.h"

#include "play/checkpoint.h"
#include "play/controls.h"
#include "play/options.h"
#include "play/play.h"

void reset_play()
{
    reset_play_options();
    reset_controls();
    reset_view();
    reset_checkpoints();
}
