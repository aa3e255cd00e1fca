// Saving with Ctrl+S.
#include "editor/savekey.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/autosave.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/levelfile.h"

static std::string Level;
static int Saved = 0;             // a save_now has written the level
static unsigned long SavedAt = 0; // level_changes() then

void set_saved_level(const char *filename)
{
    Level = filename ? filename : "";
    Saved = 0;
}

int save_now()
{
    if (Level.empty()) return 0;
    finish_autosave();
    const std::vector<unsigned char> bytes = level_file_bytes();
    const std::string target = save_target(Level.c_str());
    struct stat old;
    const int mode = stat(target.c_str(), &old) == 0 ? static_cast<int>(old.st_mode & 07777) : -1;
    if (bytes.empty() || !replace_file(target, bytes, mode)) {
        show_notice("Cant save! The file is as it was");
        return 0;
    }
    remove_autosave();
    Saved = 1;
    SavedAt = level_changes();
    show_notice("Saved");
    return 1;
}

int saved_now()
{
    return Saved && SavedAt == level_changes();
}

void reset_save_now()
{
    Level.clear();
    Saved = 0;
}
