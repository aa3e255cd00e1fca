// The text console that the banner, progress and error lines go to.
#pragma once

// Clears the terminal, when standard output is one.
void clrscr();
// Waits at the start-up prompt for one key: a key typed in the terminal
// (read at once, without Enter, when standard input is one), the end of
// standard input, or a key in the game's window, which is consumed.
void wait_prompt_key();
