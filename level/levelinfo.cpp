// A level file's name, hash and soundness, read from its bytes alone.
#include "level/levelinfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/regular_file.h"

// Works on a level file held whole in memory: read_level_bytes fetches it within the size cap,
// read_level_info checks it and level_hash gives its identity. The checks run from the magic to
// the memory need, and the later ones use header values that the earlier ones vouch for. A failure
// returns 0 with its reason in `why`.
uint64_t level_hash(const unsigned char *bytes, size_t n)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i < n; i++) {
        // The byte goes in before the multiplication, as FNV-1a requires; the product wraps modulo
        // 2^64.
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

int read_level_bytes(const std::string &path, std::string *bytes, std::string *why,
                     const char *not_regular)
{
    int error;
    switch (read_whole_file(path, MaxLevelBytes, bytes, &error)) {
    case FileReadWhole: return 1;
    case FileNotRegular: *why = not_regular; break;
    case FileTooLarge: *why = "it is larger than a level can be"; break;
    case FileMissing:
    case FileUnreadable: *why = error ? strerror(error) : "it cannot be read"; break;
    }
    return 0;
}

int read_level_info(const std::string &path, TLevelInfo &info, std::string &why)
{
    std::string text;
    if (!read_level_bytes(path, &text, &why, "not a regular file")) return 0;
    const auto *data = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    // The length is tested first, so memcmp never reads past a shorter file.
    if (n < 6 || memcmp(data, "VKL100", 6) != 0) {
        why = "it is not a level file (wrong filetype)";
        return 0;
    }
    TLevelHeader h;
    parse_header(data + 6, n - 6, &h);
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
    // Counts of 2, 1 and 0 need 3 * 13 = 39 bytes after the header; extra bytes are accepted.
    if (n - records_at < records * 13) {
        why = "the file is shorter than its object counts say";
        return 0;
    }
    // The same sum that load_level checks before it allocates.
    if (!level_fits_memory(play_level_bytes(v[0], v[1], records))) {
        why = "the level is too large for this machine's memory";
        return 0;
    }
    // `info` is written only here, so a refused file leaves it unchanged.
    info.Name.assign(h.Name, name_length(h.Name));
    info.Hash = level_hash(data, n);
    return 1;
}
