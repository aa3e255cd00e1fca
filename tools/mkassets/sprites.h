// Sprite sheets: character grids with a legend, read from assets/sprites/*.txt.
#pragma once

#include "image.h"

#include <map>
#include <string>

// Every image named in the sheets, by output file name.
using SpriteSet = std::map<std::string, Image>;

// Reads one sheet into the set.
//   key C N             the character C stands for palette index N
//   image NAME W H      followed by H rows of W key characters
//   mirror NAME SOURCE  NAME is SOURCE flipped left to right
// Any character but a blank or '#' (which starts a comment) may be a key.
void load_sprite_sheet(const std::string &path, SpriteSet &sprites);
