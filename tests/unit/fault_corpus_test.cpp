// Every file of the fuzz corpora, the seeds and the inputs of past findings:
// each level (fuzz/corpus) through the play reader and the editor's reader,
// with the game's own images and a level memory budget of 1 GB; each sound
// (fuzz/corpus-wav) through the sound layer's loader; each image
// (fuzz/corpus-pcx) through load_textures in the place of a block image;
// each demo (fuzz/corpus-demo) through the demo reader and, when taken,
// played back on the first level. Each one gives a working level, sound,
// image or demo, or the fatal exit with exit code 1 and the expected
// message, never anything else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "editor/open.h"
#include "editor/picture.h"
#include "exit_catcher.h"
#include "game/demo.h"
#include "game/demofile.h"
#include "level/globals.h"
#include "level/levelmemory.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/play.h"
#include "shell/exits.h"
#include "shell/midas.h"

namespace {

namespace fs = std::filesystem;

const fs::path FuzzDir = fs::path(__FILE__).parent_path() / "../../fuzz";
const fs::path CorpusDir = FuzzDir / "corpus";

// What a reader makes of a file: "" for a level, else the fatal message.
struct Outcome {
    // The two readers need separate expectations: a file that is not a level gives a message with
    // a line break at its end in the editor, and the memory figure for one size differs between
    // them.
    std::string play, editor;
};

// These strings stand above the table because objects at namespace scope in one file are
// initialised from top to bottom, and the table copies them while it is being built.
const std::string Short = "The level file ends too early!";
const std::string Wrong = "Wrong filetype!";
// The extra line break survives the parsing in fatal_message, which strips one line break as part
// of the closing line and leaves this one in the message.
const std::string WrongE = "Wrong filetype!\n";
const std::string Counts = "The level file is shorter than its object counts say!";
const std::string NoSize = "The level has no width or height!";
// The memory a level needs, over the budget of 1024 MB.
std::string too_big(const char *size, int megabytes)
{
    return std::string("The level of ") + size + " pixels needs " + std::to_string(megabytes) +
           " MB of memory, more than the 1024 MB it may use!";
}

// The key is the bare file name. A file added to the corpus needs an entry here and a removed one
// must leave the table, as the test fails on a mismatch in either direction.
const std::map<std::string, Outcome> Expected = {
    {"counts_all_max.lev", {Counts, Counts}},
    {"counts_sum_too_big.lev", {Counts, Counts}},
    {"counts_too_big.lev", {Counts, Counts}},
    {"empty_41.lev", {"", ""}},
    {"empty_file.lev", {Wrong, WrongE}},
    {"empty_other_name.lev", {"", ""}},
    {"kinds_out_of_range.lev", {"", ""}},
    {"magic_newline.lev", {Wrong, WrongE}},
    {"magic_then_newline.lev", {Counts, Counts}},
    {"name_full_no_zero.lev", {"", ""}},
    {"name_newline.lev", {Counts, Counts}},
    {"positions_65535.lev", {"", ""}},
    {"size_0_high.lev", {NoSize, NoSize}},
    {"size_0_wide.lev", {NoSize, NoSize}},
    {"size_0x0.lev", {NoSize, NoSize}},
    {"size_1x1.lev", {"", ""}},
    {"size_65535_by_1.lev", {"", ""}},
    {"size_65535_high.lev", {"", ""}},
    {"size_65535_by_32767.lev", {too_big("65535 x 32767", 2305), too_big("65535 x 32767", 2049)}},
    {"size_65535_square.lev", {too_big("65535 x 65535", 4609), too_big("65535 x 65535", 4097)}},
    {"size_65535_wide.lev", {"", ""}},
    {"trailing_garbage.lev", {"", ""}},
    {"truncated_before_counts.lev", {Short, Short}},
    {"truncated_header.lev", {Short, Short}},
    {"truncated_last_record.lev", {Counts, Counts}},
    {"truncated_magic.lev", {Wrong, WrongE}},
    {"truncated_name.lev", {Short, Short}},
    {"truncated_record.lev", {Counts, Counts}},
    {"valid_crowded.lev", {"", ""}},
    {"valid_shipped.lev", {"", ""}},
    {"valid_shipped2.lev", {"", ""}},
    {"valid_shipped3.lev", {"", ""}},
    {"valid_small.lev", {"", ""}},
    {"valid_small_keys.lev", {"", ""}},
    {"valid_tall.lev", {"", ""}},
    {"valid_three_hits.lev", {"", ""}},
    {"wrong_magic.lev", {Wrong, WrongE}},
    {"wrong_magic_lower.lev", {Wrong, WrongE}},
};

// The fatal message in a reader's output, or "" when it did not end.
std::string fatal_message(const std::string &out, int code)
{
    // capture_stdout reports -1 when the reader returned normally. Whatever it printed on the way
    // is then ignored, so ordinary output does not count as a refusal.
    if (code == -1) return "";
    // A non-fatal check, as a function that returns a value cannot use ASSERT_EQ. The message is
    // still extracted after a wrong code, so a failure shows both.
    EXPECT_EQ(code, 1);
    // Both pieces must match the program's output byte for byte, spelling included.
    const std::string head = "Error!\n  - ", tail = "\nSorry abaout that...";
    // The last match is taken, so that anything printed before the fatal message is skipped.
    size_t at = out.rfind(head);
    // The size test comes before the compare because out.size() - tail.size() is unsigned and
    // would wrap on short output. The text returned here begins with a parenthesis, so it equals
    // none of the expected messages and the failure shows the whole output.
    if (at == std::string::npos || out.size() < tail.size() ||
        out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
        return "(no fatal message in: " + out + ")";
    // With "Wrong filetype!" as the message and nothing before it, out has 47 characters, the head
    // 11 and the tail 21. The result starts at 0 + 11 and is 47 - 21 - 0 - 11 = 15 characters
    // long.
    return out.substr(at + head.size(), out.size() - tail.size() - at - head.size());
}

// Loads the game's images once and shares them between the tests. A run begins by resetting the
// globals and putting the saved images back, so one corpus file's outcome does not depend on the
// file read before it.
class CorpusLevels : public ::testing::Test {
protected:
    // keep_assets has to follow load_textures, since it copies what the load left in the globals.
    static void SetUpTestSuite()
    {
        reset_globals();
        Design = 1;
        load_textures();
        keep_assets();
        // 1 << 30 bytes is 1024 MB, the figure that the expected too-big messages quote. Another
        // budget would change those texts and could change which sizes are refused.
        set_level_memory_budget(1ull << 30);
    }
    static void TearDownTestSuite()
    {
        set_level_memory_budget(0);
        // The globals must hold the loaded images again before remove_textures and unload_datafile
        // work on them. The reset at the end then clears the globals after the images are gone.
        restore_assets();
        remove_textures();
        unload_datafile(Dat);
        reset_globals();
    }
    void TearDown() override
    {
        // The picture and the level are released while the globals still describe them;
        // restore_assets resets those globals, so it comes last.
        release_picture();
        unload_level();
        restore_assets();
    }

    // Runs one reader on a file from fresh globals; returns its outcome.
    template <typename Reader> std::string outcome(const fs::path &file, int design, Reader read)
    {
        // Cleaning up first, not after the read, also deals with a reader that was left halfway by
        // the exit exception, and leaves the level just read in place for the caller.
        release_picture();
        unload_level();
        restore_assets();
        // Set after restore_assets, which resets the globals. 0 is used for the play reader and 1
        // for the editor's.
        Design = design;
        int code;
        // A named string keeps the characters behind c_str() alive for the whole read.
        std::string path = file.string();
        std::string out = capture_stdout([&] { read(path.c_str()); }, &code);
        return fatal_message(out, code);
    }

    static void keep_assets()
    {
        std::copy(std::begin(Texture), std::end(Texture), SavedTexture);
        std::copy(std::begin(Enemy), std::end(Enemy), SavedEnemy);
        std::copy(std::begin(Item), std::end(Item), SavedItem);
        // The order of the six frames must be the same as in restore_assets, which puts them back
        // by position.
        SavedPlayer = {Player.Bitmap1, Player.Bitmap2, Player.Bitmap3,
                       Player.Bitmap4, Player.Bitmap5, Player.Bitmap6};
        SavedBackground = LevelData.Background;
        SavedDat = Dat;
        SavedPfont = Pfont;
    }
    // Resets the globals, then writes the saved images over the result. The copies and pointers
    // are the same ones every time, so nothing is loaded again and nothing may free these images
    // before the suite's end.
    static void restore_assets()
    {
        reset_globals();
        // The lengths 13, 7 and 3 are those of the saved arrays below. keep_assets copies whole
        // global tables into them, so a table that grows needs its saved array and its length here
        // changed together.
        std::copy(SavedTexture, SavedTexture + 13, Texture);
        std::copy(SavedEnemy, SavedEnemy + 7, Enemy);
        std::copy(SavedItem, SavedItem + 3, Item);
        BITMAP **frames[6] = {&Player.Bitmap1, &Player.Bitmap2, &Player.Bitmap3,
                              &Player.Bitmap4, &Player.Bitmap5, &Player.Bitmap6};
        // The array holds the addresses of the global pointers, so this assigns to Player's own
        // fields.
        for (int k = 0; k < 6; k++) *frames[k] = SavedPlayer[k];
        LevelData.Background = SavedBackground;
        Dat = SavedDat;
        Pfont = SavedPfont;
    }

    // Static, because GoogleTest builds a new fixture object for each test while the images last
    // for the suite.
    static inline TTexture SavedTexture[13];
    static inline TEnemyInfo SavedEnemy[7];
    static inline TItemInfo SavedItem[3];
    static inline std::array<BITMAP *, 6> SavedPlayer;
    static inline BITMAP *SavedBackground;
    static inline DATAFILE *SavedDat;
    static inline FONT *SavedPfont;
};

// Reads each file twice, through play and then through the editor, and compares the whole message,
// where an empty one means that a level was loaded.
TEST_F(CorpusLevels, EveryFileHasItsExpectedOutcomeInBothReaders)
{
    int files = 0;
    for (const auto &entry : fs::directory_iterator(CorpusDir)) {
        const std::string name = entry.path().filename().string();
        auto want = Expected.find(name);
        if (want == Expected.end()) {
            // Records the failure and goes on, so one run names all the files that lack an entry.
            // They are not counted below.
            ADD_FAILURE() << name << " is in the corpus but has no expected outcome here";
            continue;
        }
        files++;
        EXPECT_EQ(outcome(entry.path(), 0, [](const char *p) { load_level(p); }), want->second.play)
            << name << " in play";
        EXPECT_EQ(outcome(entry.path(), 1, [](const char *p) { open_level(p); }),
                  want->second.editor)
            << name << " in the editor";
    }
    // Names in a folder are unique and only listed ones are counted, so the two numbers agree
    // exactly when no listed file is missing.
    EXPECT_EQ(files, (int)Expected.size()) << "a listed file is missing from the corpus";
}

// Every file of a corpus folder with its expected outcome, checked by
// `check(path, want)`; a file without one, or one listed but missing, fails.
template <typename Check>
void each_corpus_file(const fs::path &dir, const std::map<std::string, std::string> &expected,
                      Check check)
{
    int files = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        auto want = expected.find(name);
        if (want == expected.end()) {
            ADD_FAILURE() << name << " is in the corpus but has no expected outcome here";
            continue;
        }
        files++;
        // Adds the file's name to failures inside check, whose own messages need not mention it.
        // An ASSERT in check leaves that call alone, and the walk continues with the next file.
        SCOPED_TRACE(name);
        check(entry.path(), want->second);
    }
    EXPECT_EQ(files, (int)expected.size()) << "a listed file is missing from the corpus";
}

// What the demo reader says of each demo ("" when it takes it; "*" stands
// for the file's path), and what its playback on the first level ends
// with ("" when it plays to its end).
struct DemoOutcome {
    // The playback text is looked up only for a demo whose read text is empty; for a refused one
    // it stays "" and is not compared.
    std::string read, playback;
};
const std::string Early = "The demo * ends too early!";
const std::string Damaged = "The demo * is damaged!";
const std::string NotDemo = "The file * is not a demo!";
// A demo made by hand has no checksum of the first level's start.
const std::string OutAt0 = "The playback differs from the recording at frame 0!";
const std::map<std::string, DemoOutcome> ExpectedDemos = {
    {"empty.dem", {NotDemo, ""}},
    {"file_checksum_wrong.dem", {Damaged, ""}},
    {"flipped_run.dem", {Damaged, ""}},
    {"frames_huge.dem", {Early, ""}},
    {"level_name_empty.dem", {Damaged, ""}},
    {"level_name_path.dem", {"", OutAt0}},
    {"level_name_with_zero.dem", {Damaged, ""}},
    {"no_frames_two_ends.dem", {Damaged, ""}},
    {"not_a_demo.dem", {NotDemo, ""}},
    {"run_cut_in_key.dem", {Damaged, ""}},
    {"run_frames_six_groups.dem", {Damaged, ""}},
    {"run_frames_unended.dem", {Damaged, ""}},
    {"run_high_bits.dem", {Damaged, ""}},
    {"run_key_zero.dem", {Damaged, ""}},
    {"run_of_no_frames.dem", {Damaged, ""}},
    {"runs_past_frames.dem", {Damaged, ""}},
    {"runs_short_of_frames.dem", {Damaged, ""}},
    {"trailing_byte.dem", {Damaged, ""}},
    {"truncated_checksums.dem", {Early, ""}},
    {"truncated_header.dem", {Early, ""}},
    {"truncated_magic.dem", {Early, ""}},
    {"truncated_runs.dem", {Early, ""}},
    {"valid_empty.dem", {"", OutAt0}},
    {"valid_keys_every_frame.dem", {"", OutAt0}},
    // Its checksums past the goal are wrong; the playback ends before them.
    {"valid_past_the_goal.dem", {"", ""}},
    {"valid_shipped1.dem", {"", ""}},
    {"valid_walk.dem", {"", OutAt0}},
    {"version_0.dem", {"The demo * is of format version 0; this game plays version 1!", ""}},
    {"version_2.dem", {"The demo * is of format version 2; this game plays version 1!", ""}},
};

TEST_F(CorpusLevels, EveryDemoIsPlayedOrRefusedWithItsReason)
{
    std::map<std::string, std::string> reads;
    // each_corpus_file hands over one string per file, so the read texts get a map of their own,
    // and the playback text is fetched by name later.
    for (const auto &[name, want] : ExpectedDemos) reads[name] = want.read;
    each_corpus_file(
        FuzzDir / "corpus-demo", reads, [&](const fs::path &file, const std::string &want) {
            const std::string path = file.string();
            std::string read = want;
            // The path is known only at run time, so it replaces the star here. For empty.dem,
            // "The file * is not a demo!" becomes the same sentence with the full path. An
            // expected "" has no star and stays empty.
            if (const size_t star = read.find('*'); star != std::string::npos)
                read.replace(star, 1, path);
            // Declared outside the reader's lambda because the playback below needs it. It is
            // assigned only if read_demo_file returns, so a refused demo leaves it as constructed.
            Demo demo;
            EXPECT_EQ(outcome(file, 0, [&](const char *p) { demo = read_demo_file(p); }), read);
            if (!read.empty()) return;
            // Played back on the first level, as fast as it goes and unseen.
            restore_assets();
            FrameWait = 0;
            FramePresent = 0;
            int code;
            // Loading, setup and playback share one capture, so a fatal exit in any of them
            // becomes the outcome that is compared.
            const std::string out = capture_stdout(
                [&] {
                    // The first level is loaded whatever level the demo names. That is why
                    // level_name_path.dem, which the reader accepts, is still expected to differ
                    // at frame 0.
                    load_level("level1.lev");
                    play_setup();
                    play_demo(demo);
                    // A frame's input is put in place before play_frame, and demo_frame_end
                    // follows it. The loop ends when there is no more input, or through the exit
                    // exception when the playback differs.
                    while (demo_frame_input()) {
                        play_frame();
                        demo_frame_end();
                    }
                },
                &code);
            EXPECT_EQ(fatal_message(out, code),
                      ExpectedDemos.at(file.filename().string()).playback);
            // Reached after a full playback and after a caught exit alike, so the next demo starts
            // without this one's state, screen bitmap or level.
            reset_demo();
            destroy_bitmap(Vir1);
            // Cleared so that no later code finds a pointer to the destroyed bitmap.
            Vir1 = nullptr;
            unload_level();
        });
}

// What the sound layer says of each sound, SDL's reason for one that SDL's
// WAV reader refuses, "" for one that plays: SDL reads a file cut short,
// or whose sizes run past its end, as far as it goes.
const std::map<std::string, std::string> ExpectedSounds = {
    {"bits_0.wav", "Not a sound the game can play: Invalid bits per sample"},
    {"bits_12.wav", "Not a sound the game can play: 12-bit PCM format not supported"},
    {"bits_24.wav", ""},
    {"bits_8.wav", ""},
    {"block_align_0.wav", "Not a sound the game can play: Invalid block alignment"},
    {"channels_0.wav", "Not a sound the game can play: Invalid number of channels"},
    {"channels_2.wav", ""},
    {"channels_3.wav", ""},
    {"channels_65535.wav",
     "Not a sound the game can play: Number of channels exceeds limit of 255"},
    {"chunk_size_huge.wav", "Not a sound the game can play: Missing data chunk in WAVE file"},
    {"data_empty.wav", "The sound file holds no sound"},
    {"data_missing.wav", "Not a sound the game can play: Missing data chunk in WAVE file"},
    {"data_one_byte.wav", "The sound file holds no sound"},
    {"data_size_7fffffff.wav", ""},
    {"data_size_ffffffff.wav", ""},
    {"empty.wav", "The sound file holds no sound"},
    {"fmt_after_data.wav",
     "Not a sound the game can play: fmt chunk after data chunk in WAVE file"},
    {"fmt_missing.wav", "Not a sound the game can play: Missing fmt chunk in WAVE file"},
    {"fmt_short.wav",
     "Not a sound the game can play: Missing wBitsPerSample field in WAVE fmt chunk"},
    {"fmt_twice.wav", ""},
    {"format_extensible.wav", "Not a sound the game can play: Extensible WAVE header too small"},
    {"format_float.wav", ""},
    {"not_riff.wav", "Not a sound the game can play: Could not find RIFF or WAVE identifiers (not "
                     "a Waveform file)"},
    {"not_wave.wav",
     "Not a sound the game can play: RIFF form type is not WAVE (not a Waveform file)"},
    {"odd_chunk_before_data.wav", ""},
    {"rate_0.wav", "Not a sound the game can play: Invalid sample rate"},
    {"rate_huge.wav", "Not a sound the game can play: Source rate is too high"},
    {"riff_size_too_big.wav", ""},
    {"riff_size_too_small.wav", "Not a sound the game can play: Missing data chunk in WAVE file"},
    {"streamed_riff_size_only.wav", ""},
    {"truncated_header.wav", "Not a sound the game can play: Could not read RIFF form type"},
    {"truncated_in_data.wav", ""},
    {"truncated_in_fmt.wav", "Not a sound the game can play: Could not seek to WAVE chunk header"},
    {"valid_fmt_18_bytes.wav", ""},
    {"valid_list_before_data.wav", ""},
    {"valid_mono16.wav", ""},
    {"valid_one_sample.wav", ""},
    {"valid_stereo8.wav", ""},
    {"valid_streamed_sizes.wav", ""},
    {"valid_trailing_chunk.wav", ""},
};

TEST(CorpusSounds, EverySoundPlaysOrIsRefusedNamingItsFile)
{
    // The "nosound" driver is chosen before startup, so that the test needs no sound device.
    MIDASforceDriver("nosound", "");
    MIDASstartup();
    // These steps are fatal checks because no result below would mean anything without an open
    // sound layer and channels for MIDAS_CHANNEL_AUTO to pick from.
    ASSERT_TRUE(MIDASinit());
    ASSERT_TRUE(MIDASopenChannels(9));
    ASSERT_TRUE(MIDASallocAutoEffectChannels(4));
    each_corpus_file(
        FuzzDir / "corpus-wav", ExpectedSounds, [](const fs::path &file, const std::string &want) {
            const std::string path = file.string();
            MIDASsample sample = MIDASloadWaveSample(path.c_str(), 0);
            if (want.empty()) {
                // A handle of 0 means failure. The assertion leaves only this lambda, so the
                // remaining sounds are still checked and MIDASclose still runs.
                ASSERT_NE(sample, 0u) << MIDASgetErrorMessage(MIDASgetLastError());
                EXPECT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
                EXPECT_EQ(MIDASfreeSample(sample), 1);
                return;
            }
            EXPECT_EQ(sample, 0u);
            // The message is the path, a colon and the reason, compared whole. For data_empty.wav
            // it is the path followed by ": The sound file holds no sound".
            EXPECT_EQ(MIDASgetErrorMessage(MIDASgetLastError()), path + ": " + want);
        });
    MIDASclose();
    MIDASforceDriver(nullptr, nullptr);
}

// The size each image loads at, or "refused".
const std::map<std::string, std::string> ExpectedImages = {
    {"bits_1.pcx", "refused"},
    {"bits_4.pcx", "refused"},
    {"coding_0.pcx", "refused"},
    {"data_too_short.pcx", "refused"},
    {"empty.pcx", "refused"},
    {"line_0.pcx", "refused"},
    {"line_huge.pcx", "refused"},
    {"line_short.pcx", "refused"},
    {"maker_0.pcx", "refused"},
    {"no_palette.pcx", "refused"},
    {"not_pcx.pcx", "refused"},
    {"palette_marker_wrong.pcx", "refused"},
    {"planes_0.pcx", "refused"},
    {"planes_3.pcx", "refused"},
    {"planes_4.pcx", "refused"},
    {"size_4097_wide.pcx", "refused"},
    {"size_65536_square.pcx", "refused"},
    {"truncated_header.pcx", "refused"},
    {"truncated_in_data.pcx", "refused"},
    {"valid_16x16.pcx", "16 x 16"},
    {"valid_1x1.pcx", "1 x 1"},
    {"valid_line_equals_odd_width.pcx", "15 x 9"},
    {"valid_long_runs.pcx", "300 x 4"},
    {"valid_odd_width.pcx", "15 x 9"},
    {"valid_offset_origin.pcx", "8 x 8"},
    {"xmin_above_xmax.pcx", "refused"},
    {"ymin_above_ymax.pcx", "refused"},
};

TEST(CorpusImages, EveryImageLoadsAtItsSizeOrIsRefusedNamingItsFile)
{
    // A scratch game folder whose "Block5.pcx" is the corpus file.
    const fs::path home = fs::current_path();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("vk_corpus_pcx_" + std::to_string(getpid()));
    // Clears what an interrupted run with the same id may have left; create_symlink would throw on
    // a name that already exists.
    fs::remove_all(dir);
    fs::create_directory(dir);
    // Links make the game's other files available to load_textures without copying them. The
    // entries come from an absolute folder path, so the links resolve from the scratch folder.
    // Block5.pcx is left out, so the replacement below never touches the game's own image.
    for (const auto &f : fs::directory_iterator(home))
        if (f.path().filename() != "Block5.pcx")
            fs::create_symlink(f.path(), dir / f.path().filename());
    fs::current_path(dir);
    each_corpus_file(FuzzDir / "corpus-pcx", ExpectedImages,
                     [&](const fs::path &file, const std::string &want) {
                         // copy_file without options throws if the target exists, so the previous
                         // image goes first. On the first pass there is none, and remove just
                         // returns false.
                         fs::remove(dir / "Block5.pcx");
                         fs::copy_file(file, dir / "Block5.pcx");
                         // Starts from fresh globals, so a bitmap found in Texture[4] afterwards
                         // can only come from this load.
                         reset_globals();
                         Design = 1;
                         int code;
                         std::string out = capture_stdout([] { load_textures(); }, &code);
                         if (want == "refused") {
                             EXPECT_EQ(code, 1);
                             // The entire output is compared, so a refusal must also print nothing
                             // besides this message.
                             EXPECT_EQ(out, "Error!\n  - Cant load the file Block5.pcx!\n"
                                            "Sorry abaout that...");
                             // Block5.pcx fills entry 4, as the file names count from 1 and the
                             // table from 0.
                             EXPECT_EQ(Texture[4].Bitmap, nullptr);
                         } else {
                             EXPECT_EQ(code, -1) << out;
                             EXPECT_EQ(std::to_string(Texture[4].Width) + " x " +
                                           std::to_string(Texture[4].Height),
                                       want);
                         }
                         // Runs after a refusal too, to free the images that were loaded before
                         // the bad one.
                         remove_textures();
                         // The datafile may not be loaded yet when a refusal ends the load.
                         // Clearing the pointer afterwards keeps a later pass from unloading it
                         // twice.
                         if (Dat) unload_datafile(Dat);
                         Dat = nullptr;
                     });
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow, and before the scratch folder is deleted.
    fs::current_path(home);
    fs::remove_all(dir);
    reset_globals();
}

} // namespace
