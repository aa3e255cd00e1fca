// Frame checksums of played runs, and their record files.
#include "frame_sums.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "level/globals.h"
#include "level/levelhash.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/controls.h"
#include "play/play.h"

// Mixes Vir1 row by row, eight pixels at a time, into one 64-bit state and folds the halves
// together into 32 bits. play_run takes this sum after each play frame and the record files keep
// it, so a change to the constants, the step or the order of mixing makes the recorded sums
// useless.
uint32_t frame_sum()
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int y = 0; y < 200; y++) {
        const unsigned char *row = Vir1->line[y];
        for (int x = 0; x < 320; x += 8) {
            uint64_t w;
            // memcpy reads the eight pixels whatever the row's alignment. The word has the
            // machine's byte order, so the sums depend on it.
            std::memcpy(&w, row + x, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            // A multiplication carries changes only towards the high bits; this brings them back
            // down to the low ones.
            h ^= h >> 29;
        }
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

uint64_t file_hash(const std::string &path)
{
    uint64_t h = 0;
    return hash_level_file(path.c_str(), &h) ? h : 0;
}

void load_play_world(const char *level)
{
    reset_globals();
    // Editor mode loads every image and the font but no sound effect; the
    // effects then fail quietly with handle 0.
    Design = 1;
    load_textures();
    // Back to play before the level is set up: with Design at 1 KeyRelease turns the arrow keys
    // into scroll requests and the player would not walk.
    Design = 0;
    std::fflush(stdout);
    load_level(level);
    play_setup();
}

void release_play_world()
{
    unload_level();
    remove_textures();
    // remove_textures keeps the font datafile, so it is unloaded here.
    if (Dat) unload_datafile(Dat);
    destroy_bitmap(Vir1);
    // Last, because the lines above still read the globals Dat and Vir1.
    reset_globals();
}

std::vector<uint32_t> play_run(const std::vector<FrameKey> &keys, int frames)
{
    std::vector<uint32_t> sums;
    // Only moves forward, so the events must be in frame order: with frames 0, 5, 3 the third
    // would wait until frame 5.
    size_t next = 0;
    for (int f = 0; f < frames; f++) {
        for (; next < keys.size() && keys[next].frame <= f; next++) KeyRelease(keys[next].code);
        play_frame();
        if (Player.Health < 3) Player.Health = 3;
        sums.push_back(frame_sum());
    }
    // Every key the run pressed let go, so that no hold outlasts the run.
    for (const FrameKey &event : keys)
        if (!(event.code & 0x80)) KeyRelease(event.code | 0x80);
    return sums;
}

std::string frame_record_path(const std::string &level)
{
    // Cuts at the first dot, so "level1.lev" gives "level1.txt"; a name without a dot is kept
    // whole.
    return std::string(VK_FRAMES_DIR) + "/" + level.substr(0, level.find('.')) + ".txt";
}

bool read_frame_record(const std::string &path, FrameRecord &record)
{
    std::ifstream in(path);
    record = FrameRecord{};
    std::string word;
    while (in >> word) {
        if (word[0] == '#') {
            std::getline(in, word);
        } else if (word == "level") {
            in >> std::hex >> record.level_hash >> std::dec;
        } else if (word == "run") {
            FrameRun run;
            size_t keys = 0, frames = 0;
            in >> run.name >> keys >> frames;
            for (size_t k = 0; k < keys; k++) {
                FrameKey event{};
                char colon = 0;
                in >> event.frame >> colon >> std::hex >> event.code >> std::dec;
                // A failed read leaves colon at 0, so a list shorter than its count ends here.
                // "5:1f" is frame 5 in decimal and code 0x1F.
                if (colon != ':') return false;
                run.keys.push_back(event);
            }
            for (size_t f = 0; f < frames; f++) {
                uint32_t sum = 0;
                in >> std::hex >> sum >> std::dec;
                run.sums.push_back(sum);
            }
            // Catches a missing or unreadable checksum before the run is added.
            if (!in) return false;
            record.runs.push_back(run);
        } else {
            return false;
        }
    }
    // A file that cannot be opened skips the loop and fails here, its hash still 0.
    return record.level_hash != 0 && !record.runs.empty();
}

bool write_frame_record(const std::string &path, const std::string &level,
                        const FrameRecord &record)
{
    std::ofstream out(path);
    out << "# Every frame's picture of runs on " << level << ", as checksums of Vir1 after\n"
        << "# each play frame (tests/unit/frame_sums.cpp). Each run: its name, its number\n"
        << "# of key events and of frames, the events (frame:scan code in hex, given to\n"
        << "# the keyboard callback before that frame), then one checksum a frame.\n"
        << "# Written by the level tests' RecordFramePictures, on the level file whose\n"
        << "# hash follows; only a changed level is recorded again.\n";
    // Room for the longest text: 16 digits of the hash, or 11 + 1 + 8 characters of an event, and
    // the closing zero.
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(record.level_hash));
    out << "level " << hex << "\n";
    for (const FrameRun &run : record.runs) {
        out << "run " << run.name << " " << run.keys.size() << " " << run.sums.size() << "\n";
        for (size_t k = 0; k < run.keys.size(); k++) {
            std::snprintf(hex, sizeof hex, "%d:%x", run.keys[k].frame,
                          static_cast<unsigned>(run.keys[k].code));
            // Breaks after every twelfth event and after the last: 14 events make lines of 12 and
            // 2. The reader splits at any white space.
            out << hex << ((k + 1) % 12 == 0 || k + 1 == run.keys.size() ? "\n" : " ");
        }
        for (size_t f = 0; f < run.sums.size(); f++) {
            std::snprintf(hex, sizeof hex, "%08x", run.sums[f]);
            out << hex << ((f + 1) % 8 == 0 || f + 1 == run.sums.size() ? "\n" : " ");
        }
    }
    // The flush brings a late write error into the stream's state before it is returned.
    return static_cast<bool>(out.flush());
}
