// Test support: fatal exits become exceptions, and standard output can be
// captured, so that a test can check what an exit printed.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/exits.h"

struct ExitCalled {
    int code;
};

// Installs an exit hook that throws ExitCalled for the scope's lifetime.
struct CatchExits {
    CatchExits()
    {
        ExitHook = [](int code) { throw ExitCalled{code}; };
    }
    ~CatchExits() { ExitHook = nullptr; }
};

// Runs fn with standard output captured. Returns what it printed; *code is
// the exit code if fn ended through an exit, else -1.
template <typename Fn> std::string capture_stdout(Fn fn, int *code = nullptr)
{
    CatchExits hook;
    fflush(stdout);
    FILE *tmp = tmpfile();
    int saved = dup(1);
    dup2(fileno(tmp), 1);
    int exit_code = -1;
    try {
        fn();
    } catch (const ExitCalled &e) {
        exit_code = e.code;
    }
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    if (code) *code = exit_code;
    std::string out;
    rewind(tmp);
    for (int c; (c = fgetc(tmp)) != EOF;) out += (char)c;
    fclose(tmp);
    return out;
}
