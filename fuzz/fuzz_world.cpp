// The fuzz targets' shared world: assets, fresh globals, scratch files,
// caught exits, left-open streams and the frame timer.
#include "fuzz_world.h"

#include <allegro.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "level/globals.h"
#include "level/levelmemory.h"
#include "level/loadlevel.h"
#include "level/textures.h"
#include "shell/exits.h"
#include "stream_wrap.h"

#ifndef VK_GAME_DIR
#define VK_GAME_DIR "build/game"
#endif

// The loaded assets, put back after every reset of the globals.
struct LoadedAssets {
    TTexture Texture[13];
    TEnemyInfo Enemy[7];
    TItemInfo Item[3];
    BITMAP *Player[6];
    BITMAP *Background;
    FONT *Pfont;
    DATAFILE *Dat;
};

// Filled once by fuzz_start and copied back by fresh_globals for each run. The bitmap pointers are
// copied, not the images, so all runs share the same pixels.
static LoadedAssets Assets;
static std::string ScratchDir;
static std::string ScratchPath;
static std::vector<FILE *> OpenStreams;
static std::vector<uint8_t> ReadBack;
static std::thread TimerThread;
static std::atomic<int> TimerStop{0};

// Opens the stream and keeps it in OpenStreams.
FILE *__wrap_fopen(const char *path, const char *mode)
{
    FILE *f = __real_fopen(path, mode);
    if (f) OpenStreams.push_back(f);
    return f;
}

// Opens the stream on the descriptor and keeps it in OpenStreams.
FILE *__wrap_fdopen(int fd, const char *mode)
{
    FILE *f = __real_fdopen(fd, mode);
    if (f) OpenStreams.push_back(f);
    return f;
}

// Forgets the stream and closes it.
int __wrap_fclose(FILE *stream)
{
    // Dropped from the list before the close, because the pointer is invalid afterwards and a
    // later open may hand out the same value.
    OpenStreams.erase(std::remove(OpenStreams.begin(), OpenStreams.end(), stream),
                      OpenStreams.end());
    return __real_fclose(stream);
}

// Copies the asset pointers out of the globals that load_textures filled.
static void keep_assets()
{
    std::copy(std::begin(Texture), std::end(Texture), Assets.Texture);
    std::copy(std::begin(Enemy), std::end(Enemy), Assets.Enemy);
    std::copy(std::begin(Item), std::end(Item), Assets.Item);
    BITMAP *frames[6] = {Player.Bitmap1, Player.Bitmap2, Player.Bitmap3,
                         Player.Bitmap4, Player.Bitmap5, Player.Bitmap6};
    std::copy(frames, frames + 6, Assets.Player);
    Assets.Background = LevelData.Background;
    Assets.Pfont = Pfont;
    Assets.Dat = Dat;
}

void fuzz_start()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) fuzz_fail("install_allegro failed");
    set_color_depth(8);
    // Images keep the depth of their file when loaded, which the PCX target checks.
    set_color_conversion(COLORCONV_NONE);
    // Throwing unwinds to the target's catch, so one refused file does not end the whole fuzzing
    // process. It is set before load_textures, whose exit is caught below.
    ExitHook = [](int code) { throw ExitCalled{code}; };
    if (!getenv("VK_FUZZ_VERBOSE") && !freopen("/dev/null", "w", stdout))
        fuzz_fail("cannot silence standard output");
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) fuzz_fail("getcwd failed");
    const char *dir = getenv("VK_GAME_DIR");
    if (chdir(dir ? dir : VK_GAME_DIR) != 0) fuzz_fail("cannot enter the game folder");
    set_level_memory_budget(FuzzLevelBudget);
    reset_globals();
    Design = 1;
    try {
        load_textures();
    } catch (const ExitCalled &) {
        fuzz_fail("the game's assets do not load");
    }
    keep_assets();
    // Relative paths used later count from the start folder again: the demo target builds its
    // level path from the default "build/game", which would not resolve from inside that folder.
    if (chdir(cwd) != 0) fuzz_fail("cannot go back to the start folder");
    screen = create_bitmap(320, 200);
    // A writable array, since mkdtemp replaces the X's in place.
    char scratch[] = "/tmp/vkfuzz.XXXXXX";
    if (!mkdtemp(scratch)) fuzz_fail("cannot make a scratch folder");
    ScratchDir = scratch;
    atexit([] {
        // With an error code remove_all reports a failed removal instead of throwing out of an
        // exit handler, which would terminate the program.
        std::error_code ignored;
        std::filesystem::remove_all(ScratchDir, ignored);
    });
}

