// A virtual gamepad made through /dev/uinput, laid out as the usual Linux
// pads are: axes X, Y, Z, RX, RY, RZ, HAT0X, HAT0Y (the joystick's axes 0
// to 7, the triggers Z and RZ resting at their low end) and the buttons A,
// B, X, Y, TL, TR, SELECT, START, MODE, THUMBL, THUMBR (0 to 10).
//
// Usage: vpad, with commands on stdin, one a line:
//   axis N VALUE    axis N (0..7) to VALUE (-32767..32767; the hat -1..1,
//                   the triggers 0..255)
//   button N 0|1    button N (0..10) let go or pressed
// It prints "ready" when the device exists and removes it at the end of the
// input. Exit code 77 when /dev/uinput cannot be opened. The same commands
// drive the virtual pad of pad_shim.cpp.
#include <fcntl.h>
#include <linux/uinput.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

static const int Axes[] = {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y};
static const int Buttons[] = {BTN_SOUTH,  BTN_EAST,  BTN_NORTH, BTN_WEST,   BTN_TL,    BTN_TR,
                              BTN_SELECT, BTN_START, BTN_MODE,  BTN_THUMBL, BTN_THUMBR};

// Sends one input event.
static void send(int fd, int type, int code, int value)
{
    input_event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.code = code;
    e.value = value;
    if (write(fd, &e, sizeof e) != (ssize_t)sizeof e) perror("vpad: write");
}

// The lowest and highest value of axis n.
static int axis_min(int n)
{
    return Axes[n] == ABS_HAT0X || Axes[n] == ABS_HAT0Y ? -1
           : Axes[n] == ABS_Z || Axes[n] == ABS_RZ      ? 0
                                                        : -32768;
}
static int axis_max(int n)
{
    return Axes[n] == ABS_HAT0X || Axes[n] == ABS_HAT0Y ? 1
           : Axes[n] == ABS_Z || Axes[n] == ABS_RZ      ? 255
                                                        : 32767;
}

int main()
{
    const int fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        perror("vpad: /dev/uinput");
        return 77;
    }
    uinput_user_dev dev;
    memset(&dev, 0, sizeof dev);
    snprintf(dev.name, UINPUT_MAX_NAME_SIZE, "vkgame test pad");
    dev.id.bustype = BUS_VIRTUAL;
    dev.id.vendor = 0x045e; // laid out as the common Xbox-style pads
    dev.id.product = 0x028e;
    dev.id.version = 1;
    ioctl(fd, UI_SET_EVBIT, EV_KEY);
    ioctl(fd, UI_SET_EVBIT, EV_ABS);
    for (int b : Buttons) ioctl(fd, UI_SET_KEYBIT, b);
    for (int n = 0; n < 8; n++) {
        ioctl(fd, UI_SET_ABSBIT, Axes[n]);
        dev.absmin[Axes[n]] = axis_min(n);
        dev.absmax[Axes[n]] = axis_max(n);
    }
    if (write(fd, &dev, sizeof dev) != (ssize_t)sizeof dev || ioctl(fd, UI_DEV_CREATE) < 0) {
        perror("vpad: creating the device");
        return 77;
    }
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        int n, value;
        if (sscanf(line, "axis %d %d", &n, &value) == 2 && n >= 0 && n < 8)
            send(fd, EV_ABS, Axes[n], value);
        else if (sscanf(line, "button %d %d", &n, &value) == 2 && n >= 0 && n < 11)
            send(fd, EV_KEY, Buttons[n], value);
        else
            continue;
        send(fd, EV_SYN, SYN_REPORT, 0);
    }
    ioctl(fd, UI_DEV_DESTROY);
    close(fd);
    return 0;
}
