// Definitions of the records and globals, with their start values.
#include "level/globals.h"

#include <cstring>

// Gives the state shared by play, editor and sound its storage and start values. Records without
// an initialiser start as zero bytes, the state reset_globals later restores by clearing them.
// Scalar start values are written twice, here and in reset_globals, so a change to one needs the
// other.
int gKey = 0;
std::atomic<int> gFastKey{0};
int mouseen = 1;
int SfxVol = 64;
// Bounds for a record's ident, so each must not exceed the length of its array below;
// reset_globals leaves all three alone.
int BlockTextureCount = 13;
int EnemyTextureCount = 7;
int ItemTextureCount = 3;
int FotChange = 0;
int Design = 0;
std::atomic<int> TestPlay{0};
std::atomic<int> PlayPaused{0};
std::atomic<int> JumpPathNum{0};
int LastIdent = 1000;
unsigned RestartXoff = 0;
unsigned RestartYoff = 0;

// The steps add up to 18 + 16 + 8 = 42 over the three rows. JumpPathNum may reach 60, which is
// past the last element.
const int JumpPath[60] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,
                          1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1,
                          0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1};

TSndSample SndSample[4];
TSndSample Fanfare;
TLevelData LevelData;
TPlayerInfo Player;
TTexture Texture[13];
TEnemyInfo Enemy[7];
TItemInfo Item[3];
BITMAP *Vir1 = nullptr;
FONT *Pfont = nullptr;
DATAFILE *Dat = nullptr;
void *testmod = nullptr;
unsigned long playHandle = 0;
TItemPos *TempPos = nullptr;

// Zeroes a record that holds atomics: they are lock-free words, so a byte
// clear gives the same state as value-initialisation.
template <typename T> static void zero_record(T &r)
{
    // Not an atomic store, so no other thread may use the record meanwhile.
    std::memset(static_cast<void *>(&r), 0, sizeof r);
}

void reset_globals()
{
    gKey = 0;
    gFastKey = 0;
    gfxmode = -1;
    joyen = 0;
    mouseen = 1;
    SfxVol = 64;
    FotChange = 0;
    Refr = 0;
    Design = 0;
    TestPlay = 0;
    PlayPaused = 0;
    JumpPathNum = 0;
    LastIdent = 1000;
    RestartXoff = 0;
    RestartYoff = 0;
    for (auto &s : SndSample) zero_record(s);
    zero_record(Fanfare);
    // Drops the section, picture and mask pointers too, so whatever they own must be released or
    // saved beforehand.
    zero_record(LevelData);
    zero_record(Player);
    for (auto &t : Texture) zero_record(t);
    for (auto &e : Enemy) zero_record(e);
    for (auto &i : Item) zero_record(i);
    Vir1 = nullptr;
    Pfont = nullptr;
    Dat = nullptr;
    testmod = nullptr;
    playHandle = 0;
    TempPos = nullptr;
}
