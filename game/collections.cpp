// My levels, the level packs, and the game's series among them.
#include "game/collections.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/series.h"
#include "level/levelinfo.h"
#include "shell/files.h"

namespace fs = std::filesystem;

// Keeps the list of level collections and settles whose levels Series holds. find_collections
// rebuilds the list and finds the played collection again by its folder, while load_collection
// fills Series from an entry. Entry 0 is the game's series, told apart by its empty folder. While
// another collection is shown, Stash holds the played series, until back_to_playing restores it or
// play_shown drops it.
std::vector<TCollection> Collections;
int Playing = 0;
int Shown = 0;

static const char GameLevels[] = "The game's levels";

std::string my_levels_folder()
{
    return user_file("XDG_DATA_HOME", ".local/share", "levels");
}

std::string packs_folder()
{
    return user_file("XDG_DATA_HOME", ".local/share", "packs");
}

std::vector<std::string> series_file_levels(const std::string &folder, int *found)
{
    std::vector<std::string> files;
    std::ifstream in(fs::path(folder) / "series.txt");
    if (found) *found = static_cast<bool>(in);
    std::string line;
    for (int first = 1; std::getline(in, line); first = 0) {
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos) continue;
        // Trims both ends but keeps spaces inside a name: for "  a.lev\r", a is 2 and the last
        // kept index 6, so 6 - 2 + 1 = 5 characters remain.
        line = line.substr(a, line.find_last_not_of(" \t\r") - a + 1);
        if (line[0] == '#') continue;
        files.push_back((fs::path(folder) / line).string());
    }
    return files;
}

std::vector<std::string> folder_levels(const std::string &folder)
{
    int series = 0;
    std::vector<std::string> files = series_file_levels(folder, &series);
    // A series.txt that opens decides alone: when it names nothing the result is empty, and the
    // folder's *.lev files are not looked at.
    if (series) return files;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".lev") files.push_back(entry.path().string());
    // Directory iteration has no set order, so the sort is what keeps level positions the same
    // from one call to the next.
    std::sort(files.begin(), files.end());
    return files;
}

int load_folder_series(const std::string &folder)
{
    Series.clear();
    for (const std::string &path : folder_levels(folder)) {
        TSeriesLevel level{fs::path(path).filename().string(), path, 0, {}};
        std::string why;
        // A level that cannot be read still takes its place in Series, with Ok 0.
        level.Ok = read_level_info(path, level.Info, why);
        Series.push_back(level);
    }
    return static_cast<int>(Series.size());
}

void find_collections()
{
    // Copied before the list is replaced, because an index may point at another collection
    // afterwards; the folder identifies it.
    const std::string playing =
        Playing >= 0 && Playing < (int)Collections.size() ? Collections[Playing].Folder : "";
    Collections.assign(1, {GameLevels, "", 0});
    std::error_code ec;
    const std::string mine = my_levels_folder();
    if (!mine.empty() && !folder_levels(mine).empty())
        Collections.push_back({"My levels", mine, 1});
    std::vector<std::string> packs;
    const std::string all = packs_folder();
    if (!all.empty())
        for (const auto &entry : fs::directory_iterator(all, ec))
            if (entry.is_directory(ec) && fs::is_regular_file(entry.path() / "series.txt", ec) &&
                !folder_levels(entry.path().string()).empty())
                packs.push_back(entry.path().string());
    std::sort(packs.begin(), packs.end());
    for (const std::string &p : packs)
        Collections.push_back({fs::path(p).filename().string(), p, 0});
    Playing = 0;
    for (size_t k = 0; k < Collections.size(); k++)
        if (Collections[k].Folder == playing) Playing = static_cast<int>(k);
    // A pack played with --pack that is not among them stays the one played.
    if (!playing.empty() && Collections[Playing].Folder != playing) {
        Collections.push_back({fs::path(playing).filename().string(), playing, 0});
        Playing = static_cast<int>(Collections.size()) - 1;
    }
}

int load_collection(int k)
{
    if (k < 0 || k >= (int)Collections.size()) return 0;
    if (Collections[k].Folder.empty()) return load_series("series.txt");
    return load_folder_series(Collections[k].Folder);
}

int collection_level_open(int i)
{
    const int all = Shown >= 0 && Shown < (int)Collections.size() && Collections[Shown].AllOpen;
    // The unlocking order is passed over here, but a level that could not be read stays closed.
    if (all) return i >= 0 && i < (int)Series.size() && Series[i].Ok;
    return series_level_open(i);
}

std::string first_pack_level(const char *dir)
{
    fs::path path = fs::path(dir).lexically_normal();
    // A trailing slash leaves an empty filename: "packs/one/" becomes "packs/one", so that the
    // collection gets the name "one".
    if (path.filename().empty()) path = path.parent_path();
    const std::string folder = path.string();
    Collections.assign(1, {GameLevels, "", 0});
    Collections.push_back({fs::path(folder).filename().string(), folder, 0});
    Playing = Shown = 1;
    load_folder_series(folder);
    SeriesLevel = 0;
    for (size_t i = 0; i < Series.size(); i++)
        if (Series[i].Ok) {
            SeriesLevel = static_cast<int>(i);
            break;
        }
    if (Series.empty()) SeriesLevel = -1;
    return Series.empty() ? "" : Series[SeriesLevel].Path;
}

// The series of the collection played, while the level choice shows another.
static std::vector<TSeriesLevel> Stash;

void show_collection(int k)
{
    if (k < 0 || k >= (int)Collections.size() || k == Shown) return;
    // Only leaving the played collection fills Stash. With 0 played, going from 1 to 2 must not
    // store the levels of 1 as the played series.
    if (Shown == Playing) Stash = Series;
    Shown = k;
    if (k == Playing)
        Series = Stash;
    else
        load_collection(k);
}

void back_to_playing()
{
    // Without this return, Series would be overwritten by a Stash that may be empty or outdated.
    if (Shown == Playing) return;
    Series = Stash;
    Shown = Playing;
}

void play_shown()
{
    // Series already holds the shown levels, so only the index moves and the old series is let go.
    Playing = Shown;
    Stash.clear();
}

void reset_collections()
{
    Collections.clear();
    Stash.clear();
    Playing = Shown = 0;
}
