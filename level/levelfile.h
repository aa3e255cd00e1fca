// Level files: a 41-byte header ("VKL100", name, ident, seven 16-bit values
// high byte first) followed by 13-byte records for blocks, enemies and items.
// Files are read and written as bytes, with no translation.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "level/globals.h"

// High and low byte of a 16-bit value.
unsigned short hi(unsigned int inpt);
unsigned short lo(unsigned int inpt);

// Who reads a level file. Play's loader prints each header value as it
// reads it and a dot for each record of a known kind, and leaves a record
// of no known kind a zero slot; the editor prints neither and keeps such a
// record as read, so that its save writes it back.
enum LevelReader { PlayReader, EditorReader };

// A level file's header after the magic, as every reader takes it: the
// name field by a line read of at most 19 bytes that stops after a line
// feed, one byte dropped, the ident, then seven values high byte first.
struct TLevelHeader {
    char Name[20];      // the name field's bytes as read, zero-ended
    size_t NameBytes;   // how many bytes the name field took
    int Ident;          // the ident, -1 when the bytes end before it
    int Got;            // how many of the seven values the bytes hold
    unsigned Values[7]; // Length, Height, the three counts, the player's x and y
    size_t Size;        // the header's bytes after the magic (once Got is 7)
};
// The most bytes a header after the magic takes.
const size_t MaxHeaderBytes = 19 + 2 + 7 * 2;
// Parses the header from the `n` bytes at `b`, those after the magic; as
// far as they go (Ident and Got say how far).
void parse_header(const unsigned char *b, size_t n, TLevelHeader *h);

// Reads the six-byte magic; returns 1 when it is "VKL100".
int read_magic(FILE *F);
// Reads the name field into LevelData.Name, drops one byte, reads the ident.
void read_name_ident(FILE *F);
// Reads the header after the magic, in the file's order: the name and the
// ident, then Length, Height, the three counts and the player start
// (Player.x and y, and StartX and StartY with them). Play's reader prints
// the ident and each value as it has read it.
void read_header(FILE *F, LevelReader reader);
// Reads one big-endian 16-bit value; a file that ends here ends the program.
unsigned read_word(FILE *F);
// Ends the program when the level has no width or height, or when the rest
// of the file is too short for the records its counts announce.
void check_level_fits(FILE *F);
// The number of object records of LevelData, all three sections.
unsigned long level_records();
// Reads one record whatever its kind: ident, position and stops into *slot.
void read_any_record(FILE *F, TItemPos *slot);
// Reads one record; when its kind is below `kinds`, stores ident, position
// and stops in *slot and returns 1, otherwise skips the record whole and
// returns 0, leaving *slot as it was.
int read_record(FILE *F, int kinds, TItemPos *slot);

// The C library's file calls that the save makes, each through this table
// so that a test can make one of them fail; they are the library's own.
struct TSaveCalls {
    FILE *(*fopen)(const char *path, const char *mode);
    int (*fseek)(FILE *F, long offset, int whence);
    int (*fputs)(const char *s, FILE *F);
    size_t (*fwrite)(const void *p, size_t size, size_t n, FILE *F);
    int (*fputc)(int c, FILE *F);
    int (*fflush)(FILE *F);
    int (*fsync)(int fd);
    int (*fclose)(FILE *F);
    int (*rename)(const char *from, const char *to);
};
extern TSaveCalls SaveCalls;

// Bytes of a level name that the name field holds: up to the first zero or
// line feed, at most 19 (a line feed would end the reader's name early).
unsigned name_length(const char *name);
// Writes the header and every record of LevelData to F: the level's name
// and ident, and each record's kind byte as it is, also one of no known
// kind; returns 0 when every write succeeded.
int write_level(FILE *F);
// The file that saving to `filename` writes: the name with the links of its
// last part followed, so that a link to a level stays a link.
std::string save_target(const char *filename);
// Tells whether the editor opens a level file or makes a new level, by
// stat on the exact name (links followed): 1 when something is there, 0
// when nothing is. A folder, or a name whose file cannot be told (no
// search permission, a loop of links), ends the program through equit.
int level_exists(const char *filename);
// Ends the program through equit, before anything is edited, when the
// level whose real path is `target` could never be saved: an existing
// level file that the user may not write ("The level is read-only!", also
// for root when no write bit is set), or a folder where no new file can be
// made (a temporary file of the save's own name is made and removed again
// to find out).
void check_level_savable(const std::string &target);
// Writes the level to the save target of `filename` through a new file
// beside it, made under a fresh name, that then replaces the old one: a
// failed save leaves the old file as it was and removes the new one, and a
// section of more than 65535 objects is refused before anything is touched.
// Temporary files of killed saves of the level (regular files of the exact
// name the save makes) are removed first. The new file gets the old one's
// mode and, where the process may, its owner and group. A failure ends the
// program through equit, saying whether the old file is kept. The new file
// takes the name it was given: another hard link to the old file keeps the
// old level.
void save_level(const char *filename);
// The same save of the level to `target`, the save target of its name
// (resolved once by whoever calls), which comes back when it fails:
// returns 0 once the level is saved; otherwise the system's error number
// of the call that failed (EFBIG for a section refused, EIO when the call
// gave none), with the message that save_level would end with in *why,
// the old file as it was.
int try_save_level(const std::string &target, std::string *why);
// The bytes write_level writes for LevelData now; none when they could
// not be had.
std::vector<unsigned char> level_file_bytes();
