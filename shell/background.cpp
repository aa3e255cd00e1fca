// Work on a thread of its own.
#include "shell/background.h"

#include <thread>
#include <utility>

void run_in_background(std::function<void()> work)
{
    std::thread(std::move(work)).detach();
}
