// The one reset of every layer, in the one order: what every fixture calls
// before and after its test, so that each test starts from the program's
// start whatever ran before it.
#pragma once

#include "editor/reset.h"
#include "game/reset.h"
#include "level/reset.h"
#include "play/reset.h"
#include "shell/reset.h"

inline void reset_all()
{
    reset_shell();
    reset_level();
    reset_play();
    reset_game_layer();
    reset_editor();
}
