// The demo file: every run and checksum comes back as written, a long run
// stays small, and a file that is not a demo of this game's format, or was
// recorded on other level bytes, is refused with its own message; a level
// file larger than any level is refused before it is read, and a recording
// refuses a place where it would write over something that is no demo.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exit_catcher.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "level/globals.h"
#include "level/levelhash.h"
#include "level/levelinfo.h"
#include "resets.h"
#include "shell/files.h"
#include "shell/keycodes.h"

namespace {

namespace fs = std::filesystem;

bool same_runs(const std::vector<DemoRun> &a, const std::vector<DemoRun> &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].left != b[i].left || a[i].right != b[i].right || a[i].dir != b[i].dir ||
            a[i].jump != b[i].jump || a[i].key != b[i].key || a[i].frames != b[i].frames)
            return false;
    return true;
}

// A demo with every flag of a run, keys, and runs whose frame counts need
// one to four groups.
Demo varied_demo()
{
    Demo d;
    d.game_version = "1.1.0";
    d.level = "levels/level1.lev";
    d.level_hash = 0x0123456789ABCDEFull;
    const uint32_t lengths[] = {1, 127, 128, 16384, 2097152};
    int k = 0;
    for (uint32_t n : lengths) {
        for (int bits = 0; bits < 32; bits++, k++) {
            DemoRun r{};
            r.left = bits & 1;
            r.right = (bits >> 1) & 1;
            r.dir = (bits >> 2) & 1;
            r.jump = (bits >> 3) & 1;
            r.key = bits & 16 ? (k % 2 ? KeyEscape : KeyLowerB) : 0;
            r.frames = bits == 0 ? n : 1;
            d.runs.push_back(r);
        }
    }
    for (const DemoRun &r : d.runs) d.frames += r.frames;
    for (uint32_t c = 0; c < demo_checksum_count(d.frames); c++)
        d.checksums.push_back(c * 2654435761u);
    return d;
}

class DemoFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vk_demo_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        reset_all();
    }

    // A demo of a few frames on the shipped first level, as a recording
    // would write it.
    Demo small_demo() const
    {
        Demo d;
        d.game_version = "1.1.0";
        d.level = "level1.lev";
        EXPECT_TRUE(hash_level_file("level1.lev", &d.level_hash));
        d.runs = {{0, 1, 0, 0, 0, 90}, {0, 1, 0, 1, 0, 50}, {1, 0, 1, 0, KeyLowerB, 10}};
        d.frames = 150;
        d.checksums = {11, 22, 33, 44};
        return d;
    }
    // Writes bytes as a file in the scratch folder; returns its path.
    std::string put(const std::string &name, const std::vector<uint8_t> &bytes) const
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        return path;
    }
    // What reading the file at `path` for playback ends with: "" when it
    // is taken, else the fatal message.
    static std::string refusal(const std::string &path)
    {
        int code;
        const std::string out = capture_stdout(
            [&] { check_demo_level(open_demo_playback(path.c_str(), 0, 0).c_str()); }, &code);
        if (code == -1) return "";
        EXPECT_EQ(code, 1);
        const std::string head = "Error!\n  - ", tail = "\nSorry abaout that...";
        const size_t at = out.find(head);
        if (at == std::string::npos || out.size() < at + head.size() + tail.size()) return out;
        return out.substr(at + head.size(), out.size() - at - head.size() - tail.size());
    }

    // The demo `bytes` cut to `frames` frames of walking right, every
    // checksum `first` but the last, which is `last`.
    static std::vector<uint8_t> with_frames(const std::vector<uint8_t> &bytes, uint32_t frames,
                                            uint32_t first, uint32_t last)
    {
        Demo d;
        EXPECT_EQ(decode_demo(bytes, "", d), "");
        d.frames = frames;
        d.runs.clear();
        if (frames) d.runs.push_back({0, 1, 0, 0, 0, frames});
        d.checksums.assign(demo_checksum_count(frames), first);
        d.checksums.back() = last;
        return encode_demo(d);
    }

    fs::path dir;
};

