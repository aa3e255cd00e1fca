// The settings file: one table of names, defaults and variables, and a
// reader of our own. The file is read whole, up to a fixed size, without
// waiting on anything that is not a regular file, and each line is checked
// as text before it is taken apart, so that no file can hang the start or
// take long over it.
#include "shell/settings.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/bindings.h"
#include "shell/file_replace.h"
#include "shell/files.h"
#include "shell/regular_file.h"

int ScaleSetting = 0;
int FullscreenSetting = 0;
int MusicVolumeSetting = 100;
int EffectsVolumeSetting = 100;
int TimerSetting = 0;

// The largest settings file that is read; a larger one is named and ignored.
static const size_t MaxSettingsBytes = 64 * 1024;
// The problems of one file named one by one; the rest are counted.
static const int NamedProblems = 10;
// The problems met in the file being read.
static int Problems = 0;
// What kept the file last read from being read whole ("" for nothing); a
// file that could not be read is not written either.
static std::string FileTrouble;
// 1 once a failed write has been named since the file was read.
static int WriteNamed = 0;

// Names one problem of the settings file on stderr, "<path>: <text>\n",
// while no more than NamedProblems were named.
__attribute__((format(printf, 2, 3))) static void problem(const std::string &path,
                                                          const char *format, ...)
{
    if (Problems++ >= NamedProblems) return;
    va_list args;
    va_start(args, format);
    fprintf(stderr, "%s: ", path.c_str());
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
}

// Reads "auto" as 0 and a whole number from 1 to 8 as itself; 0 when the
// text is neither.
static int parse_scale(const char *text, int *value)
{
    if (strcasecmp(text, "auto") == 0) {
        *value = 0;
        return 1;
    }
    char *end = nullptr;
    const long n = strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 1 || n > 8) return 0;
    *value = (int)n;
    return 1;
}

static std::string format_scale(const int *value)
{
    return *value == 0 ? "auto" : std::to_string(*value);
}

// Reads "0" and "1"; 0 when the text is something else.
static int parse_flag(const char *text, int *value)
{
    if ((text[0] != '0' && text[0] != '1') || text[1] != '\0') return 0;
    *value = text[0] - '0';
    return 1;
}

// Reads a whole number from 0 to 100.
static int parse_volume(const char *text, int *value)
{
    char *end = nullptr;
    const long n = strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 0 || n > 100 || !isdigit((unsigned char)text[0]))
        return 0;
    *value = (int)n;
    return 1;
}

static std::string format_number(const int *value)
{
    return std::to_string(*value);
}

// The keys of an action, and its pad inputs; the pause keeps at least one
// pad input, the pad's one way to the pause menu.
static int parse_keys(const char *text, int *list)
{
    return parse_binding(text, 0, list);
}

static int parse_pad(const char *text, int *list)
{
    return parse_binding(text, 1, list);
}

static int parse_pad_pause(const char *text, int *list)
{
    int found[MaxBound];
    if (!parse_binding(text, 1, found) || found[0] == 0) return 0;
    memcpy(list, found, sizeof found);
    return 1;
}

static std::string format_keys(const int *list)
{
    return format_binding(list, 0);
}

static std::string format_pad(const int *list)
{
    return format_binding(list, 1);
}

struct Setting {
    const char *name;
    const char *fallback; // the default, as the file would write it
    const char *values;   // what the file may say, for the message
    int (*parse)(const char *text, int *value);
    std::string (*format)(const int *value);
    int *variable;
};

static const char KeyNames[] = "key names as Up, E; not Escape, F11 or Pause";
static const char PadNames[] = "pad inputs as a, start, dpleft, -leftx";

static const Setting Settings[] = {
    {"scale", "auto", "auto or 1-8", parse_scale, format_scale, &ScaleSetting},
    {"fullscreen", "0", "0 or 1", parse_flag, format_number, &FullscreenSetting},
    {"music_volume", "100", "0-100", parse_volume, format_number, &MusicVolumeSetting},
    {"effects_volume", "100", "0-100", parse_volume, format_number, &EffectsVolumeSetting},
    {"timer", "0", "0 or 1", parse_flag, format_number, &TimerSetting},
    {"key_left", "Left, S", KeyNames, parse_keys, format_keys, KeyBinding[ActLeft]},
    {"key_right", "Right, F", KeyNames, parse_keys, format_keys, KeyBinding[ActRight]},
    {"key_jump", "Up, E", KeyNames, parse_keys, format_keys, KeyBinding[ActJump]},
    {"key_pause", "P", KeyNames, parse_keys, format_keys, KeyBinding[ActPause]},
    {"pad_left", "dpleft, -leftx", PadNames, parse_pad, format_pad, PadBinding[ActLeft]},
    {"pad_right", "dpright, +leftx", PadNames, parse_pad, format_pad, PadBinding[ActRight]},
    {"pad_jump", "a", PadNames, parse_pad, format_pad, PadBinding[ActJump]},
    {"pad_pause", "start", "at least one pad input as start", parse_pad_pause, format_pad,
     PadBinding[ActPause]},
};
static const int SettingCount = sizeof Settings / sizeof Settings[0];

