// The --help and --version texts, printed before anything else starts.
#include "shell/usage.h"

#include <cstdio>
#include <string>

#include "shell/files.h"

// Writes the help and the version line to standard output. The help goes out in three pieces in a
// fixed order: the constant text below, the search order, whose folder lines come from
// data_folders() at run time, and a closing constant text on settings, records and exit status.
// The version string has one source, game_version(), which print_version formats. The code here
// keeps no state between calls. The text is a raw literal, so quotes and backslashes print as
// typed, but a closing parenthesis followed directly by a double quote would end it early.
static const char Usage[] = R"(Vorkan Game 1, a side-scrolling platform game with a level editor.

Usage:
  vkgame                   play the series of levels, from the first
  vkgame [LEVEL]           play LEVEL alone, again after its end (a bare
                           name that is no file here is looked for like
                           the game's other files)
  vkgame --pack DIR        play the level pack DIR (a folder with a
                           series.txt and its levels), from its first
  vkgame create [LEVEL]    edit LEVEL (default: level1.lev in the current
                           directory); a file that does not exist is
                           started as an empty 320 x 200 level
  vkgame --record DEMO [LEVEL]
                           play LEVEL (default: level1.lev) and record the
                           run into DEMO, written when play ends; the run
                           ends with Escape, the close button or the end of
                           the level. DEMO is new, empty or a demo: any
                           other file is refused
  vkgame --playdemo DEMO   play DEMO back at the game's pace, on the level
                           it was recorded on; the keys and the gamepad do
                           not move the player meanwhile
  vkgame --timedemo DEMO [--nodraw]
                           play DEMO back as fast as it goes, drawn and
                           presented (with --nodraw: neither, no window,
                           no display needed), then print the frames,
                           seconds and frames a second
  vkgame --check LEVEL     search for a way across LEVEL from its start to
                           its right end, without a hit; print its frames
                           and the share of replays, each key a few frames
                           off, that still cross (exit 0), or the furthest
                           place reached (exit 1); no window, no display
  vkgame --check DIR       the same for every level of the pack DIR (its
                           series.txt, else its *.lev files)
  vkgame --help            print this text
  vkgame --version         print the version

The demo options print the end state in one line when play ends: frames,
score, health, deaths, the player's and the view's position, items and
enemies left, and the frame that completed the level (or "not completed");
a playback ends with that frame. --timedemo prints its figures after it, as
the last line.

The program prints its loading lines and waits at "Press [Enter]"; press a
key in the terminal and the game's window opens (when standard input is not
a terminal, its end answers the prompt).

Keys in play:
  e, Up                    jump
  f, Right                 right
  s, Left                  left
  b                        move the view one pixel down
  p, Pause                 pause, with the pause menu: Resume, Restart
                           level, Choose level, Controls, Sound, Quit (Up and
                           Down move, Enter or e chooses, Backspace goes
                           back, p goes on)
  m                        sound off and on again
  F11, Alt+Enter           fullscreen and back
  Esc, the close button    quit
  gamepad                  stick or d-pad left and right, the south button
                           (A, by its place) jumps, start pauses; in the menu
                           the stick or d-pad moves, south chooses and east
                           goes back; plugged in at any time; the one in use
                           pulled out pauses
The keys and pad buttons of left, right, jump and the pause are chosen on
the menu's Controls page, the music and effects volumes on its Sound page.

A level is complete when the player reaches its right end: then the
"Level complete" panel shows the score, the items and enemies taken, the
deaths, the time and the level's records; Enter, e, Up or the pad's first
button go on to the next level of the series, and after the last an ending
panel shows the series' totals before the first comes again. The shipped series:
level1.lev "Vorkan Hills", level2.lev "Frost Well", level3.lev "Deep Mines".

Keys in the editor:
  left click               place the object under the pointer (an enemy then
                           asks for its two patrol stops)
  right, middle button     next, previous kind
  arrows                   scroll the view
  Ctrl+Right, Ctrl+Down    scroll past the end and grow the level
  Page Up, Page Down       scroll by 190 rows
  Home, End                scroll by 320 columns
  e, d, s, f               move the pointer by one object up, down, left, right
  Ctrl+Z                   undo
  Ctrl+Y, Ctrl+Shift+Z     redo
  g                        snap to a 16-pixel grid, on and off
  n                        name the level
  F5                       test-play from the player start
  Shift+F5                 test-play from the pointer
  Tab                      the palette of every kind (1, 2, 3: blocks,
                           enemies, items); a click takes a kind
  q                        take the tool and kind under the pointer
  held left button         with blocks: paint a row edge to edge
  x                        the select tool, on and off: drag a box to select,
                           drag a selected object to move the selection
  Ctrl+C, Ctrl+X, Ctrl+V   copy, cut, paste (at the pointer) the selection
  Delete, Ctrl+A           remove the selection, select everything
  o                        the whole level at a glance; a click moves there
  v                        the readout in the view's last row, on and off
  b                        the play backdrop under the level, on and off
  p                        the level properties: name, width, height
  c                        check that the level can be crossed (c or Esc
                           stops); the way found is drawn as dots
  Ctrl+S                   save now
  F11, Alt+Enter           fullscreen and back
  Esc, Exit, close button  leave, saving the level if it was changed
  Ctrl+Q                   leave without saving (asks y/n first)
