// The level file's checkpoint section.
#include "level/checkpoints.h"

#include <cstring>

#include "level/levelfile.h"

// Keeps the level's checkpoints in one shared vector, filled from the section at the file's end
// and turned back into the same byte layout for saving. Reading is all or nothing: the vector is
// emptied first and filled only once every check has passed.
std::vector<TCheckpoint> Checkpoints;

static const char CheckpointMagic[] = "VKCP";

// Names a damaged section on stderr and leaves the level without checkpoints.
static void damaged(const char *filename, const char *why)
{
    fprintf(stderr,
            "%s: its checkpoint section is damaged (%s); it is played without checkpoints.\n",
            filename, why);
    Checkpoints.clear();
}

// The post's colours: its pole, and its flag lowered or raised.
static const int PoleColour = 100, FlagColour = 8, RaisedColour = 254;

void draw_post(BITMAP *b, int x, int y, int raised)
{
    const int h = CheckpointH, w = CheckpointW;
    rectfill(b, x + 1, y, x + 2, y + h - 1, PoleColour);
    rectfill(b, x, y + h - 2, x + 4, y + h - 1, PoleColour);
    // The flag reaches 8 pixels down, so lowered it ends at y + 24, above the foot that starts at
    // y + 30.
    const int flag_y = raised ? y : y + 16;
    triangle(b, x + 3, flag_y, x + 3, flag_y + 8, x + w - 1, flag_y + 4,
             raised ? RaisedColour : FlagColour);
}

void read_checkpoints(FILE *F, const char *filename)
{
    Checkpoints.clear();
    char magic[4];
    const size_t got = fread(magic, 1, 4, F);
    // Ending right after the items is a level without checkpoints, not damage; one to three stray
    // bytes are damage.
    if (got == 0) return;
    if (got < 4 || memcmp(magic, CheckpointMagic, 4) != 0)
        return damaged(filename, "it does not begin with VKCP");
    int hi_byte = fgetc(F), lo_byte = fgetc(F);
    if (hi_byte == EOF || lo_byte == EOF) return damaged(filename, "it ends in its length");
    const unsigned length = hi_byte * 256 + lo_byte;
    // At most 1024 bytes pass (1024 / 4 = 256); 1028 gives 257 and is refused. Zero passes and
    // yields no checkpoints.
    if (length % 4 != 0 || length / 4 > MaxCheckpoints)
        return damaged(filename, "its length is no number of checkpoints");
    std::vector<unsigned char> bytes(length);
    if (length && fread(bytes.data(), 1, length, F) != length)
        return damaged(filename, "the file ends inside it");
    if (fgetc(F) != EOF) return damaged(filename, "bytes follow it");
    // Bytes 1, 44, 0, 64 give x = 1 * 256 + 44 = 300 and y = 64.
    for (unsigned i = 0; i < length; i += 4)
        Checkpoints.push_back({bytes[i] * 256u + bytes[i + 1], bytes[i + 2] * 256u + bytes[i + 3]});
}

std::vector<unsigned char> checkpoint_bytes()
{
    std::vector<unsigned char> out;
    if (Checkpoints.empty()) return out;
    // Copies four bytes, leaving out the string's terminating zero.
    out.assign(CheckpointMagic, CheckpointMagic + 4);
    const unsigned length = static_cast<unsigned>(Checkpoints.size()) * 4;
    out.push_back(hi(length));
    out.push_back(lo(length));
    for (const TCheckpoint &c : Checkpoints)
        for (unsigned v : {c.x, c.y}) {
            out.push_back(hi(v));
            out.push_back(lo(v));
        }
    return out;
}

int write_checkpoints(FILE *F)
{
    const std::vector<unsigned char> bytes = checkpoint_bytes();
    // Having nothing to write counts as success.
    if (bytes.empty()) return 0;
    return SaveCalls.fwrite(bytes.data(), 1, bytes.size(), F) != bytes.size();
}