// Each setting's value as the file last read or written it, as the writer
// would put it: a setting whose value differs has been changed since.
// Before the file is read, the defaults.
static std::string Stored[SettingCount];
static int StoredNoted = 0;

std::string settings_path()
{
    return user_file("XDG_CONFIG_HOME", ".config", "vkgame.cfg");
}

// Reads the whole settings file into *text. Returns "" when it was read or
// there is none (*text then empty), else what is wrong with it.
static std::string read_settings_file(const std::string &path, std::string *text)
{
    int error = 0;
    switch (read_whole_file(path, MaxSettingsBytes, text, &error)) {
    case FileReadWhole:
    case FileMissing: return "";
    case FileNotRegular: return "is not a regular file";
    case FileTooLarge: return "is larger than 64 KB";
    case FileUnreadable: break;
    }
    return std::string("cannot be read (") + strerror(error) + ")";
}

// 1 when the line is UTF-8 text: well-formed sequences of at most four
// bytes, no overlong form, no surrogate, nothing above U+10FFFF, and no
// control character but the tab.
static int text_line(const std::string &line)
{
    const unsigned char *p = (const unsigned char *)line.data(), *end = p + line.size();
    while (p < end) {
        const unsigned c = *p++;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7F) return 0;
            continue;
        }
        int more;
        unsigned code, least;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return 0;
        }
        if (end - p < more) return 0;
        for (int i = 0; i < more; i++, p++) {
            if ((*p & 0xC0) != 0x80) return 0;
            code = code << 6 | (*p & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    }
    return 1;
}

// Takes one line of the file (number n): a comment from "#" on, a blank
// line and a "[section]" header say nothing; "name = value" sets a
// setting. Names every problem on stderr.
static void take_line(const std::string &path, int n, const std::string &raw)
{
    if (!text_line(raw)) {
        problem(path, "line %d is not text; ignored", n);
        return;
    }
    const std::string line = trimmed(raw.substr(0, raw.find('#')));
    if (line.empty() || (line.front() == '[' && line.back() == ']')) return;
    const size_t eq = line.find('=');
    const std::string name = eq == std::string::npos ? "" : trimmed(line.substr(0, eq));
    if (name.empty()) {
        problem(path, "line %d: \"%s\" is not \"name = value\"; ignored", n, line.c_str());
        return;
    }
    const std::string value = trimmed(line.substr(eq + 1));
    for (const Setting &s : Settings) {
        if (strcasecmp(name.c_str(), s.name) != 0) continue;
        if (!s.parse(value.c_str(), s.variable)) {
            problem(path, "bad value \"%s\" for %s (%s); using %s", value.c_str(), s.name, s.values,
                    s.fallback);
            s.parse(s.fallback, s.variable);
        }
        return;
    }
    problem(path, "line %d: no setting is called \"%s\"; ignored", n, name.c_str());
}

// Notes every setting's value as the file now holds it.
static void note_stored()
{
    for (int i = 0; i < SettingCount; i++) Stored[i] = Settings[i].format(Settings[i].variable);
    StoredNoted = 1;
}

void reset_settings()
{
    for (const Setting &s : Settings) s.parse(s.fallback, s.variable);
    for (std::string &stored : Stored) stored.clear();
    StoredNoted = 0;
    Problems = 0;
    FileTrouble.clear();
    WriteNamed = 0;
}

void load_settings()
{
    for (const Setting &s : Settings) s.parse(s.fallback, s.variable);
    note_stored();
    FileTrouble.clear();
    WriteNamed = 0;
    const std::string path = settings_path();
    if (path.empty()) return;
    Problems = 0;
    std::string text;
    FileTrouble = read_settings_file(path, &text);
    if (!FileTrouble.empty()) {
        fprintf(stderr, "%s: %s; using the defaults\n", path.c_str(), FileTrouble.c_str());
        return;
    }
    const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::vector<std::string> lines = text_lines(text.substr(bom));
    for (size_t i = 0; i < lines.size(); i++) take_line(path, (int)i + 1, lines[i]);
    if (Problems > NamedProblems)
        fprintf(stderr, "%s: %d more problems; ignored\n", path.c_str(), Problems - NamedProblems);
    note_stored();
}

