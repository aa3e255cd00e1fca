// The settings file: one table of names, defaults and variables.
#include "shell/settings.h"

#include <allegro.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>

int ScaleSetting = 0;
int FullscreenSetting = 0;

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
};

std::string settings_path()
{
    const char *config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vkgame/vkgame.cfg";
    const char *home = getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config/vkgame/vkgame.cfg";
    return "";
}

void load_settings()
{
    for (const Setting &s : Settings) s.parse(s.fallback, s.variable);
    const std::string path = settings_path();
    if (path.empty()) return;
    push_config_state();
    set_config_file(path.c_str());
    for (const Setting &s : Settings) {
        const char *text = get_config_string(nullptr, s.name, nullptr);
        if (text && !s.parse(text, s.variable))
            fprintf(stderr, "%s: bad value \"%s\" for %s (%s); using %s\n", path.c_str(), text,
                    s.name, s.values, s.fallback);
    }
    pop_config_state();
}
