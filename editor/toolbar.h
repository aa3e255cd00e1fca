// The tool bar along the top of the editor screen, and the kind changes
// by the right and middle mouse buttons.
#pragma once

#include <string>

// The tool bar text in colour 250 at (0, 0) of Canvas.
void draw_tool_bar();
// Clears the tool bar row and writes the tool bar text in it again.
void restore_tool_bar();
// Writes a short message in the tool bar row in colour 240; the tool bar
// comes back after about three seconds of passes.
void show_notice(const char *text);
// Counts one pass of a message's time; returns 1 in the pass in which it
// ends, when the row is to show the tool bar (or the name being typed) again.
int notice_pass();
// 1 while a notice stands in the tool bar row.
int notice_shown();
// The last notice shown.
const std::string &notice_text();
// Runs the action of the label under a left click while the pointer is on
// the tool bar, with the label highlighted until the button is released.
void tool_bar();
// Steps the current tool's kind by +1 or -1, cyclically.
void step_kind(int step);
// Right button in the view: the next kind, then waits for its release.
void right_button();
// Middle button in the view: the previous kind, then waits for its release.
void middle_button();