// Where a line sets a setting: the setting's index, and the span of its
// value in the line (after the blanks that follow "=", before the blanks
// and the comment that end it); -1 for a line that sets none.
static int line_setting(const std::string &raw, size_t *from, size_t *to)
{
    if (!text_line(raw)) return -1;
    const std::string content = raw.substr(0, raw.find('#'));
    const size_t eq = content.find('=');
    if (eq == std::string::npos) return -1;
    const std::string name = trimmed(content.substr(0, eq));
    for (int i = 0; i < SettingCount; i++) {
        if (strcasecmp(name.c_str(), Settings[i].name) != 0) continue;
        const size_t first = content.find_first_not_of(" \t", eq + 1);
        const size_t last = content.find_last_not_of(" \t");
        *from = first == std::string::npos ? content.size() : first;
        *to = last == std::string::npos || last < *from ? *from : last + 1;
        return i;
    }
    return -1;
}

// The settings file's text with the changed settings' values put in: each
// line that sets one gets the new value in place of the old, keeping the
// rest of the line; one the file does not set is added at its end. Every
// other line stays as it was.
static std::string changed_text(const std::string &text, const int *changed)
{
    std::string out;
    int seen[SettingCount] = {};
    const char *ending = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    out = text.substr(0, at);
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        size_t body = line.size();
        while (body > 0 && (line[body - 1] == '\n' || line[body - 1] == '\r')) body--;
        size_t from, to;
        const int i = line_setting(line.substr(0, body), &from, &to);
        if (i >= 0) {
            seen[i] = 1;
            if (changed[i]) {
                const std::string value = Settings[i].format(Settings[i].variable);
                const char *gap = from == to && line[from - 1] == '=' ? " " : "";
                line = line.substr(0, from) + gap + value + line.substr(to);
            }
        }
        out += line;
        at = end;
    }
    for (int i = 0; i < SettingCount; i++) {
        if (!changed[i] || seen[i]) continue;
        if (!out.empty() && out.back() != '\n') out += ending;
        out += std::string(Settings[i].name) + " = " + Settings[i].format(Settings[i].variable) +
               ending;
    }
    return out;
}

// Writes the text into the file through a new file beside it that then
// takes its place, so that a failed write leaves the old file whole. The
// new file keeps the old one's mode. Returns "" or what went wrong.
static std::string replace_file(const std::string &path, const std::string &text)
{
    struct stat st;
    mode_t mode = 0644;
    if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    const int error = write_file_replacing(path, text.data(), text.size(), mode);
    return error ? strerror(error) : "";
}

// Reads the file at `path` again and writes the changed settings into it,
// under the lock of its folder, so that another game's change made since
// is kept. A link is followed: its file gets the new text, and the link
// stays, also one whose file does not exist yet. Returns "" or what went
// wrong; *path becomes the file written.
static std::string write_changes(std::string *path, const int *changed)
{
    *path = link_target(*path);
    if (!make_parent_folders(*path)) return strerror(errno);
    const int lock = lock_folder_of(*path);
    if (lock >= 0) remove_stale_temps(*path);
    std::string text, updated;
    std::string trouble = read_settings_file(*path, &text);
    if (trouble.empty()) updated = changed_text(text, changed);
    // The reader takes no larger file, so none is written.
    if (trouble.empty() && updated.size() > MaxSettingsBytes)
        trouble = "it would be larger than 64 KB";
    if (trouble.empty() && updated != text) trouble = replace_file(*path, updated);
    unlock_folder(lock);
    return trouble;
}

int save_settings()
{
    if (!StoredNoted)
        for (int i = 0; i < SettingCount; i++) {
            int value[MaxBound] = {};
            Settings[i].parse(Settings[i].fallback, value);
            Stored[i] = Settings[i].format(value);
        }
    StoredNoted = 1;
    int changed[SettingCount], any = 0;
    for (int i = 0; i < SettingCount; i++) {
        changed[i] = Settings[i].format(Settings[i].variable) != Stored[i];
        any |= changed[i];
    }
    if (!any) return 1;
    std::string path = settings_path();
    std::string trouble = path.empty() ? "neither XDG_CONFIG_HOME nor HOME is set" : FileTrouble;
    if (trouble.empty()) trouble = write_changes(&path, changed);
    if (!trouble.empty()) {
        if (!WriteNamed)
            fprintf(stderr, "%s: cannot be written (%s); the change holds for this run\n",
                    path.empty() ? "the settings file" : path.c_str(), trouble.c_str());
        WriteNamed = 1;
        return 0;
    }
    note_stored();
    return 1;
}
