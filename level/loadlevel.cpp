// Level loading for play: file to bitmaps, arrays and collision mask.
#include "level/loadlevel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/exits.h"
#include "shell/regular_file.h"

// The heading printed before each section's records.
static const char *const SectionHeading[3] = {"Laddar koordinater till block\n",
                                              "\nLaddar koordinater till fiender\n",
                                              "\nLaddar koordinater till saker\n"};

// Follows the file's order: magic, header, then the three sections, all read through the one open
// F. A failed step ends the program through equit, so no step here undoes the ones before it, and
// 0 is the only value returned.
int load_level(const char *filename)
{
    printf("Loading level: %s\n", filename);
    FILE *F = open_regular_file(filename);
    if (!F) equit("Error opening file!");
    if (!read_magic(F)) equit("Wrong filetype!");
    read_header(F, PlayReader);
    check_level_fits(F);
    printf("Allokerar minne...\n");
    // Needs the sizes and counts of the header, and stands before the level's allocations so that
    // an oversized level ends with a message naming its size and need.
    check_level_memory(play_level_bytes(LevelData.Length, LevelData.Height, level_records()));
    if (!create_play_picture()) equit("Error creating bitmaps!");
    if (!allocate_mask() || !allocate_sections(10)) equit("Not enough memory...");
    for (int kind = 0; kind < 3; kind++) {
        printf("%s", SectionHeading[kind]);
        read_section(F, kind, PlayReader);
    }
    read_checkpoints(F, filename);
    draw_play_level();
    for (int kind = 0; kind < 3; kind++) ready_section(kind, PlayReader);
    printf("\nSkapar LevelMask...\n");
    printf("Klart!\n");
    fclose(F);
    return 0;
}

// Leaves LevelData.Background alone: load_textures loads it and remove_textures releases it, so it
// outlasts the level.
int unload_level()
{
    if (LevelData.LevelBitmap) destroy_bitmap(LevelData.LevelBitmap);
    LevelData.Length = 0;
    memset(LevelData.Name, ' ', sizeof LevelData.Name - 1);
    LevelData.Name[sizeof LevelData.Name - 1] = 0;
    LevelData.ident = 0;
    LevelData.BlockCount = LevelData.EnemyCount = LevelData.ItemCount = 0;
    free(LevelData.LevelMask);
    free(LevelData.BlockPos);
    free(LevelData.EnemyPos);
    free(LevelData.ItemPos);
    // With the pointers cleared, a second call releases nothing twice: the bitmap is tested first,
    // and free accepts null.
    LevelData.LevelBitmap = nullptr;
    LevelData.LevelMask = nullptr;
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
    Checkpoints.clear();
    return 0;
}
