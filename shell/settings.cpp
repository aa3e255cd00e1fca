// The settings file: one table of names, defaults and variables, and a
// reader of our own. The file is read whole, up to a fixed size, without
// waiting on anything that is not a regular file, and each line is checked
// as text before it is taken apart, so that no file can hang the start or
// take long over it.
#include "shell/settings.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int ScaleSetting = 0;
int FullscreenSetting = 0;
int TimerSetting = 0;

// The largest settings file that is read; a larger one is named and ignored.
static const size_t MaxSettingsBytes = 64 * 1024;
// The problems of one file named one by one; the rest are counted.
static const int NamedProblems = 10;
// The problems met in the file being read.
static int Problems = 0;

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

// Reads "0" and "1"; 0 when the text is something else.
static int parse_flag(const char *text, int *value)
{
    if ((text[0] != '0' && text[0] != '1') || text[1] != '\0') return 0;
    *value = text[0] - '0';
    return 1;
}

struct Setting {
    const char *name;
    const char *fallback; // the default, as the file would write it
    const char *values;   // what the file may say, for the message
    int (*parse)(const char *text, int *value);
    int *variable;
};

static const Setting Settings[] = {
    {"scale", "auto", "auto or 1-8", parse_scale, &ScaleSetting},
    {"fullscreen", "0", "0 or 1", parse_flag, &FullscreenSetting},
    {"timer", "0", "0 or 1", parse_flag, &TimerSetting},
};

std::string settings_path()
{
    const char *config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vkgame/vkgame.cfg";
    const char *home = getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config/vkgame/vkgame.cfg";
    return "";
}

// Reads the whole settings file into *text. Returns "" when it was read or
// there is none (*text then empty), else what is wrong with it.
static std::string read_settings_file(const std::string &path, std::string *text)
{
    text->clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "";
        return std::string("cannot be read (") + strerror(errno) + ")";
    }
    std::string trouble;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        trouble = "is not a regular file";
    } else if ((unsigned long long)st.st_size > MaxSettingsBytes) {
        trouble = "is larger than 64 KB";
    } else {
        char buf[4096];
        ssize_t n;
        while (text->size() <= MaxSettingsBytes && (n = read(fd, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                trouble = std::string("cannot be read (") + strerror(errno) + ")";
                break;
            }
            text->append(buf, n);
        }
        if (trouble.empty() && text->size() > MaxSettingsBytes) trouble = "is larger than 64 KB";
    }
    close(fd);
    if (!trouble.empty()) text->clear();
    return trouble;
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

// The text without the blanks (spaces and tabs) at its two ends.
static std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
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

void load_settings()
{
    for (const Setting &s : Settings) s.parse(s.fallback, s.variable);
    const std::string path = settings_path();
    if (path.empty()) return;
    Problems = 0;
    std::string text;
    const std::string trouble = read_settings_file(path, &text);
    if (!trouble.empty()) {
        fprintf(stderr, "%s: %s; using the defaults\n", path.c_str(), trouble.c_str());
        return;
    }
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int n = 1; at < text.size(); n++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        take_line(path, n, line);
        at = end + 1;
    }
    if (Problems > NamedProblems)
        fprintf(stderr, "%s: %d more problems; ignored\n", path.c_str(), Problems - NamedProblems);
}
