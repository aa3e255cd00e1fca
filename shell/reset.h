// The shell's state put back to its start, module by module.
#pragma once

// Resets every module of the shell that keeps state: the exits' words, the
// input, the pixel conversion, the presentation and the settings.
void reset_shell();
