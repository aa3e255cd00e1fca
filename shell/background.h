// Work handed off the main flow: the autosave's writes.
#pragma once

#include <functional>

// Runs `work` on a thread of its own, let go of at once. In the browser,
// where no thread starts, it runs here before the call returns.
void run_in_background(std::function<void()> work);
