// The program's exits and the frame pacing that the timer callback drives.
#pragma once

#include <allegro.h>

#include <atomic>

// The machine's words that the exits and the frame step read; level/globals.h
// lists them with the other globals.
extern int gfxmode;           // -1 in text mode, else the driver id
extern int joyen;             // joystick installed
extern std::atomic<int> Refr; // set by WaitRefr, cleared after each frame

// Puts the machine's words and the frame flags back to their start values
// (text mode, no joystick, no refresh, frames waited for and presented).
void reset_exits();

// When set, called with the exit code after the message is printed, in place
// of removing the drivers and ending the process. Tests and fuzz targets
// throw from it so that a fatal error can be caught.
extern void (*ExitHook)(int code);

// Fatal error: text mode, "Error!" message, pads and libraries closed, exit code 1.
[[noreturn]] void equit(const char *exitstr);
// Normal end with a message, exit code 0.
[[noreturn]] void quit(const char *exitstr);
// Sound failure: reports the sound layer's last error, closes it, exit code 1.
[[noreturn]] void MIDASerror();

// Frame-timer callback: sets Refr and wakes the frame code waiting for it.
void WaitRefr();
// Blocks, without spinning, until WaitRefr has set Refr; the frame timer
// ticks while anyone waits here.
void wait_refresh();
// Waits for the refresh, shows `picture`, clears Refr and counts the frame
// (shell/frame_count.h): the step that ends every frame of play, of its
// pause and of the editor.
void show_frame(BITMAP *picture);
// 1 (the start value): show_frame waits for the refresh; 0 shows at once,
// for frames timed as fast as the machine goes.
extern int FrameWait;
// 1 (the start value): show_frame presents the picture; 0 leaves it unseen.
extern int FramePresent;
