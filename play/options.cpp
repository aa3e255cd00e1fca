// The options of play's runs, as their starter handed them.
#include "play/options.h"

static PlayOptions Options;

void set_play_options(const PlayOptions &options)
{
    Options = options;
}

const PlayOptions &play_options()
{
    return Options;
}

void reset_play_options()
{
    Options = {};
}
