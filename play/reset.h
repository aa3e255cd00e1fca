// The play layer's state put back to its start, module by module.
#pragma once

// Resets every module of play that keeps state: the controls, the pause,
// the menu, the demos, the records, the mute, the game's level and totals,
// the panels' picture and the status row.
void reset_play();
