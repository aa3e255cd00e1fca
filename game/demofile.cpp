// The demo file's bytes: writing, reading and refusing.
#include "game/demofile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/exits.h"
#include "shell/file_replace.h"
#include "shell/regular_file.h"

// Turns a demo into a flat block of bytes and back. Encoding and decoding go through the same
// fields in the same order, from the magic and format number to a closing CRC, so a change to one
// side needs its match in the other. Numbers are stored high byte first, except a run's frame
// count, which goes in 7-bit groups, lowest first. Decoding reports trouble as a text, empty on
// success; reading and writing files end the program through equit with such a text.
static const char Magic[] = "VKDEMO";
static const size_t MagicSize = 6;
// No demo this game writes comes near it: an hour of play takes some 100 KB.
static const size_t MaxFileSize = 64u << 20;
// Bits of a run's first byte.
static const uint8_t RunLeft = 1, RunRight = 2, RunDir = 4, RunJump = 8, RunKey = 16;

// A key or a jump acts only in its run's first frame, so a frame with either opens a new run,
// while plain frames with the same held flags lengthen the last one. A frame of right and jump
// followed by two of right alone makes one run of 3 frames. The frame passed in must count 1, as
// demo.frames grows by one a call.
void add_demo_frame(Demo &demo, const DemoRun &frame)
{
    std::vector<DemoRun> &runs = demo.runs;
    if (!frame.jump && !frame.key && !runs.empty() && runs.back().left == frame.left &&
        runs.back().right == frame.right && runs.back().dir == frame.dir)
        runs.back().frames++;
    else
        runs.push_back(frame);
    demo.frames++;
}

