// Entry point: start-up, the play frame loop or the editor, and shutdown.
#include <allegro.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "game/check.h"
#include "game/collections.h"
#include "game/demo.h"
#include "game/game.h"
#include "game/volume.h"
#include "level/globals.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "play/controls.h"
#include "play/options.h"
#include "play/play.h"
#include "shell/console.h"
#include "shell/events.h"
#include "shell/exits.h"
#include "shell/files.h"
#include "shell/input.h"
#include "shell/midas.h"
#include "shell/platform.h"
#include "shell/present.h"
#include "shell/settings.h"
#include "shell/signals.h"
#include "shell/sound_probe.h"
#include "shell/usage.h"

static const char GameName[] = "Vorkan Game 1";

// Opens /dev/null on each of fds 0-2 that is closed, so that the display's
// connection or a file opened later cannot take the place of standard
// input or output.
static void fill_closed_std_fds()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int null_fd = open("/dev/null", O_RDWR);
        if (null_fd >= 0 && null_fd != fd) {
            dup2(null_fd, fd);
            close(null_fd);
        }
    }
}

// A demo the command line asks for: --record FILE [LEVEL], --playdemo
// FILE, or --timedemo FILE with --nodraw before or after FILE.
struct DemoOptions {
    const char *option = nullptr; // null: no demo
    const char *file = nullptr;
    const char *level = nullptr; // --record's level, null for the default
    int nodraw = 0;
};

// Reads the demo options from the arguments after the first; returns 0,
// having said why on stderr, when the file is missing or something
// follows that has no place there.
static int read_demo_options(int argc, char **argv, DemoOptions &demo)
{
    demo.option = argv[1];
    const int timing = strcmp(argv[1], "--timedemo") == 0;
    int extra = 0;
    for (int i = 2; i < argc; i++) {
        if (timing && !demo.nodraw && strcmp(argv[i], "--nodraw") == 0)
            demo.nodraw = 1;
        else if (!demo.file)
            demo.file = argv[i];
        else if (strcmp(argv[1], "--record") == 0 && !demo.level)
            demo.level = argv[i];
        else
            extra = 1;
    }
    if (demo.file && !extra) return 1;
    fprintf(stderr, "vkgame: %s %s; see vkgame --help\n", argv[1],
            demo.file ? "takes no more arguments" : "needs a demo file");
    return 0;
}

// 1 when the first argument is one of the demo options.
static int demo_option(int argc, char **argv)
{
    if (argc < 2) return 0;
    for (const char *option : {"--record", "--playdemo", "--timedemo"})
        if (strcmp(argv[1], option) == 0) return 1;
    return 0;
}

// Starts the sound layer: module loaded, frame timer registered, 4 effect channels.
static void start_sound()
{
    MIDASstartup();
    MIDASdetectSoundCard();
    if (!MIDASinit()) MIDASerror();
    if (!MIDASopenChannels(9)) MIDASerror();
    testmod = MIDASloadModule(find_data_file("testmod.mod").c_str());
    if (!testmod) MIDASerror();
    MIDASsetTimerCallbacks(120000, 1, WaitRefr, nullptr, nullptr);
    if (!MIDASallocAutoEffectChannels(4)) MIDASerror();
}

// Installs the key callback; the mouse comes with the window, and so do
// the pads, which are first read once it is open.
static void install_input()
{
    install_controls();
    mouseen = 1;
    joyen = 1;
}

// Prints the banner and the key help.
static void print_banner()
{
    printf("%s\n---------------------------\n\n", GameName);
    printf("e, Upp   - Jump\nf, Right   - Right\ns, Left   - Left\nEsc - Quit\n\n");
}

// Reads the settings (the sound takes their volumes) and opens the game's
// window for its 320 x 200, 256-colour pictures.
static void set_game_mode()
{
    load_settings();
    apply_volumes();
    if (!present_open()) equit("Setting VGA graphics mode (320*200*256c)!");
    gfxmode = GFX_VGA;
    if (joyen) open_pads();
}

// Play set-up beyond the records: the palette and the music.
static void start_play()
{
    play_setup();
    set_palette(Texture[0].Pal);
    playHandle = MIDASplayModule(testmod, 1);
    if (playHandle == 0) MIDASerror();
}

// Stops the sound (play), releases the assets, closes the window (the text
// mode) and the pads and the platform's libraries.
static void shutdown()
{
    if (!Design) {
        MIDASstopModule(playHandle);
        MIDASfreeModule(testmod);
        MIDASclose();
    }
    remove_textures();
    if (!Design) MIDASfreeSample(play_options().fanfare);
    present_close();
    printf("Back to DOS!\n");
    if (joyen) close_pads();
    stop_platform();
}

