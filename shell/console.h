// The text console that the banner, progress and error lines go to.
#pragma once

// Buffers standard output in one block that holds a whole load's lines, so
// that the text phase makes a few writes, not one per object. Called before
// any output; the prompt and every exit flush it.
void buffer_console();
// Clears the terminal, when standard output is one.
void clrscr();
// Flushes standard output, so that everything printed stands above the
// prompt, then sleeps there until one key: a key typed in the terminal
// (read at once, without Enter, when standard input is one) or the end of
// standard input. From then on
// standard output is unbuffered, so that what the editor prints while its
// window is open shows at once.
void wait_prompt_key();
