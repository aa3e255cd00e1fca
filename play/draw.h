// Drawing the level's objects into Vir1: the sprites of the items, the
// enemies and the player and the rising score numbers, each clipped to the
// view's rows (10-199), so that nothing of the level reaches the status
// line above it.
#pragma once

#include <allegro.h>

// Draws a sprite at frame position (x, y), colour 0 transparent.
void draw_in_view(BITMAP *sprite, int x, int y);
// Draws the player's frame for his direction and step at his place.
void draw_player_in_view();
// Prints a score in the pop-up font Pfont at frame position (x, y), in
// colour 125 with no background.
void print_in_view(int x, int y, int score);
