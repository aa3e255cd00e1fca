// Reading the series file and telling which of its levels are open.
#include "game/series.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "game/records.h"
#include "shell/files.h"
#include "shell/regular_file.h"

std::vector<TSeriesLevel> Series;
int SeriesLevel = -1;

// The longest line that may name a level file, and the largest series file.
static const size_t MaxLineBytes = 4096;
static const long MaxSeriesBytes = 64 * 1024;

// 1 when a line can name a file: not too long, no control characters, not
// ending in a slash.
static int names_a_file(const std::string &entry)
{
    if (entry.size() > MaxLineBytes || entry.back() == '/') return 0;
    for (unsigned char c : entry)
        if (c < 0x20 || c == 0x7F) return 0;
    return 1;
}

// 1 when `path` names something that is not a folder.
static int is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Where a series entry is: a bare name by the file search, an absolute
// path as it stands, another path from the series file's folder. Empty
// when it is nowhere.
static std::string find_entry(const std::string &entry, const std::string &series_path)
{
    if (entry.find('/') == std::string::npos) {
        const std::string path = find_data_file(entry.c_str());
        return is_file(path) ? path : "";
    }
    std::filesystem::path path = entry;
    if (path.is_relative()) path = std::filesystem::path(series_path).parent_path() / path;
    return is_file(path.string()) ? path.string() : "";
}

// Reads the name and hash of a level of the series; names it on stderr
// when it is no level the game plays (once, until it is one again).
static void read_info(TSeriesLevel &level)
{
    std::string why;
    const int was_ok = level.Ok;
    level.Ok = read_level_info(level.Path, level.Info, why);
    if (!level.Ok && was_ok)
        fprintf(stderr, "The level %s of the series cannot be played: %s.\n", level.Path.c_str(),
                why.c_str());
}

int playable_level(int i)
{
    read_info(Series[i]);
    return Series[i].Ok;
}

// Takes one line of the series file.
static void take_line(const std::string &line, int number, const std::string &series_path)
{
    const std::string entry = trimmed(line);
    if (entry.empty() || entry[0] == '#') return;
    if (!names_a_file(entry)) {
        fprintf(stderr, "%s:%d: the line names no level file; it is left out.\n",
                series_path.c_str(), number);
        return;
    }
    TSeriesLevel level{entry, find_entry(entry, series_path), 1, {}};
    if (level.Path.empty()) {
        fprintf(stderr, "%s:%d: %s is in none of %s; it is left out.\n", series_path.c_str(),
                number, entry.c_str(),
                entry.find('/') == std::string::npos ? search_places().c_str() : "its places");
        return;
    }
    read_info(level);
    Series.push_back(level);
}

// Opens the series file `name`: the first regular file of that name that
// the file search finds, each other thing of the name met before it (a
// FIFO, a device) named and passed over. Null, named, when there is none.
static FILE *open_series(const char *name, std::string *path)
{
    int passed = 0;
    for (const std::string &candidate : search_paths(name)) {
        struct stat st;
        if (stat(candidate.c_str(), &st) != 0) continue;
        FILE *F = S_ISREG(st.st_mode) ? open_regular_file(candidate.c_str()) : nullptr;
        if (F) {
            *path = candidate;
            return F;
        }
        fprintf(stderr, "%s is not a regular file that can be read; it is passed over.\n",
                candidate.c_str());
        passed++;
    }
    fprintf(stderr, "%s is in none of %s%s: there is no series of levels to go on to.\n", name,
            search_places().c_str(), passed ? " as a regular file" : "");
    return nullptr;
}

int load_series(const char *name)
{
    Series.clear();
    std::string path;
    FILE *F = open_series(name, &path);
    if (!F) return 0;
    std::string text;
    long bytes = 0;
    for (int c; bytes < MaxSeriesBytes && (c = fgetc(F)) != EOF; bytes++)
        text += static_cast<char>(c);
    // A byte-order mark that an editor put before the first line.
    const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::vector<std::string> lines = text_lines(text.substr(bom));
    // A file cut at the limit loses the line the cut went through.
    const int cut = bytes >= MaxSeriesBytes;
    if (cut && !text.empty() && text.back() != '\n') lines.pop_back();
    for (size_t i = 0; i < lines.size(); i++) take_line(lines[i], (int)i + 1, path);
    if (cut)
        fprintf(stderr, "%s: only its first %ld bytes are read.\n", path.c_str(), MaxSeriesBytes);
    fclose(F);
    return static_cast<int>(Series.size());
}

void refresh_series()
{
    for (TSeriesLevel &level : Series) read_info(level);
}

// 1 when the records say that level i was completed.
static int completed(int i)
{
    const TLevelRecord *r = find_record(Series[i].Info.Hash);
    return r && r->Completed;
}

int series_level_open(int i)
{
    if (i < 0 || i >= (int)Series.size() || !Series[i].Ok) return 0;
    int before = i - 1;
    while (before >= 0 && !Series[before].Ok) before--;
    return before < 0 || completed(i) || completed(before);
}

std::string why_locked(int i)
{
    if (!Series[i].Ok) return "That file is no level";
    int before = i - 1;
    while (before >= 0 && !Series[before].Ok) before--;
    if (before < 0) return "";
    return "Complete " + Series[before].Info.Name + " first";
}
