// The "Sound" page: the music's and the effects' volumes, 0 to 100 in
// steps of 10, each a bar that Left and Right (the pad's d-pad or stick)
// move, taking effect at once and written into the settings file; then
// "Back".
#pragma once

#include <allegro.h>

// Opens the page on its first row.
void open_sound_page();
// Takes this pass's input into the page. Returns 1 when the page is left
// (Back, Backspace, the pad's east button).
int sound_page_input();
// Draws the page over `picture`.
void draw_sound_page(BITMAP *picture);
