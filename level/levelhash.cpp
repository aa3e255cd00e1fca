// The hash of a level file's bytes.
#include "level/levelhash.h"

#include <cstdio>

#include "shell/regular_file.h"

// Hashes the file in 64 KB blocks, carrying the hash across them; an empty file yields the
// starting value.
int hash_level_file(const char *path, uint64_t *hash)
{
    FILE *F = open_regular_file(path);
    if (!F) return 0;
    uint64_t h = 0xcbf29ce484222325ull;
    unsigned char block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, F)) > 0)
        for (size_t i = 0; i < got; i++) h = (h ^ block[i]) * 0x100000001b3ull;
    // A zero from fread means end or error; only ferror tells which, and it must run before
    // fclose.
    const int ok = !ferror(F);
    fclose(F);
    if (ok) *hash = h;
    return ok;
}
