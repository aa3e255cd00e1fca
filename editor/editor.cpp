// The level editor as one call: open or create, edit, save.
#include "editor/editor.h"

#include <allegro.h>

#include "editor/autosave.h"
#include "editor/check.h"
#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/open.h"
#include "editor/savekey.h"
#include "editor/shipped.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/undo.h"
#include "level/levelfile.h"
#include "level/levellock.h"

void leave_level(const char *filename, int opened)
{
    finish_autosave();
    if (LeaveUnsaved) return;
    // An opened level left without an edit keeps its file byte for byte.
    if (opened && !level_edited()) return;
    // Nothing changed since Ctrl+S saved it: the file holds the level.
    if (saved_now()) {
        remove_autosave();
        return;
    }
    save_level(filename);
    remove_autosave();
}

int design_new_level(char *filename)
{
    reset_editor_state();
    // Whatever would keep the save from working refuses the level now,
    // before the designer edits anything.
    int opened = level_exists(filename);
    refuse_shipped_level(filename);
    lock_level(filename);
    check_level_savable(filename);
    if (opened)
        open_level(filename);
    else
        create_level();
    prepare_screen();
    MouseWait = wait_showing_frame;
    start_autosave(filename);
    set_saved_level(filename);
    while (!done) editor_pass();
    leave_level(filename, opened);
    reset_crossing_check();
    reset_save_now();
    release_test_play();
    release_frame();
    unlock_level();
    return 0;
}
