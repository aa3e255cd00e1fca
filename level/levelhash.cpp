// The hash of a level file's bytes.
#include "level/levelhash.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "level/levelinfo.h"
#include "shell/regular_file.h"

int hash_level_file(const char *path, uint64_t *hash, std::string *why)
{
    std::string trouble;
    errno = 0;
    FILE *F = open_regular_file(path);
    struct stat st;
    if (!F)
        trouble = errno ? strerror(errno) : "it is not a regular file";
    else if (fstat(fileno(F), &st) != 0)
        trouble = strerror(errno);
    else if (static_cast<unsigned long long>(st.st_size) > MaxLevelBytes)
        trouble = "it is larger than a level can be";
    uint64_t h = 0xcbf29ce484222325ull;
    if (trouble.empty()) {
        // A file that grows while it is read is cut off at the same bound.
        unsigned char block[65536];
        size_t got, total = 0;
        while (total <= MaxLevelBytes && (got = fread(block, 1, sizeof block, F)) > 0) {
            total += got;
            for (size_t i = 0; i < got; i++) h = (h ^ block[i]) * 0x100000001b3ull;
        }
        if (ferror(F)) trouble = "it cannot be read";
        if (total > MaxLevelBytes) trouble = "it is larger than a level can be";
    }
    if (F) fclose(F);
    if (trouble.empty()) *hash = h;
    if (why) *why = trouble;
    return trouble.empty();
}
