// The series: the levels of the game in the order they are played, read
// from the text file "series.txt", found by the file search like the
// game's other files (a FIFO or another thing that is no regular file is
// named and passed over). One level file a line, each found by the file
// search too; blank lines, lines beginning with "#" and a byte-order mark
// before the first line are passed over. A level
// found nowhere, a line that cannot name a file and a file that is no
// level the game plays are each named on stderr; the first two are left
// out of the series, the last stays in it, never open.
#pragma once

#include <string>
#include <vector>

#include "level/levelinfo.h"

struct TSeriesLevel {
    std::string File; // as the series file writes it
    std::string Path; // where the file search found it
    int Ok;           // 1 while it is a level the game plays
    TLevelInfo Info;  // its name and hash, while Ok
};

// The levels of the series, in order, and the index of the one being
// played (-1 for a level played alone, or none).
extern std::vector<TSeriesLevel> Series;
extern int SeriesLevel;

// Reads the series file `name` (found by the file search) into Series,
// naming every problem on stderr; a missing series file is named too and
// leaves Series empty. Returns the number of levels in it.
int load_series(const char *name);
// Reads level i's name and hash again (it may have been edited since),
// naming it when it has become unplayable; returns 1 while it is playable.
int playable_level(int i);
// The same for every level of the series.
void refresh_series();
// 1 when level i may be chosen: a playable level that is the first, or
// whose own record or that of the playable level before it says completed.
int series_level_open(int i);
// Why level i cannot be chosen: the level whose completion opens it
// ("Complete Frost Well first"), or that it is no level the game plays.
std::string why_locked(int i);