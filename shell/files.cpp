// File search: the current directory, the program's directory, the data folder.
#include "shell/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The program's own file as set by the test seam; empty means /proc/self/exe.
static std::string ProgramPath;

// The program's own file, or an empty path where it cannot be read.
static fs::path program_file()
{
    if (!ProgramPath.empty()) return fs::absolute(ProgramPath);
    std::error_code err;
    fs::path exe = fs::read_symlink("/proc/self/exe", err);
    return err ? fs::path() : exe;
}

std::vector<std::string> data_folders()
{
    fs::path exe = program_file();
    if (exe.empty()) return {};
    fs::path dir = exe.parent_path();
    return {dir.string(), (dir.parent_path() / "share" / "games" / "vkgame").string()};
}

// Tells whether `path` names something that is not a directory.
static bool is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string find_data_file(const char *name)
{
    if (is_file(name)) return name;
    for (const std::string &dir : data_folders()) {
        std::string path = (fs::path(dir) / name).string();
        if (is_file(path)) return path;
    }
    return name;
}

void set_program_path(const char *path)
{
    ProgramPath = path ? path : "";
}
