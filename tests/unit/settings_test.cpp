// The settings file: where it is looked for, the values it may hold, the
// defaults for a missing file or a bad value, the bad value named once on
// stderr, and the library's own config state left alone.
#include <allegro.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings_scratch.h"
#include "shell/settings.h"
#include "stderr_capture.h"

namespace {

namespace fs = std::filesystem;

// Writes settings files into the fixture's scratch folder, loads them and compares the setting
// variables and the text on stderr with what each file should give. Before a load the cases often
// put a value such as 7 into a setting, so that a default found afterwards must have been set by
// the load and not left from before. Each message is one line, so counting line feeds counts the
// problems reported. The fixture's TearDown restores the environment and the defaults, which lets
// a case change both freely.
TEST_F(SettingsFile, ThePathFollowsXdgConfigHomeElseHome)
{
    EXPECT_EQ(settings_path(), (Dir / "vkgame" / "vkgame.cfg").string());
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(settings_path(), "/home/someone/.config/vkgame/vkgame.cfg");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(settings_path(), "/home/someone/.config/vkgame/vkgame.cfg") << "empty is unset";
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(settings_path(), "/home/someone/.config/vkgame/vkgame.cfg") << "only absolute";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(settings_path(), "");
    // A value other than the default shows that loading without a path still resets the setting,
    // and does so silently.
    ScaleSetting = 3;
    EXPECT_EQ(load_capturing_stderr(), "");
    EXPECT_EQ(ScaleSetting, 0) << "no file: the defaults";
}

TEST_F(SettingsFile, ValuesAndDefaults)
{
    // A bad value costs its own setting alone: "scale = 9" gives 0, which stands for auto, while
    // fullscreen = 1 beside it still counts. Names ignore case, the last of two equal names wins,
    // section lines are skipped without a message, and "#" starts a comment even straight after a
    // value. A leading byte order mark is skipped, but bytes that are not valid UTF-8 make the
    // line a problem.
    struct {
        const char *text;
        int scale, fullscreen;
        int bad; // the lines stderr shows, one for each bad value
        const char *named;
    } cases[] = {
        {nullptr, 0, 0, 0, ""},
        {"", 0, 0, 0, ""},
        {"scale = 4\nfullscreen = 1\n", 4, 1, 0, ""},
        {"scale=auto\nfullscreen=0\n", 0, 0, 0, ""},
        {"scale = AUTO\n", 0, 0, 0, ""},
        {"# a comment\nscale = 1\n", 1, 0, 0, ""},
        {"scale = 8\n", 8, 0, 0, ""},
        {"scale = 9\nfullscreen = 1\n", 0, 1, 1, "\"9\" for scale"},
        {"scale = 0\n", 0, 0, 1, "\"0\" for scale"},
        {"scale = 4x\n", 0, 0, 1, "\"4x\" for scale"},
        {"scale = -2\n", 0, 0, 1, "\"-2\" for scale"},
        {"fullscreen = 2\n", 0, 0, 1, "\"2\" for fullscreen"},
        {"scale = big\nfullscreen = yes\n", 0, 0, 2, "\"yes\" for fullscreen"},
        {"\x01\x02\xff garbage\n=\n[section]\nscale = 2\n", 2, 0, 2, "line 1 is not text"},
        {"scale = 4    # window pixels\nfullscreen = 1# starts so\n", 4, 1, 0, ""},
        {"\xEF\xBB\xBFscale = 3\n", 3, 0, 0, ""},
        {"[vkgame]\nscale = 5\n[other]\nfullscreen = 1\n", 5, 1, 0, ""},
        {"scale = 6\r\n\tfullscreen\t=\t1\r\n", 6, 1, 0, ""},
        {"Scale = 2\nfullscreen = 1\nfullscreen = 0\n", 2, 0, 0, ""},
        {"scale = 2", 2, 0, 0, ""},
        {"scale = 2\nscale\n", 2, 0, 1, "line 2: \"scale\" is not \"name = value\""},
        {"speed = fast\n", 0, 0, 1, "line 1: no setting is called \"speed\""},
        {"\xFD\x80\x80\x80\x80\x80", 0, 0, 1, "line 1 is not text"},
        {"scale = \xC3\x28\n", 0, 0, 1, "line 1 is not text"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        // Removed first, so that the case without a text really runs without a file.
        fs::remove(Dir / "vkgame" / "vkgame.cfg");
        if (c.text) write_file(c.text);
        // No case expects 7, so a setting that the load left untouched shows up.
        ScaleSetting = 7;
        FullscreenSetting = 7;
        const std::string said = load_capturing_stderr();
        EXPECT_EQ(ScaleSetting, c.scale);
        EXPECT_EQ(FullscreenSetting, c.fullscreen);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.bad) << said;
        // Cases without a message have an empty text here, which is found in any string; the count
        // above is what checks them.
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        if (c.bad) { EXPECT_NE(said.find(settings_path()), std::string::npos) << said; }
    }
}

TEST_F(SettingsFile, TheTimerIsOffUnlessTheFileSaysOne)
{
    // The timer takes 0 or 1; a word such as "on" is reported and leaves it off.
    const struct {
        const char *text;
        int timer, bad;
    } cases[] = {
        {nullptr, 0, 0}, {"timer = 1\n", 1, 0}, {"timer = 0\n", 0, 0}, {"timer = on\n", 0, 1}};
    for (auto c : cases) {
        fs::remove(Dir / "vkgame" / "vkgame.cfg");
        if (c.text) write_file(c.text);
        TimerSetting = 7;
        const std::string said = load_capturing_stderr();
        EXPECT_EQ(TimerSetting, c.timer) << (c.text ? c.text : "(no file)");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.bad) << said;
    }
    TimerSetting = 0;
}

