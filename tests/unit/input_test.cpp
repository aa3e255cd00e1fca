// Key translation from SDL's key events into the key callback's scan codes
// and the key buffer's codes, and the keyboard callback's effect on the
// records.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "level/globals.h"
#include "play/controls.h"
#include "resets.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/keycodes.h"

namespace {

// Hands the input one key event, and the text SDL sends after a press
// that types some.
void key_event(SDL_Keycode sym, Uint16 mod, int down, const char *text = "")
{
    // The event starts zeroed, so repeat stays 0; the test of a held key builds its own event
    // instead.
    SDL_KeyboardEvent e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.keysym.sym = sym;
    e.keysym.mod = mod;
    input_key_event(e);
    // The text goes in after the press because it belongs to the press before it: text with no
    // such press types nothing, as a later test checks. An empty string stands for a key that
    // makes SDL send no text, and a release sends none either.
    if (down && *text) {
        SDL_TextInputEvent t{};
        t.type = SDL_TEXTINPUT;
        snprintf(t.text, sizeof t.text, "%s", text);
        input_text_event(t);
    }
}

// The codes the callback saw, in order.
std::vector<int> Seen;
// Seen is shared by the tests in this file, so a test that compares it clears it first.
void note_key(int key)
{
    Seen.push_back(key);
}

// Arrows and keypad digits share one scan code, so Up and keypad 8 both give 0x48, and a key with
// no PC code gives 0. The second half sends presses through the buffer and reads them back in the
// order they were typed.
TEST(KeyCodes, LibraryKeysBecomePcScanCodes)
{
    struct {
        SDL_Keycode sdl;
        int pc;
    } cases[] = {{SDLK_ESCAPE, 0x01}, {SDLK_e, 0x12},    {SDLK_s, 0x1F},      {SDLK_f, 0x21},
                 {SDLK_b, 0x30},      {SDLK_d, 0x20},    {SDLK_UP, 0x48},     {SDLK_KP_8, 0x48},
                 {SDLK_DOWN, 0x50},   {SDLK_KP_2, 0x50}, {SDLK_LEFT, 0x4B},   {SDLK_KP_4, 0x4B},
                 {SDLK_RIGHT, 0x4D},  {SDLK_KP_6, 0x4D}, {SDLK_RETURN, 0x1C}, {SDLK_UNKNOWN, 0}};
    for (auto c : cases) EXPECT_EQ(pc_scancode(c.sdl), c.pc) << "key " << c.sdl;
    reset_input();
    key_event(SDLK_ESCAPE, 0, 1);
    key_event(SDLK_b, 0, 1, "b");
    key_event(SDLK_b, KMOD_LSHIFT, 1, "B");
    key_event(SDLK_e, 0, 1, "e");
    // A buffered code is the scan code times 256 plus the character: Escape is 1 * 256 + 27 = 283,
    // and b is 0x30 * 256 + 98 = 12386.
    EXPECT_EQ(read_key(), 283);
    EXPECT_EQ(read_key(), 12386);
    // Shift changes only the low byte, from 0x62 to 0x42; the scan code 0x30 stays.
    EXPECT_EQ(read_key(), 0x3042);
    EXPECT_EQ(read_key(), 0x1265);
    reset_input();
}

// Every key the game reads, as a press with Shift, Ctrl or Alt where it
// matters: the key buffer's code, the Shift and Ctrl it was pressed with,
// and the callback's scan code of the press.
TEST(KeyCodes, EveryKeyTheGameReads)
{
    const int S = KB_SHIFT_FLAG, C = KB_CTRL_FLAG;
    struct {
        const char *what;
        SDL_Keycode sym;
        Uint16 mod;
        const char *text;
        // `code` has the scan code in the high byte and the character in the low one, so Ctrl+Z is
        // 0x2C00 + 0x1A. `callback` is -1 for a key that must not reach the callback at all.
        int code, shifts, callback;
    } keys[] = {
        {"Escape", SDLK_ESCAPE, 0, "", 0x011B, 0, 0x01},
        {"Shift+Escape", SDLK_ESCAPE, KMOD_LSHIFT, "", 0x011B, S, 0x01},
        {"b moves the view", SDLK_b, 0, "b", 0x3062, 0, 0x30},
        {"Shift+b does not", SDLK_b, KMOD_RSHIFT, "B", 0x3042, S, 0x30},
        {"Caps Lock b does not", SDLK_b, KMOD_CAPS, "B", 0x3042, 0, 0x30},
        {"p", SDLK_p, 0, "p", 0x1970, 0, 0x19},
        {"P", SDLK_p, KMOD_LSHIFT, "P", 0x1950, S, 0x19},
        {"e", SDLK_e, 0, "e", 0x1265, 0, 0x12},
        {"Alt+e", SDLK_e, KMOD_LALT, "e", 0x1200, 0, 0x12},
        {"Ctrl+e", SDLK_e, KMOD_LCTRL, "", 0x1205, C, 0x12},
        {"d", SDLK_d, 0, "d", 0x2064, 0, 0x20},
        {"s", SDLK_s, 0, "s", 0x1F73, 0, 0x1F},
        {"f", SDLK_f, 0, "f", 0x2166, 0, 0x21},
        {"g", SDLK_g, 0, "g", 0x2267, 0, 0x22},
        {"n", SDLK_n, 0, "n", 0x316E, 0, 0x31},
        {"Up", SDLK_UP, 0, "", 0x4800, 0, 0x48},
        {"Down", SDLK_DOWN, 0, "", 0x5000, 0, 0x50},
        {"Left", SDLK_LEFT, 0, "", 0x4B00, 0, 0x4B},
        {"Right", SDLK_RIGHT, 0, "", 0x4D00, 0, 0x4D},
        {"Ctrl+Right", SDLK_RIGHT, KMOD_RCTRL, "", 0x4D00, C, 0x4D},
        {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, "8", 0x4838, 0, 0x48},
        {"keypad 8, Num Lock off", SDLK_KP_8, 0, "", 0x4800, 0, 0x48},
        {"keypad 4", SDLK_KP_4, 0, "", 0x4B00, 0, 0x4B},
        {"keypad 6", SDLK_KP_6, 0, "", 0x4D00, 0, 0x4D},
        {"keypad 2", SDLK_KP_2, 0, "", 0x5000, 0, 0x50},
        {"F5", SDLK_F5, 0, "", 0x3F00, 0, 0x3F},
        {"Shift+F5", SDLK_F5, KMOD_LSHIFT, "", 0x3F00, S, 0x3F},
        {"Page Up", SDLK_PAGEUP, 0, "", 0x4900, 0, 0x49},
        {"Page Down", SDLK_PAGEDOWN, 0, "", 0x5100, 0, 0x51},
        {"Home", SDLK_HOME, 0, "", 0x4700, 0, 0x47},
        {"End", SDLK_END, 0, "", 0x4F00, 0, 0x4F},
        {"Ctrl+Z", SDLK_z, KMOD_LCTRL, "", 0x2C1A, C, 0x2C},
        {"Ctrl+Y", SDLK_y, KMOD_LCTRL, "", 0x1519, C, 0x15},
        {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "", 0x2C1A, C | S, 0x2C},
        {"Enter", SDLK_RETURN, 0, "", 0x1C0D, 0, 0x1C},
        {"keypad Enter", SDLK_KP_ENTER, 0, "", 0x1C0D, 0, 0x1C},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, "", 0x1C00, 0, 0x1C},
        {"Backspace", SDLK_BACKSPACE, 0, "", 0x0E08, 0, 0x0E},
        {"Delete", SDLK_DELETE, 0, "", 0x537F, 0, 0x53},
        {"space", SDLK_SPACE, 0, " ", 0x3920, 0, 0x39},
        {"Shift+1 types the layout's !", SDLK_1, KMOD_LSHIFT, "!", 0x0221, S, 0x02},
        {"a letter of U+0080 to U+00FF", SDLK_QUOTE, 0, "\xC3\xA4", 0x28E4, 0, 0x28},
        {"a letter further out", SDLK_QUOTE, 0, "\xE2\x82\xAC", 0x285E, 0, 0x28},
        {"F11", SDLK_F11, 0, "", 0x5700, 0, 0x57},
        {"Pause, which has no PC code", SDLK_PAUSE, 0, "", 0x0000, 0, -1},
    };
    reset_input();
    set_key_callback(note_key);
    // Each round reads its one code and lets the key go, so the next key starts with an empty
    // buffer.
    for (auto k : keys) {
        SCOPED_TRACE(k.what);
        Seen.clear();
        key_event(k.sym, k.mod, 1, k.text);
        // ASSERT rather than EXPECT, so that read_key is called only when a code is waiting.
        ASSERT_TRUE(key_waiting());
        const int code = read_key();
        EXPECT_EQ(code, k.code) << std::hex << code;
        // The code alone cannot tell Escape from Shift+Escape, as both are 0x011B; the flags kept
        // with the press do.
        EXPECT_EQ(pressed_shifts(code), k.shifts);
        EXPECT_FALSE(key_waiting()) << "one code a press";
        // Pause leaves Seen empty yet still buffers a code, and that code is 0. A reader must
        // therefore ask key_waiting whether a key is there and not test the code for zero.
        EXPECT_EQ(Seen, k.callback < 0 ? std::vector<int>{} : std::vector<int>{k.callback});
        // The release carries no modifiers, even for a key pressed with Shift: its callback code
        // comes from the key alone, such as 0x30 | 0x80 = 0xB0 for b.
        key_event(k.sym, 0, 0);
        EXPECT_FALSE(key_waiting()) << "a release buffers nothing";
        // The guard also keeps back() from being called on an empty vector, which is undefined.
        if (k.callback >= 0) { EXPECT_EQ(Seen.back(), k.callback | 0x80); }
    }
    reset_input();
}

