// The crossing check of the command line.
#include "game/check.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "game/collections.h"
#include "game/crossing.h"
#include "level/globals.h"
#include "level/levelinfo.h"
#include "level/loadlevel.h"
#include "play/play.h"
#include "shell/files.h"

namespace fs = std::filesystem;

std::vector<std::string> check_files(const std::string &path)
{
    std::error_code ec;
    // A bare name that is no file here is looked for as play looks for it.
    if (!fs::is_directory(path, ec))
        return {path.find('/') == std::string::npos ? find_data_file(path.c_str()) : path};
    return folder_levels(path);
}

// Loads the level with its progress lines kept off the output; the file has
// been read through once already, so the load does not stop on it.
static void load_quietly(const std::string &file)
{
    fflush(stdout);
    const int kept = dup(1);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, 1);
    load_level(file.c_str());
    fflush(stdout);
    if (kept >= 0) dup2(kept, 1);
    if (null >= 0) close(null);
    if (kept >= 0) close(kept);
}

int check_levels(const char *path)
{
    const std::vector<std::string> files = check_files(path);
    if (files.empty()) {
        printf("%s: no level to check\n", path);
        return 1;
    }
    int crossed = 0;
    for (const std::string &file : files) {
        TLevelInfo info;
        std::string why;
        if (!read_level_info(file, info, why)) {
            printf("%s: no level: %s\n", file.c_str(), why.c_str());
            continue;
        }
        load_quietly(file);
        play_setup();
        const CrossingCheck check = check_crossing();
        printf("%s\n", crossing_line(file, check).c_str());
        fflush(stdout);
        crossed += check.crossed;
        unload_level();
        if (Vir1) destroy_bitmap(Vir1);
        Vir1 = nullptr;
    }
    if (files.size() > 1) printf("%d of %zu levels can be crossed\n", crossed, files.size());
    return crossed == static_cast<int>(files.size()) ? 0 : 1;
}
