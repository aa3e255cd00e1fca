// What stands over the view (the menu and its pages, the panels, the title
// and the level's card): the one 320 x 200 picture they are drawn in, their
// colours, their box and their rows.
#pragma once

#include <allegro.h>

// The colours of the panels and the menu: the status line's text, titles
// and the focused entry, what cannot be chosen, and news.
enum PanelColour { TextColour = 100, TitleColour = 125, DimColour = 8, NewsColour = 254 };

// The picture that the menu, its pages, the panels and the title are drawn
// in, one at a time (made the first time; the program ends if it cannot be).
BITMAP *overlay_picture();
// A black box framed in the text colour, corners (x0, y0) and (x1, y1).
void draw_box(BITMAP *picture, int x0, int y0, int x1, int y1);
// One row of a menu at y: `text` at x, with the focus mark ">" at mark_x
// when `focused`. The text is in `colour`, or with -1 in the title colour
// when focused and the text colour when not; the mark is in the title
// colour. Returns the colour the text took, for what follows on the row.
int draw_menu_row(BITMAP *picture, int mark_x, int x, int y, const char *text, int focused,
                  int colour = -1);
// Lets go of the picture.
void reset_overlay();
