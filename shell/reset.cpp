// The shell's one reset.
#include "shell/reset.h"

#include "shell/exits.h"
#include "shell/input.h"
#include "shell/pixels.h"
#include "shell/present.h"
#include "shell/settings.h"

// Runs each module's own reset in turn; the key and pad bindings return to defaults through
// reset_settings, which reads no file.
void reset_shell()
{
    reset_exits();
    reset_input();
    reset_presentation();
    reset_pixels();
    reset_settings();
}
