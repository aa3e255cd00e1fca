// Every level file of the fuzz corpus (fuzz/corpus: the seeds and the inputs
// of past findings) through the play reader and the editor's reader, with
// the game's own images: each one gives a working level or the fatal exit
// with exit code 1 and the expected message, never anything else.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "editor/open.h"
#include "exit_catcher.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"

namespace {

namespace fs = std::filesystem;

const fs::path CorpusDir = fs::path(__FILE__).parent_path() / "../../fuzz/corpus";

// What a reader makes of a file: "" for a level, else the fatal message.
struct Outcome {
    std::string play, editor;
};

const std::string Short = "The level file ends too early!";
const std::string Wrong = "Wrong filetype!";
const std::string WrongE = "Wrong filetype!\n";
const std::string Counts = "The level file is shorter than its object counts say!";
const std::string NoSize = "The level has no width or height!";
const std::string Bitmaps = "Error creating bitmaps!";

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
    {"size_65535_square.lev", {Bitmaps, Bitmaps}},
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
    if (code == -1) return "";
    EXPECT_EQ(code, 1);
    const std::string head = "Error!\n  - ", tail = "\nSorry abaout that...";
    size_t at = out.rfind(head);
    if (at == std::string::npos || out.size() < tail.size() ||
        out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
        return "(no fatal message in: " + out + ")";
    return out.substr(at + head.size(), out.size() - tail.size() - at - head.size());
}

class CorpusLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        reset_globals();
        Design = 1;
        load_textures();
        keep_assets();
    }
    static void TearDownTestSuite()
    {
        restore_assets();
        remove_textures();
        unload_datafile(Dat);
        reset_globals();
    }
    void TearDown() override
    {
        unload_level();
        restore_assets();
    }

    // Runs one reader on a file from fresh globals; returns its outcome.
    template <typename Reader> std::string outcome(const fs::path &file, int design, Reader read)
    {
        unload_level();
        restore_assets();
        Design = design;
        int code;
        std::string path = file.string();
        std::string out = capture_stdout([&] { read(path.c_str()); }, &code);
        return fatal_message(out, code);
    }

    static void keep_assets()
    {
        std::copy(std::begin(Texture), std::end(Texture), SavedTexture);
        std::copy(std::begin(Enemy), std::end(Enemy), SavedEnemy);
        std::copy(std::begin(Item), std::end(Item), SavedItem);
        SavedPlayer = {Player.Bitmap1, Player.Bitmap2, Player.Bitmap3,
                       Player.Bitmap4, Player.Bitmap5, Player.Bitmap6};
        SavedBackground = LevelData.Background;
        SavedDat = Dat;
        SavedPfont = Pfont;
    }
    static void restore_assets()
    {
        reset_globals();
        std::copy(SavedTexture, SavedTexture + 13, Texture);
        std::copy(SavedEnemy, SavedEnemy + 7, Enemy);
        std::copy(SavedItem, SavedItem + 3, Item);
        BITMAP **frames[6] = {&Player.Bitmap1, &Player.Bitmap2, &Player.Bitmap3,
                              &Player.Bitmap4, &Player.Bitmap5, &Player.Bitmap6};
        for (int k = 0; k < 6; k++) *frames[k] = SavedPlayer[k];
        LevelData.Background = SavedBackground;
        Dat = SavedDat;
        Pfont = SavedPfont;
    }

    static inline TTexture SavedTexture[13];
    static inline TEnemyInfo SavedEnemy[7];
    static inline TItemInfo SavedItem[3];
    static inline std::array<BITMAP *, 6> SavedPlayer;
    static inline BITMAP *SavedBackground;
    static inline DATAFILE *SavedDat;
    static inline FONT *SavedPfont;
};

TEST_F(CorpusLevels, EveryFileHasItsExpectedOutcomeInBothReaders)
{
    int files = 0;
    for (const auto &entry : fs::directory_iterator(CorpusDir)) {
        const std::string name = entry.path().filename().string();
        auto want = Expected.find(name);
        if (want == Expected.end()) {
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
    EXPECT_EQ(files, (int)Expected.size()) << "a listed file is missing from the corpus";
}

} // namespace
