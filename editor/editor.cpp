// The level editor as one call: open or create, edit, save.
#include "editor/editor.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/autosave.h"
#include "editor/check.h"
#include "editor/frame.h"
#include "editor/loop.h"
#include "editor/open.h"
#include "editor/savekey.h"
#include "editor/shipped.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/levelfile.h"
#include "level/levellock.h"
#include "shell/display_lost.h"
#include "shell/exits.h"
#include "shell/signals.h"

// Saves the level when it needs it; returns 0 when it is saved or needs no
// save, else the save's error with its message in *why. Its autosave goes
// once the level's file holds the edits, or when they were thrown away.
static int save_if_edited(const std::string &target, int opened, std::string *why)
{
    finish_autosave();
    // The edits thrown away on purpose are not offered again.
    if (LeaveUnsaved) {
        remove_autosave();
        return 0;
    }
    // An opened level left without an edit keeps its file byte for byte.
    if (opened && !level_edited()) return 0;
    // Nothing changed since Ctrl+S saved it: the file holds the level.
    if (saved_now()) {
        remove_autosave();
        return 0;
    }
    const int error = try_save_level(target, why);
    if (!error) remove_autosave();
    return error;
}

int leave_level(const std::string &target, int opened)
{
    std::string why;
    const int error = save_if_edited(target, opened, &why);
    if (!error) return 1;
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

// The level being edited, its real path, for the end that a lost display
// brings.
static std::string Editing;
static int Opened = 0;

// The display's connection broke: the level is saved as the close button
// saves it, or its edits kept in the autosave, before Xlib ends the
// program; what became of them goes to standard error. Nothing here
// draws: the display is gone.
static void save_before_the_display_goes()
{
    std::string why;
    int kept;
    if (play_level_in_place()) {
        // Test-play began with the edits written to the autosave; the
        // level in memory now is play's.
        why = "The display was lost during test-play.";
        kept = autosave_holds_level();
    } else if (int error = save_if_edited(Editing, Opened, &why)) {
        why += std::string(" (") + strerror(error) + ")";
        kept = keep_edits_in_autosave();
    } else {
        return;
    }
    if (kept) why += " The edits are in " + autosave_path() + ".";
    fprintf(stderr, "%s\n", why.c_str());
}

int design_new_level(char *filename)
{
    reset_editor_state();
    // Whatever would keep the save from working refuses the level now,
    // before the designer edits anything.
    int opened = level_exists(filename);
    refuse_shipped_level(filename);
    // The level's real path, resolved once: the lock, the autosave and
    // every save go by it, even when a link of its name changes meanwhile.
    const std::string target = save_target(filename);
    lock_level(target);
    check_level_savable(target);
    if (opened)
        open_level(filename);
    else
        create_level();
    prepare_screen();
    MouseWait = wait_showing_frame;
    start_autosave(target);
    Editing = target;
    Opened = opened;
    set_saved_level(target.c_str());
    set_display_lost_hook(save_before_the_display_goes);
    do {
        while (!done) editor_pass();
    } while (!leave_level(target, opened));
    set_display_lost_hook(nullptr);
    reset_crossing_check();
    reset_save_now();
    release_test_play();
    release_frame();
    unlock_level();
    return 0;
}
