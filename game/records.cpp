// The records file: read when first asked for, kept aside when damaged,
// and at each completion read again, merged and written whole through a
// new file, under the lock of its folder.
#include "game/records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/levelinfo.h"
#include "shell/file_replace.h"
#include "shell/files.h"
#include "shell/regular_file.h"

// The first line of a records file, and the largest file that is read.
static const char Heading[] = "vkgame records 1";
static const size_t MaxRecordsBytes = 1024 * 1024;

// The records as read and updated in this run.
static std::vector<TLevelRecord> Records;
static int RecordsRead = 0;
// 0 when the file may not be written in this run: there is no place for
// it, or a damaged file could not be kept aside.
static int RecordsWritable = 1;
// A failed write is named once a run.
static int WriteFailureNamed = 0;

std::string records_path()
{
    return user_file("XDG_DATA_HOME", ".local/share", "records.txt");
}

// Reads a whole number of decimal digits that fits an unsigned long.
static int parse_count(const std::string &text, unsigned long &value)
{
    if (text.empty() || text.size() > 18) return 0;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return 1;
}

// Takes "key=value" apart when the key is `key`; 0 otherwise.
static int field(const std::string &token, const char *key, std::string &value)
{
    const size_t n = strlen(key);
    if (token.compare(0, n, key) != 0 || token.size() <= n || token[n] != '=') return 0;
    value = token.substr(n + 1);
    return 1;
}

// Reads one record line; 0 when it is not one.
static int parse_record(const std::string &line, TLevelRecord &r)
{
    std::vector<std::string> tokens;
    size_t at = 0;
    for (int k = 0; k < 5; k++) {
        const size_t space = line.find(' ', at);
        if (space == std::string::npos) return 0;
        tokens.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    tokens.push_back(line.substr(at));
    const std::string &hash = tokens[0];
    if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return 0;
    r.Hash = strtoull(hash.c_str(), nullptr, 16);
    std::string completed, time, score, deaths;
    if (!field(tokens[1], "completed", completed) || (completed != "0" && completed != "1"))
        return 0;
    r.Completed = completed[0] - '0';
    if (!field(tokens[2], "time", time) || !parse_count(time, r.BestTime)) return 0;
    if (!field(tokens[3], "score", score) || !parse_count(score, r.BestScore)) return 0;
    if (!field(tokens[4], "deaths", deaths) || !parse_count(deaths, r.FewestDeaths)) return 0;
    if (tokens[5].compare(0, 5, "name=") != 0) return 0;
    r.Name = tokens[5].substr(5);
    return 1;
}

// Reads the records from the file's text; returns 0 with `why` naming the
// first line that is not right.
static int parse_records(const std::string &text, std::string &why)
{
    int heading = 0, number = 0;
    for (const std::string &line : text_lines(text)) {
        number++;
        if (line.empty() || line[0] == '#') continue;
        for (unsigned char c : line)
            if (c < 0x20 || c >= 0x7F) {
                why = "line " + std::to_string(number) + " is not plain text";
                return 0;
            }
        if (!heading) {
            if (line != Heading) {
                why = "it does not begin with \"" + std::string(Heading) + "\"";
                return 0;
            }
            heading = 1;
            continue;
        }
        TLevelRecord r{};
        if (!parse_record(line, r)) {
            why = "line " + std::to_string(number) + " is no record";
            return 0;
        }
        Records.push_back(r);
    }
    if (!heading) {
        why = "it is empty";
        return 0;
    }
    return 1;
}

// Moves the damaged file at `path` to the first free name of
// path.damaged, path.damaged.2, ..., without ever replacing a file there;
// returns the name, or an empty one with `why` set.
static std::string keep_aside(const std::string &path, std::string &why)
{
    for (int n = 1; n < 1000; n++) {
        std::string aside = path + ".damaged";
        if (n > 1) aside.append(".").append(std::to_string(n));
        if (link(path.c_str(), aside.c_str()) == 0) {
            if (unlink(path.c_str()) == 0) return aside;
            why = strerror(errno);
            unlink(aside.c_str());
            return "";
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename onto a name that is free.
        struct stat st;
        if (lstat(aside.c_str(), &st) == 0) continue;
        if (rename(path.c_str(), aside.c_str()) == 0) return aside;
        why = strerror(errno);
        return "";
    }
    why = "every name to keep it under is taken";
    return "";
}

// Names the damaged or unreadable records file once, keeps it aside, and
// leaves the records empty; when it cannot be kept aside, the file is
// left as it is and nothing is written over it in this run.
static void set_aside(const std::string &path, const std::string &problem)
{
    Records.clear();
    std::string why;
    const std::string aside = keep_aside(path, why);
    if (!aside.empty()) {
        fprintf(stderr, "%s: %s; it is kept as %s and the records start empty.\n", path.c_str(),
                problem.c_str(), aside.c_str());
        return;
    }
    fprintf(stderr,
            "%s: %s, and it cannot be kept aside (%s); the records start empty and are not "
            "written in this run.\n",
            path.c_str(), problem.c_str(), why.c_str());
    RecordsWritable = 0;
}

// The file the records are read from and written to: records_path() with
// its links followed, so that a linked records file is used where it is
// and the link stays. Empty when there is no place for it.
static std::string records_file()
{
    const std::string path = records_path();
    return path.empty() ? path : link_target(path);
}

// Reads the records file at `path` into Records, in place of what they
// held; a damaged one is named and kept aside, and one whose place cannot
// be looked at leaves the records empty and unwritten in this run.
static void read_records_file(const std::string &path)
{
    Records.clear();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        fprintf(stderr, "%s: %s; the records start empty and are not written in this run.\n",
                path.c_str(), strerror(errno));
        RecordsWritable = 0;
        return;
    }
    std::string text, why;
    int error = 0;
    switch (S_ISREG(st.st_mode) ? read_whole_file(path, MaxRecordsBytes, &text, &error)
                                : FileNotRegular) {
    case FileReadWhole:
        if (!parse_records(text, why)) set_aside(path, "it is damaged: " + why);
        break;
    case FileMissing: break;
    case FileNotRegular: set_aside(path, "it is not a regular file"); break;
    case FileTooLarge: set_aside(path, "it is larger than a records file can be"); break;
    case FileUnreadable:
        set_aside(path, std::string("it cannot be read (") + strerror(error) + ")");
        break;
    }
}

// Reads the records file, the first time only.
static void read_records()
{
    if (RecordsRead) return;
    RecordsRead = 1;
    Records.clear();
    RecordsWritable = 1;
    const std::string path = records_file();
    if (path.empty())
        RecordsWritable = 0;
    else
        read_records_file(path);
}

// The name as a records line may hold it: plain ASCII, anything else a '?'.
static std::string plain_name(const std::string &name)
{
    std::string plain = name;
    for (char &c : plain)
        if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x7F) c = '?';
    return plain;
}

