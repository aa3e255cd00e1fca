// The player's records: for each level, keyed by a hash of its file's
// bytes (an edited level has records of its own), whether it was completed,
// the best time, the best score and the fewest deaths. They live in one
// small text file, $XDG_DATA_HOME/vkgame/records.txt (when XDG_DATA_HOME is
// not set, ~/.local/share/vkgame/records.txt):
//
//   vkgame records 1
//   HASH completed=1 time=FRAMES score=SCORE deaths=DEATHS name=NAME
//
// one line a level, HASH 16 hex digits, the time in play frames (70 to the
// second), NAME the level's name for reading. Lines of "#" and blank lines
// are allowed. The file is read the first time a record is asked for; at
// each completion it is read again under the lock of its folder (another
// game may have written it since), the completion is taken into it, and it
// is written whole through a new file and a rename. A linked records file
// is followed. A damaged or unreadable file is named once on stderr and
// kept aside under another name (records.txt.damaged, .damaged.2, ...),
// never overwritten; the game goes on with empty records.
#pragma once

#include <cstdint>
#include <string>

struct TLevelRecord {
    uint64_t Hash;              // level_hash() of the level file's bytes
    std::string Name;           // the level's name when it was last completed
    int Completed;              // 1 once the level was completed
    unsigned long BestTime;     // fewest play frames of a completion
    unsigned long BestScore;    // highest score of a completion
    unsigned long FewestDeaths; // fewest deaths of a completion
};

// Which bests a completion beat (record_completion's result).
enum { BeatTime = 1, BeatScore = 2, BeatDeaths = 4 };

// Where the records file is; empty when neither XDG_DATA_HOME (an absolute
// path) nor HOME is set.
std::string records_path();
// The record of the level whose bytes hash to `hash`, or null when it has
// none.
const TLevelRecord *find_record(uint64_t hash);
// Takes a completed run of a level into its record as the records file
// now holds it, keeps `name` in it, and writes the records file. `before`
// gets the record as it stood (its Completed 0 for a first completion).
// Returns the Beat flags of the bests the run beat; a first completion
// beats none.
int record_completion(uint64_t hash, const char *name, unsigned long frames, unsigned long score,
                      unsigned long deaths, TLevelRecord *before);
// Forgets the records read, so that the next use reads the file again.
void reset_records();