// vkgame --check LEVEL|DIR: the crossing check, with no window and no sound;
// the level's images are loaded in the editor's way, without the effects.
static int check_option(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "vkgame: --check takes one level or pack folder; see vkgame --help\n");
        return 1;
    }
    std::string why;
    if (!start_platform(why, 0)) {
        fprintf(stderr, "vkgame: --check: %s\n", why.c_str());
        return 1;
    }
    Design = 1;
    load_textures();
    Design = 0;
    const int code = check_levels(argv[2]);
    remove_textures();
    stop_platform();
    return code;
}

int main(int argc, char **argv)
{
    fill_closed_std_fds();
    if (argc > 1 && strcmp(argv[1], "--help") == 0) return print_help();
    if (argc > 1 && strcmp(argv[1], "--version") == 0) return print_version();
    if (argc > 1 && strcmp(argv[1], "--check") == 0) return check_option(argc, argv);
    DemoOptions demo;
    if (demo_option(argc, argv) && !read_demo_options(argc, argv, demo)) return 1;
    const int recording = demo.option && strcmp(demo.option, "--record") == 0;
    catch_stop_signals();
    wake_on_stop_signals();
    buffer_console();
    clrscr();
    Design = argc > 1 && strcmp(argv[1], "create") == 0;
    // vkgame --pack DIR: the pack's levels in the place of the series.
    const int pack = argc > 1 && strcmp(argv[1], "--pack") == 0;
    if (pack && argc != 3) {
        fprintf(stderr, "vkgame: --pack takes one pack folder; see vkgame --help\n");
        return 1;
    }
    gfxmode = -1;
    // Play begins with the level named on the command line (a bare name
    // looked for like any other file) or with the series' first; a
    // recording with the level it records (level1.lev by default), a
    // playback with the demo's (below). The editor edits the level it is
    // given, or level1.lev in the current directory, so it never writes
    // into the data folder.
    std::string level_file;
    if (Design)
        level_file = argc > 2 ? argv[2] : "level1.lev";
    else if (recording)
        level_file = demo_level(demo.level ? demo.level : "level1.lev");
    else if (pack && (level_file = first_pack_level(argv[2])).empty()) {
        fprintf(stderr, "vkgame: the pack %s names no level (its series.txt)\n", argv[2]);
        return 1;
    } else if (!demo.option && !pack)
        level_file = first_level(argc > 1 ? argv[1] : nullptr);
    char *file = level_file.data();

    // The sound device is probed in a child process while the platform
    // starts. A timing without drawing shows nothing, so it needs no display.
    name_session_bus();
    start_sound_probe();
    std::string why;
    if (!start_platform(why, !demo.nodraw)) {
        stop_sound_probe();
        printf("Error!\n  - Cant start the graphics library: %s\nSorry abaout that...",
               why.c_str());
        return 1;
    }
    set_caption(GameName);
    start_sound();
    install_input();
    // A sound back end may catch Ctrl+C and kill for a quit event nobody
    // reads: their plain action again, for the signal thread.
    reclaim_stop_signals();
    print_banner();
    clear_keys();
    gKey = 0;
    load_textures();
    // Play runs the game's own way; its one option is the fanfare, loaded
    // after the effects.
    if (!Design) {
        PlayOptions options;
        options.fanfare = load_fanfare();
        if (!options.fanfare) MIDASerror();
        set_play_options(options);
    }
    if (demo.option && !recording) {
        level_file = demo_level(
            open_demo_playback(demo.file, strcmp(demo.option, "--timedemo") == 0, demo.nodraw)
                .c_str());
        file = level_file.data();
    }
    if (!Design) load_level(file);
    if (demo.option && !recording) check_demo_level(file);
    if (recording) open_demo_recording(demo.file, demo.level ? demo.level : "level1.lev", file);
    printf("\n[Starting VK Game 1!]\n  - Switching to graphics mode... Press [Enter]\n");
    wait_prompt_key();
    // A timing without drawing shows nothing: no window opens.
    if (!demo.nodraw) set_game_mode();
    if (Design) {
        design_new_level(file);
    } else {
        start_play();
        start_demo();
        play_game();
        finish_demo();
    }
    shutdown();
    print_demo_end();
    // A stop signal ended the loops as the close button does; the process
    // then ends by that signal, so that its starter sees what stopped it.
    if (stop_signal()) end_by_stop_signal();
    return 0;
}
