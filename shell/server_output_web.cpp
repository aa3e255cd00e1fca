// The browser has no sound server: its sound goes out through SDL's Web
// Audio back end.
#include "shell/server_output.h"

bool server_output_open(int, ServerFill)
{
    return false;
}

void server_output_lock() {}

void server_output_unlock() {}

void server_output_run(bool) {}

void server_output_close() {}

void server_output_abandon() {}