void fresh_globals()
{
    reset_globals();
    std::copy(Assets.Texture, Assets.Texture + 13, Texture);
    std::copy(Assets.Enemy, Assets.Enemy + 7, Enemy);
    std::copy(Assets.Item, Assets.Item + 3, Item);
    Player.Bitmap1 = Assets.Player[0];
    Player.Bitmap2 = Assets.Player[1];
    Player.Bitmap3 = Assets.Player[2];
    Player.Bitmap4 = Assets.Player[3];
    Player.Bitmap5 = Assets.Player[4];
    Player.Bitmap6 = Assets.Player[5];
    LevelData.Background = Assets.Background;
    Pfont = Assets.Pfont;
    Dat = Assets.Dat;
    clear(screen);
}

// The returned pointer is into ScratchPath and holds only until the next call.
const char *write_level_file(const uint8_t *data, size_t size, const char *name)
{
    ScratchPath = ScratchDir + "/" + name;
    FILE *f = fopen(ScratchPath.c_str(), "wb");
    // The close is checked too, since buffered bytes may fail to reach the disk only then.
    if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        fuzz_fail("cannot write the scratch level file");
    return ScratchPath.c_str();
}

const uint8_t *read_level_file(const char *path, size_t *size)
{
    ReadBack.clear();
    FILE *f = fopen(path, "rb");
    if (!f) fuzz_fail("cannot read a scratch level file back");
    for (int c; (c = fgetc(f)) != EOF;) ReadBack.push_back((uint8_t)c);
    fclose(f);
    *size = ReadBack.size();
    return ReadBack.data();
}

// The line feed that ends a name counts as part of it: "AB" and a line feed give 6 + 3 + 16 = 25,
// and 19 bytes without one give 41. For short data the result can exceed size, so callers compare
// before using it as an offset.
size_t header_size(const uint8_t *data, size_t size)
{
    size_t name = 0;
    while (name < 19 && 6 + name < size)
        if (data[6 + name++] == '\n') break;
    return 6 + name + 2 + 14;
}

int close_left_streams()
{
    int n = OpenStreams.size();
    // The real close leaves OpenStreams alone; the wrapped one would erase from it during this
    // loop.
    for (FILE *f : OpenStreams) __real_fclose(f);
    OpenStreams.clear();
    return n;
}

void release_level()
{
    if (Vir1) destroy_bitmap(Vir1);
    Vir1 = nullptr;
    unload_level();
}

// Does not return, and callers rely on that, using pointers they have just tested. The abort also
// skips the exit handlers, so the scratch folder stays.
void fuzz_fail(const char *what)
{
    fprintf(stderr, "fuzz: %s\n", what);
    abort();
}

// Sets Refr each time the frame code has taken the last refresh, looking
// every 20 microseconds: frames shown run that fast, and the thread sleeps
// through the frames that show nothing.
static void timer_run()
{
    while (!TimerStop.load()) {
        if (Refr.load() == 0) WaitRefr();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

void frame_timer_arm(int on)
{
    if (on && !TimerThread.joinable()) {
        // Cleared before the thread starts, or a second arming would find the old 1 and end at
        // once.
        TimerStop = 0;
        TimerThread = std::thread(timer_run);
    } else if (!on && TimerThread.joinable()) {
        TimerStop = 1;
        // Joined before Refr is cleared, so the thread cannot set it again afterwards.
        TimerThread.join();
        Refr = 0;
    }
}
