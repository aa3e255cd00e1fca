// Runs a piece of code with stderr going into a file of this process's own
// (ctest runs the cases side by side) and gives back what it wrote.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

template <class F> std::string stderr_of(F code)
{
    FILE *tmp = tmpfile();
    fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(tmp), 2);
    code();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    rewind(tmp);
    for (int c; (c = fgetc(tmp)) != EOF;) text += (char)c;
    fclose(tmp);
    return text;
}
