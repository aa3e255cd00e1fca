// The editor's state put back to its start, module by module.
#pragma once

// Resets every module of the editor that keeps state: its state, its undo
// record, the selection and the autosave.
void reset_editor();
