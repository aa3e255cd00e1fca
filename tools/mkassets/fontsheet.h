// The glyph sheet of the score font, read from assets/font.txt.
#pragma once

#include "image.h"

#include <string>

// Draws every glyph of the font source into a sheet that the datafile tool reads
// as a font: glyphs left to right from character 32 to 126, 16 to a row, each in
// a cell of its own framed by colour 255; glyph pixels are colour 1 on colour 0.
//   size W H            glyph size; each cell adds one blank column and row
//   glyphs FIRST LAST   then H rows of the glyphs for codes FIRST..LAST, each W
//                       characters ('.' blank, anything else set), one space apart
Image draw_font_sheet(const std::string &path);
