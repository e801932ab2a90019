/* What the X server itself sees, for the X11 end-to-end test: every pointer button pressed
 * or released, whatever window or grab then gets it (XInput 2 raw events on the root
 * window), every bell rung by any client (XKB BellNotify), and which pointer buttons are
 * held; and a click made in one piece. The program's own view of its clicks and beeps
 * cannot tell whether they reached the server; this can.
 *
 * xwatch, on the display of $DISPLAY. It writes one line for each event, as it comes:
 *
 *   ready                 once it listens (written first)
 *   press B, release B    pointer button B pressed or released on the core pointer
 *   bell                  the bell rung on the core keyboard
 *
 * and answers one command a line on its standard input:
 *
 *   sync                  "synced", after every event the server sent before it answered
 *                         this request (a round trip: what the server did before is seen)
 *   buttons               "buttons" and the held pointer buttons' numbers ("buttons" alone:
 *                         none is held), from the core pointer's state
 *   click B               "clicked", once pointer button B has been pressed and released at
 *                         the pointer through XTest, both sent at once: no client can answer
 *                         the press before the server has the release too. (xdotool sends
 *                         the two apart; a program that answers a press with an XTest click
 *                         of its own may then press the button while it is still down.)
 *
 * It ends when its standard input closes. Only the test runs it; it is never part of the
 * program or its package.
 */

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int xinputOpcode;
static int xkbEventBase;

static void say(const char* line) {
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

/* Writes every event Xlib holds. */
static void reportEvents(Display* display) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type == GenericEvent && cookie->extension == xinputOpcode &&
            XGetEventData(display, cookie)) {
            const XIRawEvent* raw = cookie->data;
            char line[32];
            snprintf(line, sizeof line, "%s %d",
                     cookie->evtype == XI_RawButtonPress ? "press" : "release", raw->detail);
            XFreeEventData(display, cookie);
            say(line);
        } else if (event.type == xkbEventBase &&
                   ((XkbEvent*)&event)->any.xkb_type == XkbBellNotify) {
            say("bell");
        }
    }
}

static void reportButtons(Display* display) {
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    static const unsigned int buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask,
                                           Button5Mask};
    char line[64] = "buttons";
    for (int i = 0; i < 5; ++i)
        if (mask & buttons[i])
            snprintf(line + strlen(line), sizeof line - strlen(line), " %d", i + 1);
    say(line);
}

/* Answers the commands in one read from standard input; 0 once it has closed. */
static int answerCommands(Display* display) {
    static char pending[256];
    static size_t used;
    ssize_t got = read(STDIN_FILENO, pending + used, sizeof pending - 1 - used);
    if (got <= 0)
        return 0;
    used += (size_t)got;
    pending[used] = '\0';
    char* line = pending;
    char* end;
    unsigned int button;
    while ((end = strchr(line, '\n'))) {
        *end = '\0';
        if (strcmp(line, "sync") == 0) {
            XSync(display, False);
            reportEvents(display);
            say("synced");
        } else if (strcmp(line, "buttons") == 0) {
            reportButtons(display);
        } else if (sscanf(line, "click %u", &button) == 1) {
            XTestFakeButtonEvent(display, button, True, CurrentTime);
            XTestFakeButtonEvent(display, button, False, CurrentTime);
            XSync(display, False);
            reportEvents(display);
            say("clicked");
        } else {
            fprintf(stderr, "xwatch: unknown command '%s'\n", line);
        }
        line = end + 1;
    }
    used = strlen(line);
    memmove(pending, line, used + 1);
    if (used == sizeof pending - 1)
        used = 0; /* a line that long is no command */
    return 1;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xwatch: cannot open the display\n");
        return 1;
    }
    int event, error;
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &xinputOpcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        fprintf(stderr, "xwatch: the X server has no XInput 2.2\n");
        return 1;
    }
    int xtestMajor, xtestMinor;
    if (!XTestQueryExtension(display, &event, &error, &xtestMajor, &xtestMinor)) {
        fprintf(stderr, "xwatch: the X server has no XTest\n");
        return 1;
    }
    int xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion, xkbOpcode, xkbError;
    if (!XkbQueryExtension(display, &xkbOpcode, &xkbEventBase, &xkbError, &xkbMajor, &xkbMinor)) {
        fprintf(stderr, "xwatch: the X server has no XKB\n");
        return 1;
    }

    /* The master devices only: each press of a device attached to the core pointer comes
     * once, whichever device (a mouse, XTest) made it. */
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);
    say("ready");

    struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        reportEvents(display);
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents && !answerCommands(display))
            break;
        if (fds[0].revents & (POLLHUP | POLLERR))
            break;
    }
    XCloseDisplay(display);
    return 0;
}
