// The session layer's one reset.
#pragma once

// Puts every module of the session (the pause, the menu, the demos, the
// records, the mute, the game's series, the overlay picture) back as at the start.
void reset_game_layer();
