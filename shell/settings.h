// The player's settings: the file $XDG_CONFIG_HOME/vkgame/vkgame.cfg
// (~/.config/vkgame/vkgame.cfg when XDG_CONFIG_HOME is not set), read with
// the library's config functions. A missing file, or a missing or bad
// value, gives the default; a bad value is named once on stderr.
//
//   scale = auto        window pixels per picture pixel: auto or 1 to 8
//   fullscreen = 0      1 starts the game fullscreen
#pragma once

#include <string>

// 0 for auto (the largest that fits the desktop), else 1 to 8.
extern int ScaleSetting;
// 1 to start fullscreen.
extern int FullscreenSetting;

// Where the settings file is; empty when neither XDG_CONFIG_HOME nor HOME
// is set.
std::string settings_path();
// Reads the settings file into the settings, after setting every one to its
// default; the library's own config state is left as it was.
void load_settings();
