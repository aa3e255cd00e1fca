// File search: the current directory, the program's directory, the data folder.
#include "shell/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The program's own file as set by the test seam; empty means the running one.
static std::string ProgramPath;

// 1 when the two paths name one file.
static bool same_file(const char *a, const char *b)
{
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The program's own file, or an empty path where it cannot be told. That is
// /proc/self/exe, unless the name the program was started by (argv[0])
// names another file by a path: then the program was started through the
// dynamic loader (ld-linux-x86-64.so.2 ./vkgame), which /proc names, and
// argv[0] resolved is the game. A path too long to resolve (past PATH_MAX,
// where /proc gives none either) is taken as given, relative to the current
// directory, which the program never leaves.
static fs::path program_file()
{
    if (!ProgramPath.empty()) return fs::absolute(ProgramPath);
    std::error_code err;
    fs::path exe = fs::read_symlink("/proc/self/exe", err);
    if (err) exe.clear();
    const char *argv0 = program_invocation_name;
    struct stat st;
    if (!argv0 || !strchr(argv0, '/') || stat(argv0, &st) != 0) return exe;
    if (!exe.empty() && same_file(argv0, "/proc/self/exe")) return exe;
    if (char *real = realpath(argv0, nullptr)) {
        fs::path resolved = real;
        free(real);
        return resolved;
    }
    return argv0;
}

std::vector<std::string> data_folders()
{
    fs::path exe = program_file();
    if (exe.empty()) return {};
    fs::path dir = exe.parent_path();
    if (dir.empty()) dir = ".";
    fs::path prefix = dir.is_absolute() ? dir.parent_path() : dir / "..";
    return {dir.string(), (prefix / "share" / "games" / "vkgame").string()};
}

// Tells whether `path` names something that is not a directory.
static bool is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::string> search_paths(const char *name)
{
    std::vector<std::string> paths = {name};
    for (const std::string &dir : data_folders()) paths.push_back((fs::path(dir) / name).string());
    return paths;
}

std::string find_data_file(const char *name)
{
    for (const std::string &path : search_paths(name))
        if (is_file(path)) return path;
    return name;
}

std::string search_places()
{
    std::string places = "the current directory";
    for (const std::string &dir : data_folders()) places += ", " + dir;
    return places;
}

void set_program_path(const char *path)
{
    ProgramPath = path ? path : "";
}

std::string user_file(const char *variable, const char *home_folder, const char *name)
{
    const char *base = getenv(variable);
    if (base && base[0] == '/') return std::string(base) + "/vkgame/" + name;
    const char *home = getenv("HOME");
    if (home && home[0]) return std::string(home) + "/" + home_folder + "/vkgame/" + name;
    return "";
}
