// Console helpers for the text phase of the program.
#include "shell/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shell/events.h"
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

// Sleeps until standard input has a key or has ended, and takes the key;
// returns 0 at once when a stop signal came instead.
static int wait_stdin_key()
{
    for (;;) {
        if (stop_signal()) return 0;
        struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {stop_wake_fd(), POLLIN, 0}};
        if (poll(p, p[1].fd >= 0 ? 2 : 1, -1) <= 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (!p[0].revents) continue;
        if (p[0].revents & POLLNVAL) return 1;
        char c;
        if (read(STDIN_FILENO, &c, 1) >= 0 || (errno != EAGAIN && errno != EINTR) ||
            (p[0].revents & (POLLHUP | POLLERR)))
            return 1;
    }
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
    // A stop signal at the prompt ends the program as it comes, the
    // terminal given its settings back first.
    if (!wait_stdin_key()) {
        if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
        end_by_stop_signal();
    }
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    // glibc flushes the stream and drops the block here; nothing is pending.
    setvbuf(stdout, nullptr, _IONBF, 0);
}
