// The player's keys, pad inputs and volumes: read from the settings file
// (good and bad lines), changed on the Controls page and written back into
// the file with every line the game does not know kept, never written when
// nothing changed, a write that cannot be made named once; the bindings
// the page refuses; and the bound keys acting in play.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "game/controls_page.h"
#include "game/pause.h"
#include "level/globals.h"
#include "play/controls.h"
#include "resets.h"
#include "settings_scratch.h"
#include "shell/bindings.h"
#include "shell/input.h"
#include "shell/keycodes.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Every binding as the file would write it, "key_left=Left, S;...".
std::string bindings_text()
{
    // Each action adds its key list, a slash and its pad list, so two of these strings differ as
    // soon as one binding does. The volumes are not in it and need checks of their own.
    std::string text;
    for (int a = 0; a < ActionCount; a++)
        text += std::string(action_name(a)) + "=" + format_binding(KeyBinding[a], 0) + "/" +
                format_binding(PadBinding[a], 1) + ";";
    return text;
}

// Each case writes one small file, loads it, checks the list it aimed at, then puts that list back
// to its default so that one comparison covers all the others.
TEST_F(SettingsFile, BindingsAndVolumesFromTheFile)
{
    // Taken before the first load, so it holds the defaults only while the bindings still stand at
    // them when the test begins.
    const std::string defaults = bindings_text();
    struct {
        const char *text;
        int action, pad;    // the list looked at (-1: none)
        const char *bound;  // that list as read; the others keep their defaults
        int music, effects; // the volumes as read
        const char *named;  // the problem stderr names, null for none
    } cases[] = {
        {"key_jump = W, Up\n", ActJump, 0, "W, Up", 100, 100, nullptr},
        {"key_jump = up, e\n", ActJump, 0, "Up, E", 100, 100, nullptr},
        {"key_left = Keypad 4\n", ActLeft, 0, "Left", 100, 100, nullptr},
        {"key_right = Comma, Space, Left Ctrl, =\n", ActRight, 0, "Comma, Space, Left Ctrl, =", 100,
         100, nullptr},
        {"key_jump = A, a\n", ActJump, 0, "A", 100, 100, nullptr},
        {"key_jump =\n", ActJump, 0, "", 100, 100, nullptr},
        {"key_pause = Q  # not p\n", ActPause, 0, "Q", 100, 100, nullptr},
        {"pad_jump = south, east\n", ActJump, 1, "a, b", 100, 100, nullptr},
        {"pad_left = -leftx\n", ActLeft, 1, "-leftx", 100, 100, nullptr},
        {"pad_pause = back, lefttrigger\n", ActPause, 1, "back, lefttrigger", 100, 100, nullptr},
        {"music_volume = 50\neffects_volume = 0\n", -1, 0, nullptr, 50, 0, nullptr},
        {"key_jump = Escape\n", -1, 0, nullptr, 100, 100, "\"Escape\" for key_jump"},
        {"key_jump = F11\n", -1, 0, nullptr, 100, 100, "\"F11\" for key_jump"},
        {"key_pause = Pause\n", -1, 0, nullptr, 100, 100, "\"Pause\" for key_pause"},
        {"key_jump = Upp\n", -1, 0, nullptr, 100, 100, "; using Up, E"},
        {"key_jump = W,\n", -1, 0, nullptr, 100, 100, "\"W,\" for key_jump"},
        {"key_jump = A, B, C, D, F\n", -1, 0, nullptr, 100, 100, "\"A, B, C, D, F\""},
        {"pad_jump = z\n", -1, 0, nullptr, 100, 100, "\"z\" for pad_jump"},
        {"pad_pause =\n", -1, 0, nullptr, 100, 100, "\"\" for pad_pause (at least one"},
        {"music_volume = 101\n", -1, 0, nullptr, 100, 100, "\"101\" for music_volume (0-100)"},
        {"effects_volume = -5\n", -1, 0, nullptr, 100, 100, "\"-5\" for effects_volume"},
        {"effects_volume = +5\n", -1, 0, nullptr, 100, 100, "\"+5\" for effects_volume"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        write_file(c.text);
        // Loading hands back what went to stderr, which is judged at the end of the loop body.
        const std::string said = load_capturing_stderr();
        if (c.action >= 0) {
            int *list = c.pad ? PadBinding[c.action] : KeyBinding[c.action];
            // The list is compared as it would be written, not as it was typed: "up, e" comes back
            // as "Up, E", "A, a" shrinks to "A", and "south, east" becomes "a, b".
            EXPECT_EQ(format_binding(list, c.pad), c.bound);
            // With "key_jump = W, Up" the jump's list differs from the defaults on purpose.
            // Copying the default over it means any difference left in the full text comes from a
            // list the line should not have touched.
            int fallback[MaxBound];
            default_binding(c.action, c.pad, fallback);
            std::copy(fallback, fallback + MaxBound, list);
        }
        EXPECT_EQ(bindings_text(), defaults) << "only the list set changes";
        // The volume case sets 50 and 0 and the case after it expects 100 and 100, so a load has
        // to start from the defaults and not from what the last file left.
        EXPECT_EQ(MusicVolumeSetting, c.music);
        EXPECT_EQ(EffectsVolumeSetting, c.effects);
        if (c.named) {
            // One newline means one message: a bad line must not be reported twice, nor bring a
            // second complaint with it.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(c.named), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

TEST_F(SettingsFile, ABindingMadeOnThePageIsWrittenBackKeepingEveryOtherLine)
{
    // The text mixes what a careless rewrite would lose: a byte order mark, CRLF line ends, a
    // comment touching its value, a section line, an unusable speed and key_jump set twice, the
    // second time to a key that is refused.
    const std::string before = "\xEF\xBB\xBF# my settings\r\n"
                               "scale = 2   # two\r\n"
                               "[keys]\r\n"
                               "key_jump=Up, E# as it came\r\n"
                               "speed = fast\r\n"
                               "key_jump = Escape\r\n"
                               "not a setting\r\n";
    write_file(before);
    load_capturing_stderr();
    struct stat st;
    stat(file().c_str(), &st);
    // The inode number stands for the file itself: a save that put a new file in place of the old
    // one would show up as another number, even with the same text.
    const ino_t first = st.st_ino;

    EXPECT_EQ(save_settings(), 1);
    stat(file().c_str(), &st);
    EXPECT_EQ(st.st_ino, first) << "nothing changed: nothing written";

    open_controls_page();
    // No save_settings call stands between this and the check of the file, so binding on the page
    // has to do the writing itself.
    ASSERT_EQ(bind_input(ActJump, 0, ScanY), 1);
    // The new key goes in front and the old second one drops off: "Up, E" becomes "Y, Up". Both
    // key_jump lines get the new list, so whichever counts on the next load, the result is the
    // same.
    EXPECT_EQ(file_text(), "\xEF\xBB\xBF# my settings\r\n"
                           "scale = 2   # two\r\n"
                           "[keys]\r\n"
                           "key_jump=Y, Up# as it came\r\n"
                           "speed = fast\r\n"
                           "key_jump = Y, Up\r\n"
                           "not a setting\r\n");
    // A binding that moves a key from one action to another: both change,
    // and the one the file did not set is added at its end.
    ASSERT_EQ(bind_input(ActLeft, 0, ScanY), 1);
    ASSERT_EQ(bind_input(ActPause, 1, PadNorth), 1);
    // Y has left the jump, whose two lines shrink to "Up", and stands in front of Left. The two
    // added lines end in CRLF like the rest of the file.
    EXPECT_EQ(file_text(), "\xEF\xBB\xBF# my settings\r\n"
                           "scale = 2   # two\r\n"
                           "[keys]\r\n"
                           "key_jump=Up# as it came\r\n"
                           "speed = fast\r\n"
                           "key_jump = Up\r\n"
                           "not a setting\r\n"
                           "key_left = Y, Left\r\n"
                           "pad_pause = y, start\r\n");
    stat(file().c_str(), &st);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // Read again, the file gives what the page made; a value set back to
    // what the file holds writes nothing.
    load_capturing_stderr();
    EXPECT_EQ(format_binding(KeyBinding[ActLeft], 0), "Y, Left");
    EXPECT_EQ(format_binding(PadBinding[ActPause], 1), "y, start");
    stat(file().c_str(), &st);
    // Taken afresh, since the bindings above have rewritten the file since the first number was
    // read.
    const ino_t written = st.st_ino;
    MusicVolumeSetting = 40;
    MusicVolumeSetting = 100;
    EXPECT_EQ(save_settings(), 1);
    stat(file().c_str(), &st);
    EXPECT_EQ(st.st_ino, written);
}

TEST_F(SettingsFile, WithoutAFileOrAFolderTheyAreMade)
{
    fs::remove_all(Dir);
    load_capturing_stderr();
    EXPECT_EQ(save_settings(), 1);
    EXPECT_FALSE(fs::exists(Dir)) << "nothing changed: nothing made";
    EffectsVolumeSetting = 30;
    EXPECT_EQ(save_settings(), 1);
    EXPECT_EQ(file_text(), "effects_volume = 30\n");
    EXPECT_EQ(fs::status(Dir / "vkgame").permissions() & fs::perms::all, fs::perms::owner_all);
    // A link to the file: the file it names gets the new text.
    fs::rename(file(), Dir / "real.cfg");
    fs::create_symlink(Dir / "real.cfg", file());
    load_capturing_stderr();
    EffectsVolumeSetting = 60;
    EXPECT_EQ(save_settings(), 1);
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(file_text(), "effects_volume = 60\n");
    // A link to a file not made yet, in a folder not made yet: the same.
    fs::remove(file());
    fs::create_symlink("../elsewhere/real.cfg", file());
    load_capturing_stderr();
    EffectsVolumeSetting = 70;
    EXPECT_EQ(save_settings(), 1);
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(file_text(), "effects_volume = 70\n");
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsNamedOnceAndTheChoiceHolds)
{
    struct Case {
        const char *what;
        void (*make)(const fs::path &dir);
        const char *named;
    } cases[] = {
        {"a file where the folder goes",
         [](const fs::path &d) {
             fs::remove_all(d / "vkgame");
             std::ofstream(d / "vkgame") << "x";
         },
         "cannot be written (Not a directory)"},
        {"a settings file that could not be read",
         [](const fs::path &d) { mkfifo((d / "vkgame" / "vkgame.cfg").c_str(), 0600); },
         "cannot be written (is not a regular file)"},
        // One line more would make a file that the next start refuses.
        {"a file that would grow past 64 KB",
         [](const fs::path &d) {
             std::ofstream(d / "vkgame" / "vkgame.cfg") << "# " << std::string(65528, 'x') << "\n";
         },
         "cannot be written (it would be larger than 64 KB)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Dir);
        fs::create_directories(Dir / "vkgame");
        c.make(Dir);
        load_capturing_stderr();
        std::string said = capturing_stderr([] {
            MusicVolumeSetting = 20;
            EXPECT_EQ(save_settings(), 0);
            MusicVolumeSetting = 30;
            EXPECT_EQ(save_settings(), 0);
        });
        EXPECT_EQ(MusicVolumeSetting, 30) << "the choice holds for this run";
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        EXPECT_NE(said.find("the change holds for this run"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "named once: " << said;
    }
}

TEST_F(SettingsFile, ThePageRefusesWhatWouldLeaveNoWayToQuit)
{
    load_capturing_stderr();
    open_controls_page();
    // Taken after the load, as the state that each refused binding must leave untouched.
    const std::string before = bindings_text();
    struct {
        int action, pad, input;
        const char *message;
    } refused[] = {
        {ActJump, 0, ScanEscape, "Escape quits: it cannot be bound"},
        {ActLeft, 0, ScanF11, "F11 switches fullscreen"},
        {ActJump, 1, PadStart, "The pad needs a button to pause"},
    };
    for (auto r : refused) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(bind_input(r.action, r.pad, r.input), 0);
        EXPECT_STREQ(controls_page_message(), r.message);
        // Checked after each refusal, since a binding taken away from its old action before the
        // refusal would show here.
        EXPECT_EQ(bindings_text(), before);
    }
    EXPECT_FALSE(fs::exists(file())) << "a refused binding writes nothing";
    // With a second pause button, start may go to the jump.
    ASSERT_EQ(bind_input(ActPause, 1, PadBack), 1);
    // The pause now holds back and start, so giving start away leaves it back. The same call was
    // refused above, when start was its one button.
    ASSERT_EQ(bind_input(ActJump, 1, PadStart), 1);
    EXPECT_EQ(format_binding(PadBinding[ActPause], 1), "back");
    EXPECT_EQ(format_binding(PadBinding[ActJump], 1), "start, a");
    EXPECT_EQ(bind_input(ActJump, 1, PadBack), 0) << "back is now the pause's only one";
}

class BoundKeys : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
    void TearDown() override
    {
        default_bindings();
        reset_all();
    }
    static void press(int code) { KeyRelease(code); }
    static void release(int code) { KeyRelease(code | 0x80); }
};

TEST_F(BoundKeys, TheBoundKeysActAndTheOldOnesNoLonger)
{
    ASSERT_TRUE(parse_binding("D", 0, KeyBinding[ActRight]));
    ASSERT_TRUE(parse_binding("W, Space", 0, KeyBinding[ActJump]));
    ASSERT_TRUE(parse_binding("Q", 0, KeyBinding[ActPause]));
    press(ScanRight);
    EXPECT_EQ(Player.xinc, 0) << "Right is no longer bound";
    press(0x20); // D
    EXPECT_EQ(Player.xinc, 1);
    // D is still held here, so a release that cleared the movement without looking at the bindings
    // would stop the player.
    release(ScanRight);
    EXPECT_EQ(Player.xinc, 1) << "an unbound key lets go of nothing";
    release(0x20);
    EXPECT_EQ(Player.xinc, 0);
    press(ScanUp);
    EXPECT_EQ(Player.jump, 0);
    // Space is second in "W, Space", so this also shows that a list's later entries act.
    press(0x39); // Space
    EXPECT_EQ(Player.jump, 1);

    // The pause goes by its keys as typed: q and Q, not Ctrl+Q, not p.
    install_pause();
    // Each match flips the pause, so the rows depend on their order: p and the control code leave
    // it at 0, q turns it on, Q off, and Q again on. The last two rows are the same code, 0x1051,
    // written two ways.
    const struct {
        int key, paused;
    } keys[] = {{KeyLowerP, 0}, {0x1011, 0}, {0x1071, 1}, {0x1051, 0}, {0x1000 | 'Q', 1}};
    for (auto k : keys) {
        gKey = k.key;
        EXPECT_EQ(update_pause(), k.paused) << std::hex << k.key;
    }

    // The editor keeps its own keys whatever play is bound to.
    Design = 1;
    // Right and Up did nothing for the player above; with Design set they move the level view
    // instead.
    press(ScanRight);
    EXPECT_EQ(LevelData.xinc, 1);
    release(ScanRight);
    press(ScanUp);
    EXPECT_EQ(LevelData.ydec, 1);
}

} // namespace
