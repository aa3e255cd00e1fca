// The console in the browser: what the program prints goes to the page's
// text and the browser's console (the page does that); the prompt waits for
// a key or a click in the page, which is also the gesture that lets the
// page start its sound.
#include <emscripten.h>

#include <cstdio>

#include "shell/console.h"

// The page prints each line as it ends; no block is needed.
void buffer_console() {}

void clrscr()
{
    EM_ASM({
        if (Module['vkClear']) Module['vkClear']();
    });
}

void wait_prompt_key()
{
    fflush(stdout);
    EM_ASM({
        Module['vkPromptAnswered'] = 0;
        if (Module['vkPrompt']) Module['vkPrompt'](1);
    });
    while (!EM_ASM_INT({ return Module['vkPromptAnswered'] | 0; })) emscripten_sleep(20);
    EM_ASM({
        if (Module['vkPrompt']) Module['vkPrompt'](0);
    });
}
