// The game from the first level to the last: the levels of the series
// played in order, each started as a level starts (its music from the
// beginning, health 3, score 0), an ending panel with the series' totals
// after the last, and the first again after it; or one level named on the
// command line, played alone and again after its panel.
#pragma once

#include <string>

// Reads the series and picks the level that play begins with: the level
// `named` on the command line (null: none), played alone, or else the
// series' first level that can be played (level1.lev, found by the file
// search, when the series has none). A named level without a slash that is no file in the
// current directory is looked for by the file search; one found nowhere
// is named on stderr with the places looked in, and given back as it was
// named, for the loader to refuse.
std::string first_level(const char *named);
// The level a demo records or plays back on, `named` as first_level takes
// it: in its place in the series when it is one of the series' files, so
// that the game goes on to the next level after it, else played alone.
std::string demo_level(const char *named);
// Plays from the level that load_level has loaded (first_level's or
// demo_level's) until the player quits: each frame loop's end decides what
// comes next. A demo recording or playing back ends with the first frame
// loop; a timed playback ends the game there.
void play_game();
// Forgets the level played alone and the series' totals.
void reset_game();
