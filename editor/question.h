// A question in the tool bar row, answered with y or n: while it stands
// the editor takes no other key and no click in the view or on the tool
// bar.
#pragma once

// 1 while a question waits for its answer.
extern int Asking;

// Asks `text` (it ends in "(y/n)") in the tool bar row; y then runs `yes`,
// n or Escape runs `no` (either may be null).
void ask(const char *text, void (*yes)(), void (*no)());
// Acts on gKey while a question stands: y or Y answers yes, n, N or Escape
// answers no; any other key is dropped.
void question_key();
// Drops the question unanswered (the editor is closing).
void drop_question();
// Writes the question in the tool bar row again (after a message).
void show_question();