TEST_F(SettingsFile, EachBadValueIsNamedOnce)
{
    write_file("scale = 12\nfullscreen = maybe\n");
    const std::string said = load_capturing_stderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    // The message gives the refused value, the range allowed and the value used instead, so a
    // change to the range has to change this text too.
    EXPECT_NE(said.find("\"12\" for scale (auto or 1-8); using auto"), std::string::npos) << said;
    EXPECT_NE(said.find("\"maybe\" for fullscreen (0 or 1); using 0"), std::string::npos) << said;
}

TEST_F(SettingsFile, TheLibrarysOwnConfigStaysAsItWas)
{
    const std::string own = (Dir / "own.cfg").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library reads it.
    std::ofstream(own) << "scale = 3\n[game]\nspeed = fast\n";
    // Sets the library's current config aside until the pop below, so the test's own file does not
    // stay in force for later tests.
    push_config_state();
    set_config_file(own.c_str());
    // The two files disagree on scale, 5 here and 3 in the library's, so a mix-up in either
    // direction fails one of the checks.
    write_file("scale = 5\n");
    load_settings();
    EXPECT_EQ(ScaleSetting, 5);
    EXPECT_STREQ(get_config_string(nullptr, "scale", ""), "3");
    EXPECT_STREQ(get_config_string("game", "speed", ""), "fast");
    pop_config_state();
}

TEST_F(SettingsFile, AFileThatCannotBeTakenIsNamedAndIgnoredWhole)
{
    const fs::path file = Dir / "vkgame" / "vkgame.cfg";
    // Opening a FIFO for reading normally blocks until a writer comes, so a loader that opened it
    // plainly would hang here. The oversized file begins with a valid "scale = 2", which must not
    // be taken either.
    struct Case {
        const char *what;
        void (*make)(const fs::path &file);
        const char *named;
    } cases[] = {
        {"a FIFO", [](const fs::path &f) { mkfifo(f.c_str(), 0600); }, "is not a regular file"},
        {"a folder", [](const fs::path &f) { fs::create_directory(f); }, "is not a regular file"},
        {"a loop of links", [](const fs::path &f) { fs::create_symlink(f, f); },
         "cannot be read (Too many levels of symbolic links)"},
        {"over 64 KB",
         [](const fs::path &f) { std::ofstream(f) << "scale = 2" << std::string(250000, ' '); },
         "is larger than 64 KB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The path may hold a file, a folder or a link from the case before, and remove_all clears
        // each of them without following the link.
        fs::remove_all(file);
        c.make(file);
        ScaleSetting = 7;
        const std::string said = load_capturing_stderr();
        EXPECT_EQ(said, file.string() + ": " + c.named + "; using the defaults\n");
        EXPECT_EQ(ScaleSetting, 0);
    }
    fs::remove_all(file);
    // These 60009 bytes stay under the limit, so it is the size and not the long run of blanks
    // that got the earlier file refused.
    write_file("scale = 2" + std::string(60000, ' '));
    EXPECT_EQ(load_capturing_stderr(), "");
    EXPECT_EQ(ScaleSetting, 2) << "blanks after a value, within the size, are blanks";
    // A file of junk lines: ten are named, the rest counted.
    std::string junk;
    // The 5000 lines of two bytes make 10000 bytes, well within the size limit, so the file is
    // read line by line.
    for (int i = 0; i < 5000; i++) junk += "\xFF\n";
    write_file(junk + "scale = 3\n");
    const std::string said = load_capturing_stderr();
    // Ten lines are named and one more sums up the other 5000 - 10 = 4990.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 11) << said;
    EXPECT_NE(said.find("line 10 is not text"), std::string::npos) << said;
    EXPECT_NE(said.find(": 4990 more problems; ignored\n"), std::string::npos) << said;
    // Reading goes on after the messages stop, so the good line at the very end still counts.
    EXPECT_EQ(ScaleSetting, 3);
}

} // namespace
