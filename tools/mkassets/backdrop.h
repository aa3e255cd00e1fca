// The backdrop, drawn from a short description in assets/backdrop.txt.
#pragma once

#include "image.h"

#include <string>

// Draws the backdrop the description asks for, layer after layer:
//   size W H                                  the image size
//   sky TOP BOTTOM FIRST LAST                 rows TOP..BOTTOM shade from index FIRST to LAST
//   cloud X Y SIZE BODY SHADE                 a cloud centred at X, Y; SHADE colours its underside
//   hills round|peaks TOP BOTTOM FIRST LAST RIM BASE  WAVES AMP PHASE ...
//       a ridge whose top row is BASE minus a sum of waves (WAVES whole waves across
//       the width, so it tiles); filled with FIRST..LAST from row TOP to BOTTOM, RIM on its edge
//   dots FIRST LAST COUNT SEED TOP BOTTOM      COUNT tufts of FIRST..LAST on hills of FIRST..LAST
Image draw_backdrop(const std::string &path);
