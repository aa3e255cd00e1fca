// The editor's state put back to its start, module by module.
#pragma once

// Resets every module of the editor that keeps state: its state and its
// undo record.
void reset_editor();
