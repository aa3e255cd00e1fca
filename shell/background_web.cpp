// The browser's single flow: the work runs at once. Its locks are the
// single-threaded library's, which never wait, so a caller that holds one
// of the work's own locks meanwhile is fine.
#include "shell/background.h"

void run_in_background(std::function<void()> work)
{
    work();
}
