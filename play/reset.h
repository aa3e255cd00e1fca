// The play layer's state put back to its start, module by module.
#pragma once

// Resets every module of play that keeps state: the play options, the
// controls, the status row and the checkpoints passed.
void reset_play();
