// The player's settings: the file $XDG_CONFIG_HOME/vkgame/vkgame.cfg
// (~/.config/vkgame/vkgame.cfg when XDG_CONFIG_HOME is not set), lines of
// "name = value", each maybe followed by a "# comment"; "[section]" headers,
// blank lines and a UTF-8 byte-order mark are allowed. A missing file, or a
// missing or bad value, gives the default. Every problem is named once on
// stderr: a bad value, a line that is not text or not "name = value", an
// unknown name, a file that cannot be read, is no regular file or is larger
// than 64 KB (then ignored whole).
//
//   scale = auto        # window pixels per picture pixel: auto or 1 to 8
//   fullscreen = 0      # 1 starts the game fullscreen
//   timer = 0           # 1 shows the level's time at the status line's right end
//   music_volume = 100  # 0 to 100
//   effects_volume = 100
//   key_left = Left, S  # key_right, key_jump, key_pause: up to four keys
//   pad_jump = a        # pad_left, pad_right, pad_pause: up to four inputs
//
// The writer puts changed values back into the file, keeping every other
// line as it stands: it reads the file again under the lock of its folder
// (another game's change since is kept), follows a link in its place, and
// writes no file larger than the reader takes.
#pragma once

#include <string>

// 0 for auto (the largest that fits the desktop), else 1 to 8.
extern int ScaleSetting;
// 1 to start fullscreen.
extern int FullscreenSetting;
// 1 to show the level's game time at the right end of the status line.
extern int TimerSetting;
// The music's and the effects' volumes, 0 to 100 (100: as loud as made).
extern int MusicVolumeSetting;
extern int EffectsVolumeSetting;
// The keys and pad inputs of the actions are KeyBinding and PadBinding
// (shell/bindings.h).

// Where the settings file is; empty when neither XDG_CONFIG_HOME nor HOME
// is set.
std::string settings_path();
// Reads the settings file into the settings, after setting every one to its
// default; the library's own config state is not touched.
void load_settings();
// Every setting back at its default, as before any file was read: nothing
// noted as read or written, no trouble with the file. For the tests.
void reset_settings();
// Writes the settings changed since they were read or last written into
// the file, through a new file that takes the old one's place; nothing is
// written when nothing changed. Returns 1 when the file holds them; 0 when
// it cannot be written (a file that could not be read, a folder that
// cannot be made or written): named once on stderr, the settings keep
// their values for this run.
int save_settings();
