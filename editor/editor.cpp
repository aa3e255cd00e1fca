// The level editor as one call: open or create, edit, save.
#include "editor/editor.h"

#include <allegro.h>

#include "editor/open.h"
#include "editor/state.h"
#include "editor/view.h"
#include "level/levelfile.h"

int design_new_level(char *filename)
{
    reset_editor_state();
    if (exists(filename)) open_level(filename);
    else create_level();
    prepare_screen();
    while (!done) editor_pass();
    save_level(filename);
    return 0;
}
