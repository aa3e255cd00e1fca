// Checkpoints in play: the posts drawn in the view, the last one passed
// marked, and the restart there after a death in place of the level's start.
#pragma once

// The index in Checkpoints of the post last passed in this run of the
// level, -1 for none yet.
extern int CheckpointPassed;

// Draws every post into the view; the one last passed with its flag raised.
void draw_checkpoints();
// Passes a post that the player walks through or jumps over, unless it is the one
// last passed: it becomes that one, with a sound, and the score, the items
// and the enemies as they stand now are kept for the restart there.
void pass_checkpoints();
// After a death: when a post has been passed, puts the player standing at
// it, the view around him, and the score, items and enemies as they were
// when it was passed; returns 1. With none passed, 0 and nothing changes.
int restart_at_checkpoint();
// No post passed (at a level's start).
void reset_checkpoints();
