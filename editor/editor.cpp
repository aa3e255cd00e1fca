// The level editor as one call: open or create, edit, save.
#include "editor/editor.h"

#include <allegro.h>

#include "editor/open.h"
#include "editor/state.h"
#include "editor/view.h"
#include "level/levelfile.h"
#include "level/levellock.h"

int design_new_level(char *filename)
{
    reset_editor_state();
    lock_level(filename);
    if (exists(filename)) open_level(filename);
    else create_level();
    prepare_screen();
    while (!done) editor_pass();
    save_level(filename);
    unlock_level();
    return 0;
}
