// Saving with Ctrl+S.
#include "editor/savekey.h"

#include <cstring>
#include <string>

#include "editor/autosave.h"
#include "editor/toolbar.h"
#include "editor/undo.h"
#include "level/levelfile.h"

// Writes the level to the file named beforehand and notes level_changes() at that moment, so that
// saved_now can compare the two counts later.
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
    std::string why;
    if (const int error = try_save_level(Level.c_str(), &why)) {
        const std::string notice = std::string("Not saved: ") + strerror(error) + "!";
        show_notice(notice.c_str());
        // Returning here keeps the autosave, and leaves Saved and SavedAt telling of the last save
        // that worked.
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
    // SavedAt may stay stale, as saved_now tests Saved first.
    Saved = 0;
}
