// The level editor as one call: open or create, edit, save.
#include "editor/editor.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/autosave.h"
#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/open.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/levelfile.h"
#include "level/levellock.h"
#include "shell/exits.h"
#include "shell/signals.h"

int leave_level(const char *filename, int opened)
{
    finish_autosave();
    // The edits thrown away on purpose are not offered again.
    if (LeaveUnsaved) {
        remove_autosave();
        return 1;
    }
    // An opened level left without an edit keeps its file byte for byte.
    if (opened && !level_edited()) return 1;
    std::string why;
    const int error = try_save_level(filename, &why);
    if (!error) {
        remove_autosave();
        return 1;
    }
    if (stop_signal()) {
        if (keep_edits_in_autosave()) why += " The edits are in " + autosave_path() + ".";
        equit(why.c_str());
    }
    fprintf(stderr, "%s (%s)\n", why.c_str(), strerror(error));
    const std::string notice = std::string("Not saved: ") + strerror(error) + "!";
    show_notice(notice.c_str());
    done = 0;
    return 0;
}

int design_new_level(char *filename)
{
    reset_editor_state();
    // Whatever would keep the save from working refuses the level now,
    // before the designer edits anything.
    int opened = level_exists(filename);
    lock_level(filename);
    check_level_savable(filename);
    if (opened)
        open_level(filename);
    else
        create_level();
    prepare_screen();
    MouseWait = wait_showing_frame;
    start_autosave(filename);
    do {
        while (!done) editor_pass();
    } while (!leave_level(filename, opened));
    release_test_play();
    release_frame();
    unlock_level();
    return 0;
}
