// The autosave's timing, its writer thread, and its restore.
#include "editor/autosave.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "editor/question.h"
#include "editor/select.h"
#include "editor/state.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelbuild.h"
#include "level/levelfile.h"
#include "level/levelmemory.h"
#include "shell/regular_file.h"

// Milliseconds since some fixed moment, from the steady clock.
static long long steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long (*AutosaveClock)() = steady_ms;

// The autosave's file, and the level file beside it.
static std::string Path, Level;
// level_changes() when the autosave last took the level's bytes (or the
// level was opened, or the autosave restored).
static unsigned long Taken = 0;
// 1 once the autosave's file holds a state of this session's level.
static int Holds = 0;
// 1 while the question about an older session's autosave is unanswered:
// that autosave is then let be.
static int Unanswered = 0;
// When the level first changed after the bytes were last taken; -1 while
// it has not.
static long long ChangedAt = -1;

// The writer thread's state: a write under way, and a write that failed
// and has not been told yet. The lock and its condition are made once and
// never destroyed, so that a thread still writing while the program ends
// (through a fatal error) never meets them gone.
static std::mutex &Lock = *new std::mutex;
static std::condition_variable &Ended = *new std::condition_variable;
static int Writing = 0;
static int Failed = 0;

std::string autosave_path()
{
    return Path;
}

// The permission bits of the level file, for its autosave; -1 without one.
static int level_mode()
{
    struct stat st;
    return stat(Level.c_str(), &st) == 0 ? (int)(st.st_mode & 0666) : -1;
}

// Writes the bytes to the autosave's file, on the writer thread.
static void write_in_background(std::string path, std::vector<unsigned char> bytes, int mode)
{
    const int ok = replace_file(path, bytes, mode);
    std::lock_guard<std::mutex> hold(Lock);
    Writing = 0;
    Failed |= !ok;
    Ended.notify_all();
}

void finish_autosave()
{
    std::unique_lock<std::mutex> hold(Lock);
    Ended.wait(hold, [] { return !Writing; });
}

// Takes the level's bytes now and starts their write.
static void write_autosave()
{
    finish_autosave();
    // The older session's autosave is written over now: this one's holds more.
    Unanswered = 0;
    std::vector<unsigned char> bytes = level_file_bytes();
    Taken = level_changes();
    ChangedAt = -1;
    std::lock_guard<std::mutex> hold(Lock);
    if (bytes.empty()) {
        Failed = 1;
        return;
    }
    Holds = 1;
    Writing = 1;
    std::thread(write_in_background, Path, std::move(bytes), level_mode()).detach();
}

// 1 when the level holds edits that the autosave's file does not: changed
// since its bytes were taken, and either edited or autosaved before.
static int unsaved_edits()
{
    return level_changes() != Taken && (level_edited() || Holds);
}

void autosave_pass()
{
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (Failed && !Writing) {
            Failed = 0;
            show_notice("The autosave could not be written!");
        }
    }
    if (!unsaved_edits()) {
        ChangedAt = -1;
        return;
    }
    const long long now = AutosaveClock();
    if (ChangedAt < 0) ChangedAt = now;
    if (now - ChangedAt >= AutosaveDelay) write_autosave();
}

int autosave_wait()
{
    if (!unsaved_edits()) return -1;
    if (ChangedAt < 0) return 0;
    const long long left = ChangedAt + AutosaveDelay - AutosaveClock();
    return left > 0 ? (int)left : 0;
}

void autosave_now()
{
    if (unsaved_edits()) write_autosave();
}

void remove_autosave()
{
    finish_autosave();
    if (!Unanswered) unlink(Path.c_str());
}

// Reads the autosave's level in place of the level, as one step of the
// undo record; returns 0, the level as it was, when the file is not a
// whole level or too large for the memory.
static int read_autosave()
{
    FILE *F = open_regular_file(Path.c_str());
    if (!F) return 0;
    long size = fseek(F, 0, SEEK_END) == 0 ? ftell(F) : -1;
    rewind(F);
    if (size < 41 || !read_magic(F)) {
        fclose(F);
        return 0;
    }
    const TLevelState before = level_state();
    read_header(F, EditorReader);
    const long here = ftell(F);
    const unsigned long records = level_records();
    if (LevelData.Length == 0 || LevelData.Height == 0 || here < 0 ||
        here + 13 * records > (unsigned long)size ||
        !level_fits_memory(editor_level_bytes(LevelData.Length, LevelData.Height, records))) {
        put_level_state(before);
        fclose(F);
        return 0;
    }
    for (int kind = 0; kind < 3; kind++) {
        free(object_array(kind));
        object_array(kind) = nullptr;
    }
    if (!allocate_sections(10 * sizeof(TItemPos))) {
        put_level_state(before);
        fclose(F);
        return 0;
    }
    for (int kind = 0; kind < 3; kind++) {
        read_section(F, kind, EditorReader);
        ready_section(kind, EditorReader);
    }
    read_checkpoints(F, Path.c_str());
    fclose(F);
    return replace_done(before);
}

// Puts the autosave aside as "<level>.autosave.old"; says so when it cannot.
static void keep_aside()
{
    Unanswered = 0;
    if (rename(Path.c_str(), (Path + ".old").c_str()) != 0)
        show_notice("The autosave cannot be put aside!");
}

// The answer y: the autosave's level in place of the level.
static void restore_autosave()
{
    Unanswered = 0;
    clear_selection();
    if (!read_autosave()) {
        keep_aside();
        show_notice("The autosave cannot be read!");
        return;
    }
    Taken = level_changes();
    Holds = 1;
    LevelData.xoff = LevelData.yoff = 0;
    view_copy();
}

void start_autosave(const char *filename)
{
    Level = save_target(filename);
    Path = Level + ".autosave";
    Taken = level_changes();
    Holds = 0;
    Unanswered = 0;
    ChangedAt = -1;
    struct stat autosave, level;
    if (stat(Path.c_str(), &autosave) != 0 || !S_ISREG(autosave.st_mode)) return;
    if (stat(Level.c_str(), &level) == 0) {
        const timespec a = autosave.st_mtim, l = level.st_mtim;
        if (a.tv_sec < l.tv_sec || (a.tv_sec == l.tv_sec && a.tv_nsec <= l.tv_nsec)) return;
    }
    Unanswered = 1;
    ask("Restore the autosave? (y/n)", restore_autosave, keep_aside);
}