TEST_F(DemoFile, EveryRunAndChecksumComesBackAsWritten)
{
    const Demo d = varied_demo();
    Demo back;
    ASSERT_EQ(decode_demo(encode_demo(d), "x.dem", back), "");
    EXPECT_EQ(back.game_version, d.game_version);
    EXPECT_EQ(back.level, d.level);
    EXPECT_EQ(back.level_hash, d.level_hash);
    EXPECT_EQ(back.frames, d.frames);
    EXPECT_TRUE(same_runs(back.runs, d.runs));
    EXPECT_EQ(back.checksums, d.checksums);
    // And through a file, which a second write replaces whole.
    const std::string path = (dir / "run.dem").string();
    put("run.dem", std::vector<uint8_t>(100000, 7));
    {
        CatchExits hook;
        write_demo_file(path.c_str(), d);
    }
    EXPECT_EQ(fs::file_size(path), encode_demo(d).size());
    Demo read;
    {
        CatchExits hook;
        read = read_demo_file(path.c_str());
    }
    EXPECT_TRUE(same_runs(read.runs, d.runs));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "a temporary file was left";
}

TEST_F(DemoFile, TenMinutesOfBusyPlayTakeLessThan16KB)
{
    // A direction key pressed or let go every 20 frames, a jump every 30,
    // a b every 300: far busier hands than a crossing needs.
    Demo d;
    d.game_version = "1.1.0";
    d.level = "level1.lev";
    const uint32_t frames = 10 * 60 * 70;
    for (uint32_t f = 0; f < frames; f++) {
        const uint8_t left = (f / 20) % 3 == 0, right = (f / 20) % 3 == 1;
        add_demo_frame(d, {left, right, left, f % 30 == 0,
                           f % 300 == 0 ? uint16_t(KeyLowerB) : uint16_t(0), 1});
    }
    d.checksums.assign(demo_checksum_count(frames), 0xDEADBEEF);
    const size_t size = encode_demo(d).size();
    EXPECT_LT(size, 16384u);
    std::printf("ten minutes of busy play: %zu runs, %zu bytes\n", d.runs.size(), size);
}