// Writes every record into a new file beside the records file and renames
// it into its place; returns 0 with `why` set when that fails, leaving the
// old file as it was.
static int write_records_file(const std::string &path, std::string &why)
{
    std::string text = std::string(Heading) + "\n";
    char line[160];
    for (const TLevelRecord &r : Records) {
        snprintf(line, sizeof line,
                 " completed=%d time=%lu score=%lu deaths=%lu name=", r.Completed, r.BestTime,
                 r.BestScore, r.FewestDeaths);
        text += hash_text(r.Hash) + line + plain_name(r.Name) + "\n";
    }
    const int error = make_parent_folders(path)
                          ? write_file_replacing(path, text.data(), text.size(), 0600)
                          : errno;
    if (error) why = strerror(error);
    return !error;
}

// Writes the records file at `path` when it may be written; a failure is
// named once.
static void write_records(const std::string &path)
{
    if (!RecordsWritable) return;
    std::string why;
    if (write_records_file(path, why) || WriteFailureNamed) return;
    fprintf(stderr, "%s: the records cannot be written (%s).\n", path.c_str(), why.c_str());
    WriteFailureNamed = 1;
}

// The record of `hash` in Records, or null.
static TLevelRecord *record_of(uint64_t hash)
{
    for (TLevelRecord &r : Records)
        if (r.Hash == hash) return &r;
    return nullptr;
}

const TLevelRecord *find_record(uint64_t hash)
{
    read_records();
    return record_of(hash);
}

int record_completion(uint64_t hash, const char *name, unsigned long frames, unsigned long score,
                      unsigned long deaths, TLevelRecord *before)
{
    read_records();
    // Another game may have written the file since it was read: it is read
    // again under the lock of its folder, this completion taken into it and
    // the whole written before the lock is let go.
    std::string path;
    int lock = -1;
    if (RecordsWritable) {
        path = records_file();
        make_parent_folders(path);
        lock = lock_folder_of(path);
        if (lock >= 0) remove_stale_temps(path);
        read_records_file(path);
    }
    TLevelRecord *r = record_of(hash);
    if (!r) {
        Records.push_back(TLevelRecord{hash, "", 0, 0, 0, 0});
        r = &Records.back();
    }
    *before = *r;
    int beat = 0;
    if (!r->Completed) {
        r->BestTime = frames;
        r->BestScore = score;
        r->FewestDeaths = deaths;
    } else {
        if (frames < r->BestTime) beat |= BeatTime, r->BestTime = frames;
        if (score > r->BestScore) beat |= BeatScore, r->BestScore = score;
        if (deaths < r->FewestDeaths) beat |= BeatDeaths, r->FewestDeaths = deaths;
    }
    r->Completed = 1;
    r->Name = name;
    write_records(path);
    unlock_folder(lock);
    return beat;
}

void reset_records()
{
    Records.clear();
    RecordsRead = 0;
    RecordsWritable = 1;
    WriteFailureNamed = 0;
}