uint32_t crc32_of(const uint8_t *bytes, size_t size)
{
    static uint32_t table[256];
    // Entry 1 is nonzero once the table is filled, so it marks whether the first call has been
    // made.
    if (table[1] == 0)
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends `bytes` bytes of `value`, high byte first.
static void put(std::vector<uint8_t> &out, uint64_t value, int bytes)
{
    for (int k = bytes - 1; k >= 0; k--) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// Appends a text of at most 255 bytes after its length.
static void put_text(std::vector<uint8_t> &out, const std::string &text)
{
    const size_t n = text.size() < 255 ? text.size() : 255;
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + n);
}

// Appends one run: its byte, its key, its frames in 7-bit groups.
static void put_run(std::vector<uint8_t> &out, const DemoRun &run)
{
    uint8_t bits = (run.left ? RunLeft : 0) | (run.right ? RunRight : 0) | (run.dir ? RunDir : 0) |
                   (run.jump ? RunJump : 0) | (run.key ? RunKey : 0);
    out.push_back(bits);
    if (run.key) put(out, run.key, 2);
    // 300 frames become AC 02: the low seven bits, 2C, with the top bit set for "more follows",
    // then 300 >> 7 = 2.
    uint32_t n = run.frames;
    while (n >= 0x80) {
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
}

std::vector<uint8_t> encode_demo(const Demo &demo)
{
    std::vector<uint8_t> out(Magic, Magic + MagicSize);
    put(out, DemoFormat, 2);
    put_text(out, demo.game_version);
    put_text(out, demo.level);
    put(out, demo.level_hash, 8);
    put(out, demo.frames, 4);
    // The runs vary in size, so they are gathered apart first: their length has to stand before
    // them.
    std::vector<uint8_t> input;
    for (const DemoRun &run : demo.runs) put_run(input, run);
    put(out, input.size(), 4);
    out.insert(out.end(), input.begin(), input.end());
    // No count is written. The reader works it out from the frames, so the list must hold exactly
    // demo_checksum_count(demo.frames) values.
    for (uint32_t c : demo.checksums) put(out, c, 4);
    put(out, crc32_of(out.data(), out.size()), 4);
    return out;
}

// Reads the file's bytes in order; `short_read` is set when one is wanted
// past the end.
struct Reader {
    // Only a reference: the vector must outlive the reader.
    const std::vector<uint8_t> &bytes;
    size_t at = 0;
    bool short_read = false;

    uint64_t take(int n)
    {
        // `at` never passes the size, so the subtraction cannot wrap, as `at + n` might for a
        // large n.
        if (bytes.size() - at < static_cast<size_t>(n)) {
            short_read = true;
            // Jumping to the end makes the reads that follow fail too, and the flag is never
            // cleared, so a caller may read several fields and test it once.
            at = bytes.size();
            return 0;
        }
        uint64_t v = 0;
        for (int k = 0; k < n; k++) v = v << 8 | bytes[at++];
        return v;
    }
    std::string text()
    {
        const size_t n = take(1);
        if (short_read || bytes.size() - at < n) {
            short_read = true;
            return "";
        }
        std::string s(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        return s;
    }
};

// Reads the runs from the input block; 0 when they are not well formed or
// do not add up to the demo's frames.
static int read_runs(const uint8_t *p, size_t size, Demo &demo)
{
    uint64_t total = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t bits = p[at++];
        // Only five bits have a meaning; a run with one of the other three set is refused.
        if (bits & 0xE0) return 0;
        DemoRun run{};
        run.left = (bits & RunLeft) != 0;
        run.right = (bits & RunRight) != 0;
        run.dir = (bits & RunDir) != 0;
        run.jump = (bits & RunJump) != 0;
        if (bits & RunKey) {
            if (size - at < 2) return 0;
            run.key = static_cast<uint16_t>(p[at] << 8 | p[at + 1]);
            at += 2;
            // The writer sets the key bit for a nonzero key only, so a zero here is malformed.
            if (run.key == 0) return 0;
        }
        uint64_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Five groups (shifts 0 to 28) are enough for 32 bits. They can carry 35, hence the
            // 64-bit sum and the range test after the loop.
            if (at >= size || shift > 28) return 0;
            const uint8_t group = p[at++];
            n |= static_cast<uint64_t>(group & 0x7F) << shift;
            if (!(group & 0x80)) break;
        }
        // Playback counts a frame before comparing with the run's length, so a run of 0 frames
        // would not end where it should.
        if (n == 0 || n > 0xFFFFFFFFu) return 0;
        run.frames = static_cast<uint32_t>(n);
        total += n;
        if (total > demo.frames) return 0;
        demo.runs.push_back(run);
    }
    return total == demo.frames;
}

std::string decode_demo(const std::vector<uint8_t> &bytes, const char *name, Demo &demo)
{
    const std::string file = name;
    const std::string damaged = "The demo " + file + " is damaged!";
    const std::string early = "The demo " + file + " ends too early!";
    // A file shorter than the magic is compared as far as it goes: "VKD" passes here and is then
    // reported as ending too early, not as something other than a demo.
    const size_t head = bytes.size() < MagicSize ? bytes.size() : MagicSize;
    if (bytes.empty() || memcmp(bytes.data(), Magic, head) != 0)
        return "The file " + file + " is not a demo!";
    Reader in{bytes};
    in.take(MagicSize);
    const int version = static_cast<int>(in.take(2));
    if (in.short_read) return early;
    // Tested before the other fields are read, since their layout holds for this format only.
    if (version != DemoFormat)
        return "The demo " + file + " is of format version " + std::to_string(version) +
               "; this game plays version " + std::to_string(DemoFormat) + "!";
    demo = Demo{};
    demo.game_version = in.text();
    demo.level = in.text();
    demo.level_hash = in.take(8);
    demo.frames = static_cast<uint32_t>(in.take(4));
    const size_t input = in.take(4);
    if (in.short_read || bytes.size() - in.at < input) return early;
    const size_t runs_at = in.at;
    in.at += input;
    const size_t checks = demo_checksum_count(demo.frames);
    // The frame count comes from the file and may be huge, so the room for its checksums is
    // checked before the loop stores any.
    if ((bytes.size() - in.at) / 4 < checks) return early;
    for (size_t k = 0; k < checks; k++) demo.checksums.push_back(static_cast<uint32_t>(in.take(4)));
    const uint32_t crc = static_cast<uint32_t>(in.take(4));
    if (in.short_read) return early;
    // The CRC covers all but its own last four bytes, and bytes left over after it are refused as
    // well.
    if (in.at != bytes.size() || crc != crc32_of(bytes.data(), bytes.size() - 4)) return damaged;
    // A last frame on a multiple of DemoCheckEvery (none at all, too) has
    // two checksums of the one state: they agree in any demo recorded.
    if (demo.frames % DemoCheckEvery == 0 &&
        demo.checksums[demo.frames / DemoCheckEvery] != demo.checksums.back())
        return damaged;
    // The name is later passed on as a C string, which an inner zero would cut short.
    if (demo.level.empty() || demo.level.find('\0') != std::string::npos) return damaged;
    if (!read_runs(bytes.data() + runs_at, input, demo)) return damaged;
    return "";
}

Demo read_demo_file(const char *path)
{
    FILE *F = open_regular_file(path);
    if (!F) {
        const std::string msg = std::string("Cant open the demo ") + path + "!";
        equit(msg.c_str());
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t got;
    // Stops within one block past the limit, so an oversized file is noticed without being read
    // whole.
    while (bytes.size() <= MaxFileSize && (got = fread(block, 1, sizeof block, F)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // Has to be asked before fclose, after which F is no longer valid.
    const int failed = ferror(F);
    fclose(F);
    std::string why;
    if (failed)
        why = std::string("Cant read the demo ") + path + "!";
    else if (bytes.size() > MaxFileSize)
        why = std::string("The demo ") + path + " is larger than any demo: over 64 MB!";
    Demo demo;
    if (why.empty()) why = decode_demo(bytes, path, demo);
    if (!why.empty()) equit(why.c_str());
    return demo;
}

// Gives the reason a recording cannot go to `path`, or an empty text. A missing file, an empty one
// and an existing demo are accepted. It is asked before play begins, so a bad target is refused
// before a game is played for it.
std::string demo_target_trouble(const char *path, const char *level_file)
{
    struct stat st, level;
    if (stat(path, &st) != 0) {
        if (errno != ENOENT) return strerror(errno);
        // Nothing there, or a link that leads nowhere.
        return lstat(path, &st) == 0 ? "it is a link to nothing" : "";
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    // Device and inode are compared, not names, so the level is recognised through a link or
    // another spelling of its path too.
    if (stat(level_file, &level) == 0 && level.st_dev == st.st_dev && level.st_ino == st.st_ino)
        return "it is the level being played";
    // For root, access() grants writing whatever the mode says; the mode bits still respect a file
    // marked read-only.
    if (access(path, W_OK) != 0 || (st.st_mode & 0222) == 0) return "it is read-only";
    if (st.st_size == 0) return "";
    FILE *F = open_regular_file(path);
    if (!F) return "it cannot be read to tell that it is a demo";
    char head[MagicSize];
    const size_t got = fread(head, 1, MagicSize, F);
    fclose(F);
    if (got != MagicSize || memcmp(head, Magic, MagicSize) != 0) return "it is not a demo";
    return "";
}

// Follows a link to the file behind it, so the demo is written there and not over the link. Other
// paths, and links that cannot be resolved, come back unchanged.
std::string demo_write_target(const char *path)
{
    struct stat st;
    if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char *target = realpath(path, nullptr);
    const std::string where = target ? target : path;
    free(target);
    return where;
}

// The mode a new file gets: read and write for all, less the umask.
static mode_t new_file_mode()
{
    // The umask can be read only by setting it, so it is put back at once. With 022 the result is
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void write_demo_file(const char *path, const Demo &demo)
{
    const std::vector<uint8_t> bytes = encode_demo(demo);
    const int error = write_file_replacing(path, bytes.data(), bytes.size(), new_file_mode());
    if (error) {
        const std::string msg =
            std::string("Cant write the demo ") + path + ": " + strerror(error) + "!";
        equit(msg.c_str());
    }
}
