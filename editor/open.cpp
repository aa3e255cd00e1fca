// Opening or creating the level that the editor works on, and the editor screen.
#include "editor/open.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "editor/picture.h"
#include "editor/pointer.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/exits.h"
#include "shell/present.h"
#include "shell/regular_file.h"

// The heading printed before each section's records, with no line feed.
static const char *const SectionHeading[3] = {"Laddar blockdata", "Laddar fiende",
                                              "Laddar sakdata"};

// Allocates the three object arrays, cleared, with room for count + 10
// records each.
static void allocate_arrays()
{
    // The sizes come from the counts in LevelData, so both callers set those first: open_level
    // from the header, create_level to zero.
    if (!allocate_sections(10 * sizeof(TItemPos))) equit("Not enough memory...");
}

// Runs in file order, since every read goes on from where the last one stopped: magic, header, the
// three sections, checkpoints. The header's length, height and counts are checked before memory is
// taken for them; a failure ends the program through equit.
void open_level(const char *filename)
{
    printf("Öppnar en existerande fil\n");
    FILE *F = open_regular_file(filename);
    if (!F) equit("Cant open file!");
    if (!read_magic(F)) equit("Wrong filetype!\n");
    read_header(F, EditorReader);
    check_level_fits(F);
    printf("Skapar bitmaps och allokerar minne\n");
    check_level_memory(editor_level_bytes(LevelData.Length, LevelData.Height, level_records()));
    LevelData.LevelBitmap = new_picture(LevelData.Length, LevelData.Height);
    allocate_arrays();
    printf("Nollställer minne\n");
    // Tested only here, which is early enough: the picture is not drawn into before
    // rebuild_picture.
    if (!LevelData.LevelBitmap) equit("Error creating bitmaps!");
    for (int kind = 0; kind < 3; kind++) {
        printf("%s", SectionHeading[kind]);
        read_section(F, kind, EditorReader);
        ready_section(kind, EditorReader);
    }
    read_checkpoints(F, filename);
    // Needs the records of all three sections in place, so it comes after the loop.
    rebuild_picture();
    fclose(F);
    reset_undo();
}

void create_level()
{
    printf("Skapar ny fil\n");
    Checkpoints.clear();
    // Clears the bytes after the terminator too, as a rename copies the whole array and not just
    // the text.
    memset(LevelData.Name, 0, sizeof LevelData.Name);
    strcpy(LevelData.Name, "Test Level 6");
    LevelData.ident = 172;
    LevelData.Length = 320;
    LevelData.Height = 200;
    // Zeroed before allocate_arrays, which then makes room for the 10 spare records of each kind
    // alone.
    LevelData.BlockCount = LevelData.EnemyCount = LevelData.ItemCount = 0;
    printf("Skapar bitmap och allokerar minne\n");
    allocate_arrays();
    printf("Nollställer minne\n");
    LevelData.LevelBitmap = new_picture(LevelData.Length, LevelData.Height);
    if (!LevelData.LevelBitmap) equit("Error creating bitmaps!");
    clear_to_color(LevelData.LevelBitmap, 0);
    // An empty level has no player start yet, so the frame draws no player.
    StartShown = 0;
    reset_undo();
}

// Creates a w x 8 bitmap holding `text` in colour 125 on colour 0.
static BITMAP *text_marker(int w, const char *text)
{
    // The callers give 8 pixels a character: 16 for "PS", 40 for "Stop1".
    BITMAP *bmp = create_bitmap(w, 8);
    if (!bmp) equit("Error creating bitmaps!");
    clear_to_color(bmp, 0);
    textout_ex(bmp, font, text, 0, 0, 125, 0);
    return bmp;
}

void prepare_screen()
{
    printf("Start...\n");
    // Made once and kept: a later call finds it and only clears it.
    if (!Canvas) Canvas = create_bitmap_ex(8, 320, 200);
    if (!Canvas) equit("Error creating bitmaps!");
    clear_to_color(Canvas, 0);
    position_pointer(0, 0);
    set_palette(Texture[0].Pal);
    PlayerStartBitmap = text_marker(16, "PS");
    if (!PostBitmap) PostBitmap = create_bitmap(CheckpointW, CheckpointH);
    if (!PostBitmap) equit("Error creating bitmaps!");
    clear_to_color(PostBitmap, 0);
    draw_post(PostBitmap, 0, 0, 0);
    EnemyStop1Bitmap = text_marker(40, "Stop1");
    EnemyStop2Bitmap = text_marker(40, "Stop2");
    set_tool_sprite();
    draw_tool_bar();
    // Row 9 parts the tool bar from the view, which begins at row 10.
    hline(Canvas, 0, 9, 320, 100);
    show_pointer();
    LevelData.xoff = LevelData.yoff = 0;
    // A scroll flag left set would move the view and keep the loop from sleeping.
    LevelData.xinc = LevelData.xdec = LevelData.yinc = LevelData.ydec = 0;
    view_copy();
}
