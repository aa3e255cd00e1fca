// Definitions of the records and globals; reset_globals() gives them their
// start values, at program start and whenever a test asks.
#include "level/globals.h"

int gKey;
int gFastKey;
int mouseen;
int SfxVol;
int BlockTextureCount;
int EnemyTextureCount;
int ItemTextureCount;
int FotChange;
int Design;
int JumpPathNum;
int LastIdent;

// The steps add up to 18 + 16 + 8 = 42 over the three rows. JumpPathNum may reach 60, which is
// past the last element.
const int JumpPath[60] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,
                          1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1,
                          0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1};

TSndSample SndSample[4];
TLevelData LevelData;
TPlayerInfo Player;
TTexture Texture[13];
TEnemyInfo Enemy[7];
TItemInfo Item[3];
BITMAP *Vir1;
FONT *Pfont;
DATAFILE *Dat;
void *testmod;
unsigned long playHandle;
TItemPos *TempPos;

void reset_globals()
{
    gKey = 0;
    gFastKey = 0;
    mouseen = 1;
    SfxVol = 64;
    BlockTextureCount = 13;
    EnemyTextureCount = 7;
    ItemTextureCount = 3;
    FotChange = 0;
    Design = 0;
    JumpPathNum = 0;
    LastIdent = 1000;
    for (auto &s : SndSample) s = {};
    LevelData = {};
    Player = {};
    for (auto &t : Texture) t = {};
    for (auto &e : Enemy) e = {};
    for (auto &i : Item) i = {};
    Vir1 = nullptr;
    Pfont = nullptr;
    Dat = nullptr;
    testmod = nullptr;
    playHandle = 0;
    TempPos = nullptr;
}

// The start values, given once before main runs. Nothing reads these
// globals while the program's statics are made.
[[maybe_unused]] static const int Started = (reset_globals(), 0);
