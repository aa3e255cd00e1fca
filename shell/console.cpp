// Console helpers for the text phase of the program.
#include "shell/console.h"

#include <allegro.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "shell/signals.h"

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

// Returns 1 when standard input has a key or has ended, within 10 ms.
static int stdin_key()
{
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) return 0;
    if (p.revents & POLLNVAL) return 1;
    char c;
    return read(STDIN_FILENO, &c, 1) >= 0 || (p.revents & (POLLHUP | POLLERR));
}

// The terminal's settings while the prompt reads keys one by one.
static struct termios Saved;

void wait_prompt_key()
{
    fflush(stdout);
    struct termios raw;
    int tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &Saved) == 0;
    if (tty) {
        raw = Saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    for (;;) {
        if (keypressed()) {
            readkey();
            break;
        }
        if (stdin_key()) break;
        // A stop signal at the prompt ends the program as it comes, the
        // terminal given its settings back first.
        if (stop_signal()) {
            if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
            end_by_stop_signal();
        }
    }
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    // glibc flushes the stream and drops the block here; nothing is pending.
    setvbuf(stdout, nullptr, _IONBF, 0);
}
