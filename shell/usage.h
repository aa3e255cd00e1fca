// The texts of --help and --version.
#pragma once

// Prints the usage of both modes, the keys, where files are looked for, the
// settings and the exit codes. Returns 0.
int print_help();
// Prints the program's name and version. Returns 0.
int print_version();
// The version, as --version prints it ("1.1.0").
const char *game_version();