TEST(KeyCodes, ModifiersAndRepeats)
{
    reset_input();
    set_key_callback(note_key);
    Seen.clear();
    key_event(SDLK_LSHIFT, KMOD_LSHIFT, 1);
    // As in SDL, `mod` holds the state after the event: a modifier's own press already includes it
    // and its release no longer does. key_shifts has to follow that through both presses and both
    // releases.
    key_event(SDLK_LCTRL, KMOD_LSHIFT | KMOD_LCTRL, 1);
    EXPECT_FALSE(key_waiting()) << "Shift and Ctrl go into no code";
    EXPECT_EQ(key_shifts, KB_SHIFT_FLAG | KB_CTRL_FLAG);
    // The callback does see the modifiers as keys of their own, although the buffer gets nothing
    // for them.
    EXPECT_EQ(Seen, (std::vector<int>{0x2A, 0x1D}));
    key_event(SDLK_LCTRL, KMOD_LSHIFT, 0);
    key_event(SDLK_LSHIFT, 0, 0);
    EXPECT_EQ(key_shifts, 0);

    // A held key repeats as presses, each into the callback and the buffer.
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.state = SDL_PRESSED;
    e.keysym.sym = SDLK_RIGHT;
    Seen.clear();
    // The same press goes in twice and only `repeat` differs. Both must count, or holding an arrow
    // would move just one step.
    input_key_event(e);
    e.repeat = 1;
    input_key_event(e);
    EXPECT_EQ(Seen, (std::vector<int>{0x4D, 0x4D}));
    EXPECT_EQ(read_key(), 0x4D00);
    EXPECT_EQ(read_key(), 0x4D00);

    // Text with no press before it types nothing; a key read at once keeps
    // its own character.
    SDL_TextInputEvent t{};
    snprintf(t.text, sizeof t.text, "x");
    // Both Right presses have been read by now, so no buffered key is left that could take this
    // character.
    input_text_event(t);
    EXPECT_FALSE(key_waiting());
    reset_input();
}

