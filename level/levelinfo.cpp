// A level file's name, hash and soundness, read from its bytes alone.
#include "level/levelinfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "level/levelfile.h"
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

int read_level_info(const std::string &path, TLevelInfo &info, std::string &why)
{
    std::vector<unsigned char> b;
    if (!read_bytes(path, b, why)) return 0;
    if (b.size() < 6 || memcmp(b.data(), "VKL100", 6) != 0) {
        why = "it is not a level file (wrong filetype)";
        return 0;
    }
    TLevelHeader h;
    parse_header(b.data() + 6, b.size() - 6, &h);
    if (h.Got < 7) {
        why = "its header is cut short";
        return 0;
    }
    const unsigned *v = h.Values;
    const size_t records_at = 6 + h.Size;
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
    info.Name.assign(h.Name, name_length(h.Name));
    info.Hash = level_hash(b.data(), b.size());
    return 1;
}
