// The editor loop and its keys.
#include "editor/loop.h"

#include <allegro.h>

#include "editor/autosave.h"
#include "editor/check.h"
#include "editor/frame.h"
#include "editor/naming.h"
#include "editor/overview.h"
#include "editor/palette.h"
#include "editor/place.h"
#include "editor/pointer.h"
#include "editor/properties.h"
#include "editor/question.h"
#include "editor/readout.h"
#include "editor/savekey.h"
#include "editor/select.h"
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
// object marked for deleting and the selection are forgotten, as their
// indices may have changed.
static void undo_or_redo(int redo)
{
    if (!(redo ? redo_step() : undo_step())) return;
    DeleteType = 1000;
    LastIdent = 1000;
    clear_selection();
    hline(Canvas, 0, 9, 320, 100);
    view_copy();
}

// Says in the tool bar row why an edit of the selection did nothing.
static void tell(SelectResult r, const char *empty)
{
    switch (r) {
    case SelectDone: break;
    case SelectEmpty: show_notice(empty); break;
    case SelectFull: show_notice("At most 65535 of a kind!"); break;
    case SelectNoMemory: show_notice("Too little memory to grow the level!"); break;
    }
}

// The answer y to "Leave without saving?".
static void leave_unsaved()
{
    LeaveUnsaved = 1;
    done = 1;
}

// Acts on a key pressed with Ctrl (scan code `scan`); returns 0 for a key
// that is not one of these.
static int ctrl_key(int scan, int shifts)
{
    switch (scan) {
    case ScanZ: undo_or_redo(shifts & KB_SHIFT_FLAG); break; // Shift+Z redoes
    case ScanY: undo_or_redo(1); break;
    case ScanC: tell(copy_selection(), "Nothing is selected!"); break;
    case ScanX: tell(cut_selection(), "Nothing is selected!"); break;
    case ScanV: tell(paste_objects(), "Nothing to paste!"); break;
    case ScanA:
        select_tool(1);
        select_all();
        break;
    case ScanQ: ask("Leave without saving? (y/n)", leave_unsaved, nullptr); break;
    case ScanS: save_now(); break;
    default: return 0;
    }
    return 1;
}

// Acts on gKey while a panel is open: Escape closes it, and so do Tab (the
// palette) and o (the overview); 1, 2 and 3 show the palette's blocks,
// enemies or items. Other keys are dropped.
static void panel_key()
{
    const int palette = Panel == PalettePanel;
    if (gKey == KeyEscape || (palette && gKey == KeyTab) || (!palette && gKey == KeyLowerO)) {
        if (palette)
            close_palette();
        else
            close_overview();
    } else if (palette && (gKey == Key1 || gKey == Key2 || gKey == Key3 || gKey == Key4)) {
        show_palette_kinds((gKey & 0xFF) - '1');
    }
}

void command_key()
{
    int scan = gKey >> 8, shifts = key_shifts | pressed_shifts(gKey);
    if ((shifts & KB_CTRL_FLAG) && ctrl_key(scan, shifts)) return;
    if (Panel == PropertiesPanel) {
        properties_key();
        return;
    }
    if (Panel != NoPanel) {
        panel_key();
        return;
    }
    if (crossing_check_running() && (gKey == KeyEscape || gKey == KeyLowerC)) {
        toggle_crossing_check();
        return;
    }
    if (scan == ScanDelete && Selecting) {
        tell(delete_selection(), "Nothing is selected!");
        return;
    }
    switch (gKey) {
    case KeyEscape: done = 1; break;
    case KeyLowerE: position_pointer(pointer_x(), pointer_y() - tool_height()); break;
    case KeyLowerD: position_pointer(pointer_x(), pointer_y() + tool_height()); break;
    case KeyLowerS: position_pointer(pointer_x() - tool_width(), pointer_y()); break;
    case KeyLowerF: position_pointer(pointer_x() + tool_width(), pointer_y()); break;
    case KeyF5:
        cancel_crossing_check();
        autosave_now();
        test_play(shifts & KB_SHIFT_FLAG ? 1 : 0);
        break;
    case KeyLowerG:
        Grid = !Grid;
        restore_pointer_sprite();
        break;
    case KeyLowerN: start_naming(); break;
    case KeyPageUp: move_view(0, -190); break;
    case KeyPageDown: move_view(0, 190); break;
    case KeyHome: move_view(-320, 0); break;
    case KeyEnd: move_view(320, 0); break;
    case KeyTab: open_palette(); break;
    case KeyLowerO: open_overview(); break;
    case KeyLowerQ: pick_object(); break;
    case KeyLowerX: select_tool(!Selecting); break;
    case KeyLowerV: ReadoutRow = !ReadoutRow; break;
    case KeyLowerC: toggle_crossing_check(); break;
    case KeyLowerP: open_properties(); break;
    case KeyLowerB:
        Backdrop = !Backdrop;
        view_copy();
        break;
    }
}

// Acts on this pass's key: typed into the name while one is typed, or the
// answer to a question that stands, else a command. The close button (or
// a stop signal) ends the editor whatever stands, an open panel too.
static void take_key(int closing)
{
    if (closing) {
        if (Naming) cancel_naming();
        if (Asking) drop_question();
        done = 1;
    } else if (!Naming && !Asking) {
        command_key();
    } else if (Naming) {
        name_key();
    } else {
        question_key();
    }
}

// Counts this pass of a message in the tool bar row; at its end the row
// shows the name being typed again, the question, or the tool bar.
static void notice_row()
{
    if (!notice_pass()) return;
    if (Naming)
        show_entry();
    else if (Asking)
        show_question();
    else
        restore_tool_bar();
}

// Step 7 of the pass: the open panel's clicks, the select tool's drags,
// or placing and deleting.
static void edit_step()
{
    if (Panel == PalettePanel)
        palette_pass();
    else if (Panel == OverviewPanel)
        overview_pass();
    else if (Panel == PropertiesPanel)
        return;
    else if (Selecting)
        select_pass();
    else
        edit_level();
}

// 1 while a pass would change nothing before the next event: no notice
// counting down, no scroll key and no mouse button held.
static int idle()
{
    return !notice_shown() && !crossing_check_running() && !LevelData.xinc && !LevelData.xdec &&
           !LevelData.yinc && !LevelData.ydec && !mouse_b;
}

void editor_pass()
{
    if (idle()) wait_for_input(autosave_wait());
    int closing = close_requested();
    gKey = 0;
    get_input();
    take_key(closing);
    scroll_view();
    if (!Naming && !Asking) tool_bar();
    pointer_sprite();
    // A pass that ends the editor places nothing: a button still held when
    // a stop came would place again.
    if (!Asking && !done) {
        edit_step();
        right_button();
        middle_button();
    }
    notice_row();
    update_readout();
    autosave_pass();
    crossing_check_pass();
    show_editor_frame();
}
