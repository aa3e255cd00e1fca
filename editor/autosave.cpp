// The autosave's timing, its writer thread, and its restore.
#include "editor/autosave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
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
#include "shell/background.h"
#include "shell/file_replace.h"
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
// 1 when the last write ended without the file.
static int LastFailed = 0;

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
    // Only this writer writes the autosave's file: the new files that
    // killed writes left beside it go first.
    remove_stale_temps(path);
    const int ok = write_file_replacing(path, bytes.data(), bytes.size(), mode) == 0;
    std::lock_guard<std::mutex> hold(Lock);
    Writing = 0;
    Failed |= !ok;
    LastFailed = !ok;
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
        Failed = LastFailed = 1;
        return;
    }
    Holds = 1;
    Writing = 1;
    run_in_background([path = Path, bytes = std::move(bytes), mode = level_mode()]() mutable {
        write_in_background(std::move(path), std::move(bytes), mode);
    });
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

int autosave_holds_level()
{
    finish_autosave();
    std::lock_guard<std::mutex> hold(Lock);
    return Holds && !LastFailed && !unsaved_edits();
}

int keep_edits_in_autosave()
{
    autosave_now();
    return autosave_holds_level();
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

// Renames `from` to `to` unless something is there already; 0 when not
// renamed (errno EEXIST when `to` is taken). On a file system that cannot
// rename so (or a C library without renameat2, as the browser's), a link
// and an unlink do it.
static int rename_new(const std::string &from, const std::string &to)
{
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 1;
    if (errno != EINVAL && errno != ENOSYS) return 0;
#endif
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 1;
    }
    // Where there are no links either (the browser's files), a look first:
    // no other program writes there meanwhile.
    if (errno == EEXIST || access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return 0;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// The most names an autosave is put aside under.
static const int AsideNames = 100;

// Puts the autosave aside as "<level>.autosave.old", or where that is taken
// by one put aside before as ".old.2", ".old.3", ...: none is written over.
// Says so when it cannot.
static void keep_aside()
{
    Unanswered = 0;
    for (int n = 1; n <= AsideNames; n++) {
        // Built by appending: GCC 12 takes the concatenation of a literal
        // and a short string for an overlapping copy (-Wrestrict) in Release.
        std::string aside = Path + ".old";
        if (n > 1) aside.append(".").append(std::to_string(n));
        if (rename_new(Path, aside)) return;
        if (errno != EEXIST) break;
    }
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

void start_autosave(const std::string &target)
{
    Level = target;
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

void reset_autosave()
{
    finish_autosave();
    Path.clear();
    Level.clear();
    Taken = 0;
    Holds = 0;
    Unanswered = 0;
    ChangedAt = -1;
    std::lock_guard<std::mutex> hold(Lock);
    Failed = 0;
    LastFailed = 0;
}