// The last argument of key_character tells whether text events will come. With 0 the character is
// worked out from the key and modifiers: Shift and Caps Lock cancel each other, and Ctrl+e gives
// 5, the letter's place in the alphabet.
TEST(KeyCodes, CharactersWithoutTextEvents)
{
    struct {
        SDL_Keycode sym;
        Uint16 mod;
        int c;
    } cases[] = {{SDLK_e, 0, 'e'},         {SDLK_e, KMOD_LSHIFT, 'E'},
                 {SDLK_e, KMOD_CAPS, 'E'}, {SDLK_e, KMOD_CAPS | KMOD_RSHIFT, 'e'},
                 {SDLK_e, KMOD_LCTRL, 5},  {SDLK_e, KMOD_LALT, 0},
                 {SDLK_1, 0, '1'},         {SDLK_SPACE, 0, ' '},
                 {SDLK_ESCAPE, 0, 27},     {SDLK_RETURN, 0, 13},
                 {SDLK_KP_ENTER, 0, 13},   {SDLK_BACKSPACE, 0, 8},
                 {SDLK_TAB, 0, 9},         {SDLK_DELETE, 0, 127},
                 {SDLK_F5, 0, 0},          {SDLK_KP_8, 0, 0},
                 {SDLK_UP, 0, 0}};
    for (auto c : cases) {
        EXPECT_EQ(key_character(c.sym, c.mod, 0), c.c) << c.sym << " mod " << c.mod;
        // With text events on, printable characters are left to the text, and so are keys that
        // give 0, unless Alt is held. So e (101) becomes TextCharacter, Escape (27) and Delete
        // (127) keep their own value, and Alt+e stays 0.
        const int from_text = (c.c >= 32 && c.c < 127) || (c.c == 0 && !(c.mod & KMOD_LALT));
        EXPECT_EQ(key_character(c.sym, c.mod, 1), from_text ? TextCharacter : c.c)
            << "with text events, " << c.sym;
    }
}

