// Library key numbers to PC (set 1) scan codes.
#include "shell/keycodes.h"

#include <allegro.h>

struct KeyPair {
    int allegro;
    int pc;
};

// Keys with a PC scan code. The cursor keys share the keypad's codes, as on
// a PC keyboard, so the keypad's 8, 2, 4 and 6 act as the arrows.
static const KeyPair KeyTable[] = {
    {KEY_ESC, 0x01},       {KEY_1, 0x02},          {KEY_2, 0x03},          {KEY_3, 0x04},
    {KEY_4, 0x05},         {KEY_5, 0x06},          {KEY_6, 0x07},          {KEY_7, 0x08},
    {KEY_8, 0x09},         {KEY_9, 0x0A},          {KEY_0, 0x0B},          {KEY_MINUS, 0x0C},
    {KEY_EQUALS, 0x0D},    {KEY_BACKSPACE, 0x0E},  {KEY_TAB, 0x0F},        {KEY_Q, 0x10},
    {KEY_W, 0x11},         {KEY_E, 0x12},          {KEY_R, 0x13},          {KEY_T, 0x14},
    {KEY_Y, 0x15},         {KEY_U, 0x16},          {KEY_I, 0x17},          {KEY_O, 0x18},
    {KEY_P, 0x19},         {KEY_OPENBRACE, 0x1A},  {KEY_CLOSEBRACE, 0x1B}, {KEY_ENTER, 0x1C},
    {KEY_LCONTROL, 0x1D},  {KEY_A, 0x1E},          {KEY_S, 0x1F},          {KEY_D, 0x20},
    {KEY_F, 0x21},         {KEY_G, 0x22},          {KEY_H, 0x23},          {KEY_J, 0x24},
    {KEY_K, 0x25},         {KEY_L, 0x26},          {KEY_COLON, 0x27},      {KEY_QUOTE, 0x28},
    {KEY_TILDE, 0x29},     {KEY_LSHIFT, 0x2A},     {KEY_BACKSLASH, 0x2B},  {KEY_Z, 0x2C},
    {KEY_X, 0x2D},         {KEY_C, 0x2E},          {KEY_V, 0x2F},          {KEY_B, 0x30},
    {KEY_N, 0x31},         {KEY_M, 0x32},          {KEY_COMMA, 0x33},      {KEY_STOP, 0x34},
    {KEY_SLASH, 0x35},     {KEY_RSHIFT, 0x36},     {KEY_ASTERISK, 0x37},   {KEY_ALT, 0x38},
    {KEY_SPACE, 0x39},     {KEY_CAPSLOCK, 0x3A},   {KEY_F1, 0x3B},         {KEY_F2, 0x3C},
    {KEY_F3, 0x3D},        {KEY_F4, 0x3E},         {KEY_F5, 0x3F},         {KEY_F6, 0x40},
    {KEY_F7, 0x41},        {KEY_F8, 0x42},         {KEY_F9, 0x43},         {KEY_F10, 0x44},
    {KEY_NUMLOCK, 0x45},   {KEY_SCRLOCK, 0x46},    {KEY_7_PAD, 0x47},      {KEY_HOME, 0x47},
    {KEY_8_PAD, 0x48},     {KEY_UP, 0x48},         {KEY_9_PAD, 0x49},      {KEY_PGUP, 0x49},
    {KEY_MINUS_PAD, 0x4A}, {KEY_4_PAD, 0x4B},      {KEY_LEFT, 0x4B},       {KEY_5_PAD, 0x4C},
    {KEY_6_PAD, 0x4D},     {KEY_RIGHT, 0x4D},      {KEY_PLUS_PAD, 0x4E},   {KEY_1_PAD, 0x4F},
    {KEY_END, 0x4F},       {KEY_2_PAD, 0x50},      {KEY_DOWN, 0x50},       {KEY_3_PAD, 0x51},
    {KEY_PGDN, 0x51},      {KEY_0_PAD, 0x52},      {KEY_INSERT, 0x52},     {KEY_DEL_PAD, 0x53},
    {KEY_DEL, 0x53},       {KEY_BACKSLASH2, 0x56}, {KEY_F11, 0x57},        {KEY_F12, 0x58},
    {KEY_RCONTROL, 0x1D},  {KEY_ALTGR, 0x38},      {KEY_SLASH_PAD, 0x35},  {KEY_ENTER_PAD, 0x1C},
    {KEY_LWIN, 0x5B},      {KEY_RWIN, 0x5C},       {KEY_MENU, 0x5D},
};

int pc_scancode(int allegro_key)
{
    for (const KeyPair &k : KeyTable)
        if (k.allegro == allegro_key) return k.pc;
    return 0;
}

int pc_keycode(int allegro_readkey)
{
    return pc_scancode(allegro_readkey >> 8) << 8 | (allegro_readkey & 0xFF);
}

int fullscreen_key(int allegro_key, int shifts)
{
    return allegro_key == KEY_F11 || (allegro_key == KEY_ENTER && (shifts & KB_ALT_FLAG));
}

int pause_key(int allegro_key)
{
    return allegro_key == KEY_PAUSE;
}
