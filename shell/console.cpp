// Console helpers for the text phase of the program.
#include "shell/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

// Room for the banner and the progress lines of a load of the largest level
// (three sections of 65,535 dots) in one block.
static char ConsoleBuffer[1 << 18];

void buffer_console()
{
    setvbuf(stdout, ConsoleBuffer, _IOFBF, sizeof ConsoleBuffer);
}

void clrscr()
{
    if (!isatty(STDOUT_FILENO)) return;
    fputs("\033[H\033[2J", stdout);
    fflush(stdout);
}

// Sleeps until standard input has a key or has ended, and takes the key.
static void wait_stdin_key()
{
    for (;;) {
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, -1) <= 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p.revents & POLLNVAL) return;
        char c;
        if (read(STDIN_FILENO, &c, 1) >= 0 || (errno != EAGAIN && errno != EINTR) ||
            (p.revents & (POLLHUP | POLLERR)))
            return;
    }
}

// The terminal's settings while the prompt reads keys one by one.
static struct termios Saved;

// Ctrl+C or kill at the prompt: the terminal gets its settings back first.
static void stop_at_prompt(int sig)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    signal(sig, SIG_DFL);
    raise(sig);
}

void wait_prompt_key()
{
    fflush(stdout);
    struct termios raw;
    int tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &Saved) == 0;
    void (*old_int)(int) = signal(SIGINT, stop_at_prompt);
    void (*old_term)(int) = signal(SIGTERM, stop_at_prompt);
    if (tty) {
        raw = Saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    wait_stdin_key();
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    signal(SIGINT, old_int);
    signal(SIGTERM, old_term);
    // glibc flushes the stream and drops the block here; nothing is pending.
    setvbuf(stdout, nullptr, _IONBF, 0);
}
