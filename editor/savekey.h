// Ctrl+S: the level saved now, as the editor's end saves it (a new file
// beside the old one that then replaces it, the old one's mode kept), with
// "Saved" in the tool bar row; the autosave is removed. A failed save says
// so and leaves the old file as it was; the editor goes on either way.
#pragma once

// The level file the editor edits, for the saves to come.
void set_saved_level(const char *filename);
// Saves now; returns 1 when the file holds the level.
int save_now();
// 1 when the level is as the last save_now left it in its file.
int saved_now();
// Forgets the file and the last save.
void reset_save_now();
