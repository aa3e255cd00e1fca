// Opening a file for reading only when it is a regular file, so that a
// FIFO, a device or a directory given as a level or an asset never blocks
// the program or reaches a reader; and reading such a file whole, up to a
// limit, for the settings, the records and the pad mappings; and the one
// way the game's text files are cut into lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Opens `path` (links followed) for reading in binary mode when it names a
// regular file; returns null for anything else, without blocking.
FILE *open_regular_file(const char *path);

// What read_whole_file found.
enum FileRead {
    FileReadWhole, // the text holds the whole file
    FileMissing,   // nothing is there (or a part of the path is no folder)
    FileNotRegular,
    FileTooLarge, // more than the limit
    FileUnreadable
};
// Reads the regular file at `path` (links followed) whole into *text,
// without waiting on anything that is not a regular file; *text is empty
// unless it was read whole. *error gets the errno of FileMissing and of
// FileUnreadable.
FileRead read_whole_file(const std::string &path, size_t limit, std::string *text, int *error);

// The lines of a text: cut at each line feed, a carriage return before it
// dropped (a file written on another system reads the same); a last line
// without a line feed is a line, the empty end after the last one is not.
std::vector<std::string> text_lines(const std::string &text);
// The text without the blanks (spaces and tabs) at its two ends.
std::string trimmed(const std::string &text);
