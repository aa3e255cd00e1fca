// The editor loop and its keys.
#include "editor/loop.h"

#include <allegro.h>

#include "editor/naming.h"
#include "editor/place.h"
#include "editor/pointer.h"
#include "editor/readout.h"
#include "editor/state.h"
#include "editor/testplay.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/globals.h"
#include "play/controls.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/present.h"

// Undoes (redo 0) or redoes (redo 1) a step and shows the picture; the
// object marked for deleting is forgotten, as its index may have changed.
static void undo_or_redo(int redo)
{
    if (!(redo ? redo_step() : undo_step())) return;
    DeleteType = 1000;
    LastIdent = 1000;
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
}

void command_key()
{
    int scan = gKey >> 8, shifts = key_shifts | pressed_shifts(gKey);
    if ((shifts & KB_CTRL_FLAG) && (scan == ScanZ || scan == ScanY)) {
        undo_or_redo(scan == ScanY || (shifts & KB_SHIFT_FLAG));
        return;
    }
    switch (gKey) {
    case KeyEscape: done = 1; break;
    case KeyLowerE: position_pointer(pointer_x(), pointer_y() - tool_height()); break;
    case KeyLowerD: position_pointer(pointer_x(), pointer_y() + tool_height()); break;
    case KeyLowerS: position_pointer(pointer_x() - tool_width(), pointer_y()); break;
    case KeyLowerF: position_pointer(pointer_x() + tool_width(), pointer_y()); break;
    case KeyF5: test_play(shifts & KB_SHIFT_FLAG ? 1 : 0); break;
    case KeyLowerG: Grid = !Grid; break;
    case KeyLowerN: start_naming(); break;
    case KeyPageUp: move_view(0, -190); break;
    case KeyPageDown: move_view(0, 190); break;
    case KeyHome: move_view(-320, 0); break;
    case KeyEnd: move_view(320, 0); break;
    }
}

// Acts on this pass's key: typed into the name while one is typed (the
// close button then ends the editor), else a command.
static void take_key(int closing)
{
    if (!Naming) {
        command_key();
    } else if (closing) {
        cancel_naming();
        done = 1;
    } else {
        name_key();
    }
}

// Counts this pass of a message in the tool bar row; at its end the row
// shows the name being typed again, or the tool bar.
static void notice_row()
{
    if (!notice_pass()) return;
    if (Naming)
        show_entry();
    else
        restore_tool_bar();
}

// 1 while a pass would change nothing before the next event: no notice
// counting down, no scroll key and no mouse button held.
static int idle()
{
    return !notice_shown() && !LevelData.xinc && !LevelData.xdec && !LevelData.yinc &&
           !LevelData.ydec && !mouse_b;
}

void editor_pass()
{
    if (idle()) wait_for_input(-1);
    int closing = close_requested();
    gKey = 0;
    get_input();
    take_key(closing);
    scroll_view();
    if (!Naming) tool_bar();
    pointer_sprite();
    edit_level();
    right_button();
    middle_button();
    notice_row();
    update_readout();
    show_frame(Canvas);
}
