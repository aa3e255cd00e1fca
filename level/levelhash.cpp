// The hash of a level file's bytes.
#include "level/levelhash.h"

#include "level/levelinfo.h"

// Reads the file whole, then hashes it; an empty `trouble` means success, so a given `why` is
// cleared when all went well.
int hash_level_file(const char *path, uint64_t *hash, std::string *why)
{
    std::string bytes, trouble;
    if (read_level_bytes(path, &bytes, &trouble, "it is not a regular file"))
        *hash = level_hash(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    if (why) *why = trouble;
    return trouble.empty();
}
