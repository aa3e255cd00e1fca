// The editor's world for its benchmarks, without a window: images, Canvas,
// the marker bitmaps and an empty level made the way the editor makes one.
#pragma once

// Loads the images, makes Canvas and an empty 320 x 200 level, and
// prepares the editor screen; the mouse buttons let go at once whenever
// the editor waits on them.
void start_editor();
// Releases what start_editor made.
void stop_editor();
// Puts the level back to length x height, a picture with room as opened,
// with the view at its right (down 0) or bottom (down 1) end.
void fresh_level(unsigned length, unsigned height, int down);
