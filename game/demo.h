// Demos: a run of play recorded frame by frame from its input, and played
// back exactly, at the game's pace or as fast as the machine goes.
//
// The input of a frame is what the frame takes at its start, once the
// frame's input has been read: the player's left and right flags and its
// facing, whether a jump key started a jump, and the buffered key gKey.
// Every key and pad event reaches the game on the main flow when a frame's
// input is read, so an event that comes in the middle of a frame belongs
// to the next one, whether it is recorded or played back. A playback puts
// the same input in place at the start of each frame, and the play frame
// does the rest, so its state is the recording's every time. Paused
// refreshes run no frame and leave no trace in a demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/demofile.h"

// Records from the next frame on: the level's file name, as the demo keeps
// it, and the hash of its bytes.
void record_demo(const char *level_name, uint64_t level_hash);
// Plays `demo` back from the next frame on; the keys and the pad no longer
// reach the player meanwhile (Escape, the close button, pause and
// fullscreen still act). A demo made in memory without its checksums
// plays unchecked.
void play_demo(const Demo &demo);
// Ends the recording (with the checksum of the state as it stands) or the
// playback, and gives the keys and the pad back to the player. A frame
// whose input was taken but whose end hook did not run (play stopped right
// after the frame) has that hook run first.
void stop_demo();
// 1 while a demo plays back.
int demo_playing();
// 1 while a demo plays back as fast as the machine goes (--timedemo): no
// panel waits at the level's end.
int demo_timed();
// The demo recorded: up to now, or up to the frame that completed the level.
const Demo &recorded_demo();

// The frame loop's hook before a play frame: a recording takes the frame's
// input into the demo, a playback puts the demo's in its place. Returns 0
// when a demo playing back has no frame left or has completed the level
// (a demo whose input goes on past the goal ends there), else 1.
int demo_frame_input();
// The frame loop's hook after a play frame: every DemoCheckEvery frames
// and after the last, a recording keeps a checksum of the state and a
// playback compares its own (a difference ends the program through equit,
// naming the frame, as one at the start does: frame 0); deaths are
// counted; a recording ends with the frame that completes the level, and a
// playback plays no frame after it.
void demo_frame_end();

// The game's state as bytes: every field of the player, the view, the
// enemies and the items that play reads or writes, and the counters of the
// jump and the walk animation; the pictures and sound handles aside.
std::vector<uint8_t> play_state_bytes();
// A 32-bit checksum of the same values as play_state_bytes().
uint32_t play_state_checksum();
// The state at the end of a demo, in one line, with whether the demo
// completed the level: "Demo end: frames 2360, score 175, health 3, deaths
// 0, player 2032,150, view 1728,0, items left 4, enemies left 3, completed
// at frame 2360" (else "..., not completed").
std::string demo_end_line();

// The command line's demos. A playback: reads the demo file (refusing a
// damaged one or another format version through equit), makes the next
// play a playback of it, as fast as the machine goes when `timed`, without
// drawing or presenting when `nodraw` as well; returns the level file to
// load: the demo's level name as it is where it has a folder in it, else
// found by the file search.
std::string open_demo_playback(const char *demo_file, int timed, int nodraw);
// Ends the program through equit when the level file's bytes are not those
// the demo was recorded on ("The demo was recorded on another level1.lev").
void check_demo_level(const char *level_file);
// A recording into `demo_file` of the next play, on the level loaded from
// `level_file` and known in the demo by `level_name`.
void open_demo_recording(const char *demo_file, const char *level_name, const char *level_file);
// At the start of play: begins the recording or playback opened.
void start_demo();
// When play has ended: writes the recording (a failure ends the program
// through equit), stops a timing's clock, notes the end state.
void finish_demo();
// After the shutdown: the end-state line, and a timing's figures as the
// last line ("Timed 2360 frames in 0.0112 seconds: 210714 frames a second").
void print_demo_end();

// Puts the demos back to their start: none recording or playing, the
// controls, the frame view and the frame showing as at the start.
void reset_demo();
