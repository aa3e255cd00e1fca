// The level layer's state put back to its start.
#pragma once

// Resets the records and globals of the level layer (reset_globals).
void reset_level();
