// A level file's name, hash and soundness, read from its bytes alone.
#include "level/levelinfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "level/levelmemory.h"
#include "shell/regular_file.h"

uint64_t level_hash(const unsigned char *bytes, size_t n)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i < n; i++) {
        h ^= bytes[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string hash_text(uint64_t hash)
{
    char text[17];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Reads the whole file into `bytes`; 0 with `why` set when it cannot be read.
static int read_bytes(const std::string &path, std::vector<unsigned char> &bytes, std::string &why)
{
    errno = 0;
    FILE *F = open_regular_file(path.c_str());
    if (!F) {
        why = errno ? strerror(errno) : "not a regular file";
        return 0;
    }
    // In pieces, as far as the file goes: a level is some kilobytes, and
    // making room for the largest one first would fill megabytes for each
    // level of the series.
    size_t n = 0;
    for (size_t got = 1; got && n <= MaxLevelBytes;) {
        bytes.resize(std::min(n + 65536, MaxLevelBytes + 1));
        got = fread(bytes.data() + n, 1, bytes.size() - n, F);
        n += got;
    }
    const int failed = ferror(F);
    fclose(F);
    bytes.resize(n);
    if (failed) why = "it cannot be read";
    if (n > MaxLevelBytes) why = "it is larger than a level can be";
    return !failed && n <= MaxLevelBytes;
}

// The header as the loader reads it: the name field by a line read of at
// most 19 bytes that stops after a line feed, one byte dropped, the ident,
// then seven values high byte first. Returns the offset of the first
// record, or 0 when the file ends first.
static size_t read_header_values(const std::vector<unsigned char> &b, std::string &name,
                                 unsigned values[7])
{
    size_t at = 6;
    const size_t name_end = at + 19;
    while (at < name_end && at < b.size()) {
        const unsigned char c = b[at++];
        if (c == '\n') break;
    }
    for (size_t i = 6; i < at && b[i] != 0 && b[i] != '\n'; i++) name += static_cast<char>(b[i]);
    at += 2;
    for (int v = 0; v < 7; v++, at += 2) {
        if (at + 2 > b.size()) return 0;
        values[v] = b[at] * 256u + b[at + 1];
    }
    return at;
}

int read_level_info(const std::string &path, TLevelInfo &info, std::string &why)
{
    std::vector<unsigned char> b;
    if (!read_bytes(path, b, why)) return 0;
    if (b.size() < 6 || memcmp(b.data(), "VKL100", 6) != 0) {
        why = "it is not a level file (wrong filetype)";
        return 0;
    }
    std::string name;
    unsigned v[7];
    const size_t records_at = read_header_values(b, name, v);
    if (!records_at) {
        why = "its header is cut short";
        return 0;
    }
    const unsigned long records = (unsigned long)v[2] + v[3] + v[4];
    if (v[0] == 0 || v[1] == 0) {
        why = "the level has no width or height";
        return 0;
    }
    if (b.size() - records_at < records * 13) {
        why = "the file is shorter than its object counts say";
        return 0;
    }
    if (!level_fits_memory(play_level_bytes(v[0], v[1], records))) {
        why = "the level is too large for this machine's memory";
        return 0;
    }
    info.Name = name;
    info.Hash = level_hash(b.data(), b.size());
    return 1;
}
