// Opening or creating the level that the editor works on, and the editor screen.
#include "editor/open.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/picture.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/exits.h"
#include "shell/present.h"
#include "shell/regular_file.h"

// Reads the header after the magic into LevelData and the player start.
static void read_header(FILE *F)
{
    read_name_ident(F);
    LevelData.Length = read_word(F);
    LevelData.Height = read_word(F);
    LevelData.BlockCount = read_word(F);
    LevelData.EnemyCount = read_word(F);
    LevelData.ItemCount = read_word(F);
    Player.x = read_word(F);
    Player.y = read_word(F);
    Player.StartX = Player.x;
    Player.StartY = Player.y;
}

// Allocates the three object arrays with room for count + 10 records each.
static void allocate_arrays()
{
    LevelData.BlockPos = (TItemPos *)malloc((LevelData.BlockCount + 10) * sizeof(TItemPos));
    LevelData.EnemyPos = (TItemPos *)malloc((LevelData.EnemyCount + 10) * sizeof(TItemPos));
    LevelData.ItemPos = (TItemPos *)malloc((LevelData.ItemCount + 10) * sizeof(TItemPos));
    if (!LevelData.BlockPos || !LevelData.EnemyPos || !LevelData.ItemPos)
        equit("Not enough memory...");
}

// Fills the three object arrays, over their whole length, with zero bytes.
static void clear_arrays()
{
    memset(LevelData.BlockPos, 0, (LevelData.BlockCount + 10) * sizeof(TItemPos));
    memset(LevelData.EnemyPos, 0, (LevelData.EnemyCount + 10) * sizeof(TItemPos));
    memset(LevelData.ItemPos, 0, (LevelData.ItemCount + 10) * sizeof(TItemPos));
}

// Creates the Length x Height level picture, with room to grow.
static BITMAP *create_level_picture()
{
    return new_picture(LevelData.Length, LevelData.Height);
}

// Reads the block records and draws each block of a known kind; a record of
// no known kind is kept as it is, to be saved back unchanged.
static void read_blocks(FILE *F)
{
    printf("Laddar blockdata");
    for (unsigned i = 0; i < LevelData.BlockCount; i++) {
        TItemPos &b = LevelData.BlockPos[i];
        read_any_record(F, &b);
        BlockType = b.ident;
        if (BlockType >= BlockTextureCount) continue;
        const TTexture &t = Texture[BlockType];
        masked_blit(t.Bitmap, LevelData.LevelBitmap, 0, 0, b.x, b.y, t.Width, t.Height);
    }
}

// Reads the enemy records, draws each enemy of a known kind and sets its
// start fields; a record of no known kind is kept as it is.
static void read_enemies(FILE *F)
{
    printf("Laddar fiende");
    for (unsigned i = 0; i < LevelData.EnemyCount; i++) {
        TItemPos &e = LevelData.EnemyPos[i];
        read_any_record(F, &e);
        BlockType = e.ident;
        if (BlockType >= EnemyTextureCount) continue;
        BITMAP *bmp = Enemy[BlockType].Bitmap1;
        masked_blit(bmp, LevelData.LevelBitmap, 0, 0, e.x, e.y, bmp->w, bmp->h);
        e.StartX = e.x;
        e.StartY = e.y;
        e.WalkDelay = 3;
        e.Visible = 1;
    }
}

// Reads the item records and draws each item of a known kind; a record of
// no known kind is kept as it is.
static void read_items(FILE *F)
{
    printf("Laddar sakdata");
    for (unsigned i = 0; i < LevelData.ItemCount; i++) {
        TItemPos &it = LevelData.ItemPos[i];
        read_any_record(F, &it);
        BlockType = it.ident;
        if (BlockType >= ItemTextureCount) continue;
        BITMAP *bmp = Item[BlockType].Bitmap1;
        masked_blit(bmp, LevelData.LevelBitmap, 0, 0, it.x, it.y, bmp->w, bmp->h);
        it.Visible = 1;
    }
}

void open_level(const char *filename)
{
    printf("Öppnar en existerande fil\n");
    FILE *F = open_regular_file(filename);
    if (!F) equit("Cant open file!");
    if (!read_magic(F)) equit("Wrong filetype!\n");
    read_header(F);
    check_level_fits(F);
    printf("Skapar bitmaps och allokerar minne\n");
    check_level_memory(editor_level_bytes(LevelData.Length, LevelData.Height, level_records()));
    LevelData.LevelBitmap = create_level_picture();
    allocate_arrays();
    printf("Nollställer minne\n");
    clear_arrays();
    if (!LevelData.LevelBitmap) equit("Error creating bitmaps!");
    clear_to_color(LevelData.LevelBitmap, 0);
    read_blocks(F);
    read_enemies(F);
    read_items(F);
    textout_ex(LevelData.LevelBitmap, font, "PS", Player.x, Player.y, 125, 0);
    fclose(F);
    reset_undo();
}

void create_level()
{
    printf("Skapar ny fil\n");
    memset(LevelData.Name, 0, sizeof LevelData.Name);
    strcpy(LevelData.Name, "Test Level 6");
    LevelData.ident = 172;
    LevelData.Length = 320;
    LevelData.Height = 200;
    LevelData.BlockCount = LevelData.EnemyCount = LevelData.ItemCount = 0;
    printf("Skapar bitmap och allokerar minne\n");
    allocate_arrays();
    printf("Nollställer minne\n");
    clear_arrays();
    LevelData.LevelBitmap = create_level_picture();
    if (!LevelData.LevelBitmap) equit("Error creating bitmaps!");
    clear_to_color(LevelData.LevelBitmap, 0);
    reset_undo();
}

// Creates a w x 8 bitmap holding `text` in colour 125 on colour 0.
static BITMAP *text_marker(int w, const char *text)
{
    BITMAP *bmp = create_bitmap(w, 8);
    if (!bmp) equit("Error creating bitmaps!");
    clear_to_color(bmp, 0);
    textout_ex(bmp, font, text, 0, 0, 125, 0);
    return bmp;
}

void prepare_screen()
{
    printf("Start...\n");
    clear_to_color(Canvas, 0);
    position_pointer(0, 0);
    set_palette(Texture[0].Pal);
    PlayerStartBitmap = text_marker(16, "PS");
    EnemyStop1Bitmap = text_marker(40, "Stop1");
    EnemyStop2Bitmap = text_marker(40, "Stop2");
    set_tool_sprite();
    draw_tool_bar();
    hline(Canvas, 0, 9, 320, 100);
    show_pointer();
    LevelData.xoff = LevelData.yoff = 0;
    LevelData.xinc = LevelData.xdec = LevelData.yinc = LevelData.ydec = 0;
    blit(LevelData.LevelBitmap, Canvas, 0, 0, 0, 10, 320, 190);
}
