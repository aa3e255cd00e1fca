// The linker's --wrap=fopen,--wrap=fdopen,--wrap=fclose hands every fopen,
// fdopen and fclose of the fuzz binaries to these, so that the harness knows
// which streams a fatal exit left open (the game ends there; a fuzz run goes
// on).
#pragma once

#include <cstdio>

extern "C" {
FILE *__real_fopen(const char *path, const char *mode);
FILE *__real_fdopen(int fd, const char *mode);
int __real_fclose(FILE *stream);
FILE *__wrap_fopen(const char *path, const char *mode);
FILE *__wrap_fdopen(int fd, const char *mode);
int __wrap_fclose(FILE *stream);
}
