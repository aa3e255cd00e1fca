// The editor's world for its benchmarks.
#include "editor_world.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "editor/frame.h"
#include "editor/open.h"
#include "editor/picture.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "level/globals.h"
#include "level/textures.h"

// The buttons let go at once, whenever the editor waits on them.
static void release_buttons()
{
    mouse_b = 0;
}

void start_editor()
{
    reset_globals();
    Design = 1;
    load_textures();
    reset_editor_state();
    Canvas = create_bitmap(320, 200);
    MouseWait = release_buttons;
    Refr = 1;
    // What the next two calls print goes to /dev/null; descriptor 1 is kept in out and put back
    // after the second flush.
    fflush(stdout);
    int out = dup(1), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    create_level();
    prepare_screen();
    fflush(stdout);
    dup2(out, 1);
    close(out);
    close(null);
}

void stop_editor()
{
    clear_selection();
    release_frame();
    release_picture();
    for (BITMAP *b : {PlayerStartBitmap, EnemyStop1Bitmap, EnemyStop2Bitmap, Canvas})
        destroy_bitmap(b);
    // Released with free, so a benchmark that puts in its own array must take it from malloc or
    // calloc.
    free(LevelData.BlockPos);
    free(LevelData.EnemyPos);
    free(LevelData.ItemPos);
    remove_textures();
    unload_datafile(Dat);
    reset_globals();
}

void fresh_level(unsigned length, unsigned height, int down)
{
    release_picture();
    LevelData.LevelBitmap = new_picture(length, height);
    clear_to_color(LevelData.LevelBitmap, 0);
    LevelData.Length = length;
    LevelData.Height = height;
    // The view starts at the far edge: length 64535 gives xoff 64215. The subtraction is unsigned,
    // so a length under 320, or a height under 200 when down is set, would wrap to a huge offset.
    LevelData.xoff = down ? 0 : length - 320;
    LevelData.yoff = down ? height - 200 : 0;
    reset_undo();
}