The editor writes LEVEL.autosave a minute after an unsaved edit and before
each test-play; opening a level with a newer autosave offers to restore it.

)";

// Prints where the images, the font, the sounds, the music and the default
// level are looked for, in order.
static void print_search_order()
{
    // The current directory is written out here as the first place, ahead of the folders that the
    // loop adds, so this line has to change by hand if the lookup's first place does. The text is
    // a printf format without arguments: a percent sign added to it would have to be doubled.
    printf("Files: the images, the font, the sounds, the music, the series of levels\n"
           "series.txt (one level file a line, played in that order) and, in play,\n"
           "its levels are looked for in this order:\n"
           "  the current directory\n");
    // One line for each folder, in the order data_folders() gives them, which the text above
    // presents as the order of the search. With two folders the list has three lines, the current
    // directory included; with none it has that one alone. The two leading spaces line the names
    // up with that first entry. The path is passed as an argument, not as the format, so a percent
    // sign in a folder's name prints unchanged.
    for (const std::string &dir : data_folders()) printf("  %s\n", dir.c_str());
    // The doubled newline at the end leaves the blank line that parts this paragraph from the
    // settings text print_help prints next.
    printf("A level named on the command line by a path is opened as given, by a bare\n"
           "name looked for in the same places; the editor opens and saves only the\n"
           "level it was given.\n\n");
}

// The order of the three steps is the order on the screen: all of them write to stdout through the
// same buffer, so mixing fputs and printf cannot shuffle the pieces.
int print_help()
{
    // fputs takes the text as it is, so a percent sign in Usage needs no doubling, unlike in the
    // printf texts of this function. It adds no newline either: the empty line at the end of the
    // literal is what separates the key tables from the search order.
    fputs(Usage, stdout);
    print_search_order();
    // The variables $XDG_CONFIG_HOME and $XDG_DATA_HOME are printed by name, not expanded, unlike
    // the folders listed above. The ranges, defaults and key names are plain prose with no link to
    // the code that reads the settings, so a change there must be repeated here. The last lines
    // describe what end_by_stop_signal does: Ctrl+C is SIGINT, number 2, which a shell shows as
    // 128 + 2 = 130, and a plain kill is SIGTERM, number 15, shown as 143. A hang-up that was
    // ignored at the start, as under nohup, is not caught and ends nothing.
    printf("Settings: the file $XDG_CONFIG_HOME/vkgame/vkgame.cfg (default\n"
           "~/.config/vkgame/vkgame.cfg) may set\n"
           "  scale = auto or 1 to 8    the window's scale (auto: the largest that fits)\n"
           "  fullscreen = 0 or 1       start in fullscreen\n"
           "  timer = 0 or 1            show the level's time at the status line's end\n"
           "  music_volume = 0 to 100   the music's volume (default 100)\n"
           "  effects_volume = 0 to 100 the effects' volume (default 100)\n"
           "  key_left, key_right,      up to four keys each, by SDL's names (Left, S;\n"
           "  key_jump, key_pause       Right, F; Up, E; P); Escape, F11 and Pause are\n"
           "                            the game's own, and Pause always pauses\n"
           "  pad_left, pad_right,      up to four pad inputs each, by SDL's names: a\n"
           "  pad_jump, pad_pause       (south), b, x, y, start, back, dpleft, -leftx,\n"
           "                            lefttrigger, ... (dpleft, -leftx; dpright,\n"
           "                            +leftx; a; start); the pause keeps one\n"
           "The Controls and Sound pages write their changes back into the file, keeping\n"
           "its other lines. A gamecontrollerdb.txt beside it adds SDL pad mappings.\n\n"
           "Records: the file $XDG_DATA_HOME/vkgame/records.txt (default\n"
           "~/.local/share/vkgame/records.txt) keeps, for each level (known by its\n"
           "file's bytes, so an edited level has records of its own), whether it was\n"
           "completed, the best time, the best score and the fewest deaths. Choose\n"
           "level opens the first level and each level after a completed one. A\n"
           "damaged records file is named, kept aside as records.txt.damaged and\n"
           "never overwritten.\n\n"
           "Exit status: 0 after a normal end, 1 after an error (the message names it;\n"
           "a demo that is refused or goes out of step is one);\n"
           "after Ctrl+C, a hang-up or kill the program shuts down as after the close\n"
           "button (the editor saves first) and ends by that signal (128 + its number).\n");
    // The result is constant and does not depend on whether the output could be written; it agrees
    // with the 0 that the text above gives for a normal end.
    return 0;
}

// Takes the version from game_version() instead of naming the constant again, so the printed line
// and the string other callers get cannot differ.
int print_version()
{
    // With the version 1.1.0 the whole output is "Vorkan Game 1 (vkgame) 1.1.0" and a newline, a
    // single line whose last word is the version.
    printf("Vorkan Game 1 (vkgame) %s\n", game_version());
    return 0;
}

// Returns the bare version with no program name and no newline, so a caller can put it into a text
// of its own. The pointer is to constant characters: callers read the string and must neither
// change nor free it.
const char *game_version()
{
    // VK_VERSION has to be a string, quotes included, for this to compile: a bare 1.1.0 is not a
    // valid C++ token.
    return VK_VERSION;
}