TEST_F(DemoFile, WhatCannotBePlayedIsRefusedWithItsReason)
{
    const std::vector<uint8_t> good = encode_demo(small_demo());
    // The runs' 8 bytes stand before the 4 checksums and the file's checksum.
    const size_t runs_at = good.size() - 4 - 4 * 4 - 8;
    struct Case {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> change;
        std::string message; // after "The demo <path> " unless it begins with "The"
    };
    const Case cases[] = {
        {"good.dem", [](std::vector<uint8_t> &) {}, ""},
        {"version.dem", [](std::vector<uint8_t> &b) { b[7] = 2; },
         "is of format version 2; this game plays version 1!"},
        {"truncated.dem", [](std::vector<uint8_t> &b) { b.erase(b.end() - 7, b.end()); },
         "ends too early!"},
        {"header_only.dem", [](std::vector<uint8_t> &b) { b.resize(20); }, "ends too early!"},
        {"flipped.dem", [&](std::vector<uint8_t> &b) { b[runs_at] ^= 0x04; }, "is damaged!"},
        {"flipped_checksum.dem", [](std::vector<uint8_t> &b) { b[b.size() - 6] ^= 0x80; },
         "is damaged!"},
        {"longer.dem", [](std::vector<uint8_t> &b) { b.push_back(0); }, "is damaged!"},
        {"other.dem", [](std::vector<uint8_t> &b) { b[0] = 'X'; }, "The file * is not a demo!"},
        {"empty.dem", [](std::vector<uint8_t> &b) { b.clear(); }, "The file * is not a demo!"},
        {"level.dem",
         [](std::vector<uint8_t> &b) {
             Demo d;
             ASSERT_EQ(decode_demo(b, "", d), "");
             d.level_hash++;
             b = encode_demo(d);
         },
         "The demo was recorded on another level1.lev"},
        // A last frame on a 70th (or none) has two checksums of one state.
        {"no_frames.dem", [](std::vector<uint8_t> &b) { b = with_frames(b, 0, 5, 5); }, ""},
        {"no_frames_two_ends.dem", [](std::vector<uint8_t> &b) { b = with_frames(b, 0, 5, 6); },
         "is damaged!"},
        {"140_frames_two_ends.dem", [](std::vector<uint8_t> &b) { b = with_frames(b, 140, 5, 6); },
         "is damaged!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        const std::string path = put(c.name, bytes);
        std::string want = c.message;
        if (want.rfind("The", 0) != 0 && !want.empty()) want = "The demo " + path + " " + want;
        if (const size_t star = want.find('*'); star != std::string::npos)
            want.replace(star, 1, path);
        EXPECT_EQ(refusal(path), want);
        reset_demo();
    }
    EXPECT_EQ(refusal((dir / "missing.dem").string()),
              "Cant open the demo " + (dir / "missing.dem").string() + "!");
}

TEST_F(DemoFile, AFailedWriteSaysWhyAndLeavesNoFile)
{
    const std::string path = (dir / "no" / "such" / "run.dem").string();
    int code;
    const std::string out =
        capture_stdout([&] { write_demo_file(path.c_str(), small_demo()); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("Cant write the demo " + path + ": No such file or directory!"),
              std::string::npos)
        << out;
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(DemoFile, ALevelLargerThanAnyLevelIsRefusedBeforeItIsHashed)
{
    // The shipped level with a sparse tail: hashed up to the largest size a
    // level file may have, refused from the byte after it on.
    const std::string path = (dir / "tail.lev").string();
    fs::copy_file("level1.lev", path);
    fs::resize_file(path, MaxLevelBytes);
    uint64_t hash = 0;
    std::string why;
    EXPECT_TRUE(hash_level_file(path.c_str(), &hash, &why)) << why;
    fs::resize_file(path, MaxLevelBytes + 1);
    hash = 7;
    EXPECT_FALSE(hash_level_file(path.c_str(), &hash, &why));
    EXPECT_EQ(why, "it is larger than a level can be");
    EXPECT_EQ(hash, 7u);
    // A playback on it says so, not that the level is another.
    Demo d = small_demo();
    d.level = path;
    EXPECT_EQ(refusal(put("tail.dem", encode_demo(d))),
              "Cant play the demo on the level " + path + ": it is larger than a level can be!");
}

TEST_F(DemoFile, ARecordingGoesOnlyWhereNothingIsLostAndLinksStay)
{
    const fs::path level = dir / "lv.lev", demo = dir / "old.dem";
    fs::copy_file("level1.lev", level);
    put("old.dem", encode_demo(small_demo()));
    put("empty.dem", {});
    put("text.txt", {'V', 'K', 'D', 'E', 'M'});
    put("ro.dem", encode_demo(small_demo()));
    fs::permissions(dir / "ro.dem", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_hard_link(level, dir / "hard.lev");
    for (const char *target : {"old.dem", "lv.lev", "folder", "fifo", "nothing"})
        fs::create_symlink(target, dir / ("to_" + std::string(target)));
    struct Case {
        const char *name;
        std::string why;
    };
    const Case cases[] = {
        {"new.dem", ""},
        {"empty.dem", ""},
        {"old.dem", ""},
        {"to_old.dem", ""},
        {"level1.lev", "it is not a demo"},
        {"text.txt", "it is not a demo"},
        {"lv.lev", "it is the level being played"},
        {"hard.lev", "it is the level being played"},
        {"to_lv.lev", "it is the level being played"},
        {"folder", "it is a folder"},
        {"to_folder", "it is a folder"},
        {"fifo", "it is not a regular file"},
        {"to_fifo", "it is not a regular file"},
        {"to_nothing", "it is a link to nothing"},
        {"ro.dem", "it is read-only"},
        {"new/run.dem", ""}, // said when the write fails, as before
    };
    fs::copy_file("level1.lev", dir / "level1.lev");
    for (const Case &c : cases) {
        const std::string path = (dir / c.name).string();
        EXPECT_EQ(demo_target_trouble(path.c_str(), level.c_str()), c.why) << c.name;
    }
    // A link to a demo stays a link: the recording replaces what it leads to.
    EXPECT_EQ(demo_write_target((dir / "to_old.dem").c_str()), fs::canonical(demo).string());
    EXPECT_EQ(demo_write_target(demo.c_str()), demo.string());
    // The program's refusal names the file and why, and ends with code 1.
    int code;
    const std::string out =
        capture_stdout([&] { open_demo_recording(level.c_str(), "lv.lev", level.c_str()); }, &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("Cant record into " + level.string() + ": it is the level being played!"),
              std::string::npos)
        << out;
}

} // namespace