// Despite its name, KeyRelease takes presses as well: bit 0x80 marks a release. The tests call it
// directly, without SDL or the buffer.
class KeyReleaseTest : public ::testing::Test {
protected:
    void SetUp() override { reset_globals(); }
    static void press(int code) { KeyRelease(code); }
    static void release(int code) { KeyRelease(code | 0x80); }
};

TEST_F(KeyReleaseTest, PairedKeysShareOneFlag)
{
    press(0x1F);
    EXPECT_EQ(Player.xdec, 1);
    EXPECT_EQ(Player.Dir, 1);
    press(0x4B);
    release(0x4B);
    EXPECT_EQ(Player.xdec, 0) << "the release of Left clears the flag although S is held";
    press(0x1F);
    // With both directions held, both flags are set and Dir follows the later press.
    press(0x21);
    EXPECT_EQ(Player.xdec, 1);
    EXPECT_EQ(Player.xinc, 1);
    EXPECT_EQ(Player.Dir, 0);
    EXPECT_EQ(gFastKey, 0x21);
    release(0x21);
    // gFastKey keeps the raw code with the release bit in it: 0x21 | 0x80 = 0xA1.
    EXPECT_EQ(gFastKey, 0xA1);
}

TEST_F(KeyReleaseTest, JumpStartsOnlyFromTheGround)
{
    Player.x = 40;
    Player.y = 90;
    // A path position other than 0, so that the reset to 0 at the start of a jump can be seen.
    JumpPathNum = 33;
    Player.fall = 1;
    press(0x12);
    EXPECT_EQ(Player.jump, 0);
    Player.fall = 0;
    press(0x48);
    EXPECT_EQ(Player.jump, 1);
    EXPECT_EQ(JumpPathNum, 0);
    EXPECT_EQ(Player.jumpx, 40u);
    EXPECT_EQ(Player.jumpy, 90u);
    // Stands for a jump under way; a second start would put it back to 0.
    JumpPathNum = 12;
    press(0x12);
    EXPECT_EQ(JumpPathNum, 12) << "no new jump while one rises";
    EXPECT_EQ(LevelData.ydec, 0) << "no scroll request in play";
}

TEST_F(KeyReleaseTest, EditorArrowsAreScrollRequests)
{
    // Design turns the arrow codes from the player's flags to the level's scroll flags; the checks
    // after the loop show that the player's stay untouched.
    Design = 1;
    struct {
        int code;
        int *flag;
    } arrows[] = {{0x4B, &LevelData.xdec},
                  {0x4D, &LevelData.xinc},
                  {0x48, &LevelData.ydec},
                  {0x50, &LevelData.yinc}};
    for (auto a : arrows) {
        press(a.code);
        EXPECT_EQ(*a.flag, 1) << a.code;
        release(a.code);
        EXPECT_EQ(*a.flag, 0) << a.code;
    }
    EXPECT_EQ(Player.xdec, 0);
    EXPECT_EQ(Player.xinc, 0);
}

// Puts an SDL key or mouse button event into SDL's queue, as the window
// sends it.
void queue_key(SDL_Keycode sym, int down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // SDL copies the event into its queue, so the local may end here.
    SDL_PushEvent(&e);
}
void queue_button(int down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST(EventPump, KeysPressedAndLetGoInOnePumpAndAroundAQuickClick)
{
    reset_all();
    // The queue needs the events subsystem before the first push; the matching quit is at the end
    // of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    install_controls();
    // Up and Pause, each let go in the same pump: the jump starts, the pause
    // is counted, Up is buffered.
    queue_key(SDLK_UP, 1);
    queue_key(SDLK_UP, 0);
    queue_key(SDLK_PAUSE, 1);
    queue_key(SDLK_PAUSE, 0);
    // Cleared so that the check below can only pass on a key that get_input stored.
    gKey = 0;
    get_input();
    EXPECT_EQ(Player.jump, 1);
    EXPECT_EQ(pause_requests(), 1);
    EXPECT_EQ(gKey >> 8, 0x48);
    // A key typed between a quick click's press and release waits with the
    // release for the next pump, after the pass that sees the press.
    clear_keys();
    // If one pump took all four events, mouse_b would be back at 0 before the caller could see the
    // click. So the first pump stops short of the key, and the second delivers the key and the
    // release together.
    queue_button(1);
    queue_key(SDLK_e, 1);
    queue_key(SDLK_e, 0);
    queue_button(0);
    pump_events();
    EXPECT_EQ(mouse_b, 1);
    EXPECT_FALSE(key_waiting());
    pump_events();
    EXPECT_EQ(mouse_b, 0);
    // No text event was queued, so the low byte 0x65 comes from the key itself.
    EXPECT_EQ(read_key(), 0x1265);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    reset_all();
}

} // namespace
