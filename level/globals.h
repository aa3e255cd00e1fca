// The records and globals that hold all state of the game and the editor.
//
// Every module reads and writes these in place by field name, all on the
// main flow: the key callback runs inside the frame code's event reading,
// and the sound layer's timer thread touches none of them.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "shell/exits.h"

// ---- Object placed in a level: block, enemy or item ----------------------

struct TItemPos {
    int ident;      // kind: texture 0..12, enemy 0..6 or item 0..2
    int Visible;    // enemy alive / item present
    int32_t x;      // level column of the left edge
    int32_t y;      // level row of the top edge (enemies in play: plus 10)
    int32_t Stop1x; // first patrol stop (enemies), kept for the others
    int32_t Stop1y;
    int32_t Stop2x; // second patrol stop
    int32_t Stop2y;
    int32_t StartX; // enemy position at level start, restored on respawn
    int32_t StartY;
    int Py;        // pixels the score pop-up has risen; shown while <= 9
    int PyDel;     // frames towards the pop-up's next pixel of rise
    int xdec;      // enemy walks left
    int xinc;      // enemy walks right
    int ydec;      // declared, never used
    int yinc;      // declared, never used
    int Colll;     // enemy blocked on the left this frame
    int Collr;     // enemy blocked on the right this frame
    int Dir;       // enemy frame: 0 first (left), 1 second (right)
    int fall;      // nothing solid under the enemy this frame
    int WalkDelay; // 3, 2, 1: the enemy steps when it reaches 0
};

// ---- Cells of the collision mask -----------------------------------------

struct TLevelMask {
    unsigned char mask; // eight cells, one a bit: cell i is bit i % 8 of element i / 8
};

// ---- The current level ---------------------------------------------------

struct TLevelData {
    unsigned Length;       // width in pixels
    unsigned Height;       // height in pixels
    BITMAP *LevelBitmap;   // play: the blocks over the tiled backdrop; editor: all objects
    BITMAP *Background;    // the backdrop image (an asset)
    BITMAP *LevelBackgr;   // null: play lays the backdrop into LevelBitmap
    PALETTE Pal;           // palette of the backdrop file; not displayed
    char Name[20];         // level name, zero-terminated
    unsigned char ident;   // header ident byte
    unsigned BlockCount;   // records in BlockPos
    unsigned EnemyCount;   // records in EnemyPos
    unsigned ItemCount;    // records in ItemPos
    unsigned xoff;         // level column at the view's left edge
    unsigned yoff;         // level row at the view's top (frame row 10)
    int xinc;              // editor: scroll right while held
    int xdec;              // editor: scroll left
    int yinc;              // editor: scroll down
    int ydec;              // editor: scroll up
    TItemPos *BlockPos;    // the blocks
    TItemPos *EnemyPos;    // the enemies
    TItemPos *ItemPos;     // the items
    TLevelMask *LevelMask; // play: Length * Height cells + 10 spare, one bit each
    int Scroll;            // 1 if the view moved this frame
};

// ---- One block kind -----------------------------------------------------

struct TTexture {
    BITMAP *Bitmap;
    unsigned Width; // copied from the bitmap at load
    unsigned Height;
    PALETTE Pal; // Texture[0].Pal is the display's palette
};

// ---- The player ----------------------------------------------------------

struct TPlayerInfo {
    BITMAP *Bitmap1; // facing right, walk frame 0; the collision box
    BITMAP *Bitmap2; // facing right, walk frame 1
    BITMAP *Bitmap3; // facing left, walk frame 0
    BITMAP *Bitmap4; // facing left, walk frame 1
    BITMAP *Bitmap5; // loaded, never drawn
    BITMAP *Bitmap6; // loaded, never drawn
    unsigned x;      // frame column of the left edge
    unsigned y;      // frame row of the top edge
    unsigned StartX; // start position, restored on respawn
    unsigned StartY;
    int xdec;       // left held
    int xinc;       // right held
    int xdecj;      // second left request; nothing sets it
    int xincj;      // second right request; nothing sets it
    int jump;       // rising part of a jump runs
    int fall;       // nothing under the player and not rising
    unsigned jumpx; // where the jump began; recorded only
    unsigned jumpy;
    int Colll;   // solid cell at the left side this frame
    int Collr;   // solid cell at the right side this frame
    PALETTE Pal; // palette of the player files; not used
    int Dir;     // 0 after moving right, 1 after moving left
    unsigned long Score;
    int Blink;      // blinking and unhurtable after a hit
    int BlinkCount; // frames of blinking left
    int Health;     // hits left
    int fot;        // walk animation frame, 0 or 1
};

// ---- Enemy and item kinds -----------------------------------------------

struct TEnemyInfo {
    BITMAP *Bitmap1; // facing left; the kind's collision box
    BITMAP *Bitmap2; // facing right
    PALETTE Pal;
};

struct TItemInfo {
    BITMAP *Bitmap1; // drawn; the collision box
    BITMAP *Bitmap2; // loaded, never drawn
    PALETTE Pal;
};

// ---- Sound effects ------------------------------------------------------

struct TSndSample {
    unsigned long Sample; // sample handle, 0 = not loaded
    unsigned long Handle; // play handle of the latest start
};

struct TTextureFilename {
    const char *a;
    const char *b;
};

// ---- Globals ------------------------------------------------------------

// Three more are the machine's and declared in shell/exits.h, whose exits and
// frame step read them: gfxmode (-1 in text mode, else the driver id), joyen
// (joystick installed) and Refr (set by WaitRefr, cleared after each frame).

extern int gKey;               // key read this frame: scan code * 256 + char
extern int gFastKey;           // raw scan code last given to KeyRelease
extern int mouseen;            // set at start-up; nothing reads it
extern int SfxVol;             // effect volume, 0..64
extern int BlockTextureCount;  // 13
extern int EnemyTextureCount;  // 7
extern int ItemTextureCount;   // 3
extern int FotChange;          // frames towards the next walk frame
extern int Design;             // 1 in editor mode
extern int JumpPathNum;        // next JumpPath step, 0..60
extern int LastIdent;          // editor: index last highlighted for deleting
extern const int JumpPath[60]; // vertical steps of a jump, one a frame

extern TSndSample SndSample[4];
extern TLevelData LevelData;
extern TPlayerInfo Player;
extern TTexture Texture[13];
extern TEnemyInfo Enemy[7];
extern TItemInfo Item[3];
extern BITMAP *Vir1;             // play: the 320 x 200 off-screen frame
extern FONT *Pfont;              // score pop-up font, inside Dat
extern DATAFILE *Dat;            // the loaded font datafile
extern void *testmod;            // the music module
extern unsigned long playHandle; // the music's play handle
extern TItemPos *TempPos;        // editor: scratch copy while resizing

// Puts every record and global back to its value at program start
// (the bitmaps and arrays they point to are not released).
void reset_globals();
