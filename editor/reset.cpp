// The editor's one reset.
#include "editor/reset.h"

#include "editor/autosave.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/undo.h"

// Calls each module's own reset in turn, the shared editor state first.
void reset_editor()
{
    reset_editor_state();
    reset_undo();
    reset_select();
    reset_autosave();
}
