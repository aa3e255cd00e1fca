// The new files that a write killed part way (kill -9) leaves beside the
// records and the settings: removed at the next write of that file, and
// only they, never a user's file of a like name, a link or a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/records.h"
#include "shell/bindings.h"
#include "shell/settings.h"
#include "stderr_capture.h"

namespace {

namespace fs = std::filesystem;

// Both XDG variables point at the one scratch folder, so the records and the settings land side by
// side in Dir/vkgame and one loop body can check either writer.
class StaleTemps : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("stale_temps_" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "vkgame");
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char *value = getenv(name);
            // The order of the names matters: TearDown reads Saved[0] as the data home and
            // Saved[1] as the config home. An unset variable is kept as an empty string.
            Saved.push_back(value ? value : "");
            setenv(name, Dir.c_str(), 1);
        }
        reset_records();
        load_settings();
    }
    void TearDown() override
    {
        setenv("XDG_DATA_HOME", Saved[0].c_str(), 1);
        if (Saved[1].empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", Saved[1].c_str(), 1);
        reset_records();
        // The settings pass leaves another volume in this global, which would otherwise carry over
        // into later tests of the process.
        MusicVolumeSetting = 100;
        default_bindings();
        fs::remove_all(Dir);
    }
    fs::path Dir;
    std::vector<std::string> Saved;
};

TEST_F(StaleTemps, KilledWritesNewFilesGoAtTheNextWriteAndNothingElse)
{
    const struct {
        const char *file;
        void (*write)();
    } writers[] = {
        {"records.txt",
         [] {
             TLevelRecord before{};
             record_completion(1, "A", 10, 10, 0, &before);
         }},
        {"vkgame.cfg",
         [] {
             // The new volume always differs from the one in force: 100 becomes 40, and 40 becomes
             // 50.
             MusicVolumeSetting = MusicVolumeSetting == 40 ? 50 : 40;
             EXPECT_EQ(save_settings(), 1);
         }},
    };
    for (const auto &w : writers) {
        SCOPED_TRACE(w.file);
        const std::string f = w.file;
        const fs::path folder = Dir / "vkgame";
        for (const std::string name : {".saving.x1Y2z3W4", ".saving.AAAAAAAA"})
            std::ofstream(folder / (f + name)) << "half written";
        // Names of a like shape that no write makes, and what is not a file.
        const std::set<std::string> kept = {f + ".saving.notes",    f + ".saving.x1Y2z3W45",
                                            f + ".saving.x1Y2z3-4", f + ".backup",
                                            f + ".saving.folder12", f + ".saving.linklink"};
        // Three of the names miss the eight letters or digits of the half-written files: "notes"
        // has five, "x1Y2z3W45" nine, and "x1Y2z3-4" a hyphen. "folder12" and "linklink" do fit,
        // so only being a folder and a link can spare them; the plain files made here under those
        // two names are replaced below.
        for (const std::string &name : kept) std::ofstream(folder / name) << "a user's file";
        fs::remove(folder / (f + ".saving.folder12"));
        fs::create_directory(folder / (f + ".saving.folder12"));
        fs::remove(folder / (f + ".saving.linklink"));
        fs::create_symlink(folder / (f + ".backup"), folder / (f + ".saving.linklink"));
        std::ofstream(Dir / (f + ".saving.Other12")) << "another folder's";
        EXPECT_EQ(stderr_of(w.write), "");
        std::set<std::string> left;
        for (const auto &e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename();
            // The folder is shared, so the settings pass must leave out what the records pass left
            // there.
            if (name.compare(0, f.size(), f) == 0) left.insert(name);
        }
        std::set<std::string> want = kept;
        want.insert(f);
        EXPECT_EQ(left, want);
        // The link points at this file, so its text also shows that nothing was written through
        // the link.
        std::ifstream in(folder / (f + ".backup"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a user's file");
        EXPECT_TRUE(fs::exists(Dir / (f + ".saving.Other12")));
    }
}

} // namespace
