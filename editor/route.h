// What the crossing check found, drawn over the view: the way across as a
// dot every few frames, or the furthest place the search reached, framed,
// with a mark at its right where the way could not go on. It stands until
// the level changes or another check begins.
#pragma once

#include <allegro.h>

#include <vector>

#include "game/crossing.h"

// Shows a found way (the player's box after every frame).
void show_route(const std::vector<CrossingSpot> &route);
// Shows the furthest place reached, with no way found.
void show_furthest(CrossingSpot furthest);
void clear_route();
// 1 while a way or a furthest place is shown.
int route_shown();
// Draws it over the view of `frame` (nothing once the level has changed
// since it was found).
void draw_route(BITMAP *frame);
