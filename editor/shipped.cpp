// The shipped levels kept from the editor's saves.
#include "editor/shipped.h"

#include <filesystem>
#include <vector>

#include "game/collections.h"
#include "level/levelfile.h"
#include "shell/exits.h"
#include "shell/files.h"

namespace fs = std::filesystem;

// The folder as one path for comparing: links and dots resolved as far as
// the folder exists.
static fs::path same_folder(const fs::path &dir)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(dir.empty() ? fs::path(".") : dir, ec);
    return ec ? fs::absolute(dir, ec) : p;
}

// 1 when the series file of `folder` names `file`.
static int series_names(const fs::path &folder, const fs::path &file)
{
    for (const std::string &named : series_file_levels(folder.string())) {
        const fs::path p = named;
        if (same_folder(p.parent_path()) / p.filename() == file) return 1;
    }
    return 0;
}

std::string shipped_folder(const char *filename)
{
    const fs::path target = save_target(filename);
    const fs::path folder = same_folder(target.parent_path());
    const fs::path file = folder / target.filename();
    const std::vector<std::string> dirs = data_folders();
    for (size_t i = 0; i < dirs.size(); i++) {
        const fs::path dir = same_folder(dirs[i]);
        // The installed data folder (the last one) is the package's alone.
        if ((i + 1 == dirs.size() && dir == folder) || series_names(dir, file)) return dir.string();
    }
    return "";
}

std::string shipped_message(const char *filename, const std::string &folder)
{
    const fs::path target = save_target(filename);
    const std::string name = target.filename().string();
    const std::string copy = "my_" + name;
    return name + " is one of the game's own levels (in " + folder +
           ") and the editor does not save over it! Edit a copy: cp " +
           (same_folder(target.parent_path()) / name).string() + " " + copy + " && vkgame create " +
           copy;
}

void refuse_shipped_level(const char *filename)
{
    const std::string folder = shipped_folder(filename);
    if (!folder.empty()) equit(shipped_message(filename, folder).c_str());
}
