/* A weston module for the Wayland end-to-end test: a seat of its own, with a pointer and
 * a keyboard driven from a Unix socket, and the compositor's own close request for a
 * window. Debian's weston ships neither its test module nor any other way to put input
 * into a headless compositor, and a client cannot do it itself (Wayland has no injection
 * protocol), so the test drives the compositor from inside, as its input devices would.
 *
 * weston --backend=headless-backend.so --modules=/path/to/westoncontrol.so, with the
 * socket's path in TALVIREN_WESTON_CONTROL. One command a line, each answered with a line
 * that starts with "ok" once the compositor has handled it (the events are then on their
 * way to the client), or with "error":
 *
 *   motion X Y            the pointer to X, Y of the output (the view under it gets it)
 *   button CODE 1|0       a button (linux/input-event-codes.h: 272 left, 273 right)
 *   key CODE 1|0          a key (evdev code: 28 Enter, 1 Escape, 15 Tab)
 *   windows               "window X Y W H PID TITLE" for each mapped toplevel, top first,
 *                         then "ok"
 *   close TITLE           the compositor asks each toplevel with that title to close
 *                         (xdg_toplevel.close), as a shell does for its close button
 *
 * Only the test loads it; it is never part of the program or its package.
 */

#define _GNU_SOURCE /* accept4 */

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <libweston/zalloc.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

/* libweston exports these for its backends; its installed headers do not declare them. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct control {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    int listen_fd;
    struct wl_event_source* listen_source;
    int client_fd;
    struct wl_event_source* client_source;
    char line[4096];
    size_t used;
    struct wl_listener destroy_listener;
};

static void reply(struct control* c, const char* text) {
    size_t left = strlen(text);
    while (left > 0 && c->client_fd >= 0) {
        ssize_t n = write(c->client_fd, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= (size_t)n;
    }
}

static struct weston_desktop_surface* toplevel_of(struct weston_view* view) {
    if (!view->surface || !weston_surface_is_desktop_surface(view->surface))
        return NULL;
    return weston_surface_get_desktop_surface(view->surface);
}

static void list_windows(struct control* c) {
    struct weston_view* view;
    char out[1024];

    wl_list_for_each(view, &c->compositor->view_list, link) {
        struct weston_desktop_surface* toplevel = toplevel_of(view);
        struct weston_geometry g;
        const char* title;

        if (!toplevel || !weston_surface_is_mapped(view->surface))
            continue;
        g = weston_desktop_surface_get_geometry(toplevel);
        title = weston_desktop_surface_get_title(toplevel);
        snprintf(out, sizeof out, "window %d %d %d %d %d %s\n", (int)view->geometry.x + g.x,
                 (int)view->geometry.y + g.y, g.width, g.height,
                 (int)weston_desktop_surface_get_pid(toplevel), title ? title : "");
        reply(c, out);
    }
    reply(c, "ok\n");
}

static void close_windows(struct control* c, const char* title) {
    struct weston_view* view;
    int closed = 0;
    char out[64];

    wl_list_for_each(view, &c->compositor->view_list, link) {
        struct weston_desktop_surface* toplevel = toplevel_of(view);
        const char* t = toplevel ? weston_desktop_surface_get_title(toplevel) : NULL;

        if (t && strcmp(t, title) == 0) {
            weston_desktop_surface_close(toplevel);
            ++closed;
        }
    }
    snprintf(out, sizeof out, "ok %d\n", closed);
    reply(c, out);
}

static void run_command(struct control* c, char* command) {
    struct timespec now;
    struct weston_pointer* pointer = weston_seat_get_pointer(&c->seat);
    double x, y;
    int code, down;

    weston_compositor_get_time(&now);
    if (sscanf(command, "motion %lf %lf", &x, &y) == 2) {
        notify_motion_absolute(&c->seat, &now, x, y);
        /* Pick the view under the pointer now, not at the next repaint. */
        pointer->grab->interface->focus(pointer->grab);
        notify_pointer_frame(&c->seat);
        reply(c, "ok\n");
    } else if (sscanf(command, "button %d %d", &code, &down) == 2) {
        notify_button(&c->seat, &now, code,
                      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&c->seat);
        reply(c, "ok\n");
    } else if (sscanf(command, "key %d %d", &code, &down) == 2) {
        notify_key(&c->seat, &now, (uint32_t)code,
                   down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
                   STATE_UPDATE_AUTOMATIC);
        reply(c, "ok\n");
    } else if (strcmp(command, "windows") == 0) {
        list_windows(c);
    } else if (strncmp(command, "close ", 6) == 0) {
        close_windows(c, command + 6);
    } else {
        reply(c, "error unknown command\n");
    }
    wl_display_flush_clients(c->compositor->wl_display);
}

static void drop_client(struct control* c) {
    if (c->client_source)
        wl_event_source_remove(c->client_source);
    c->client_source = NULL;
    if (c->client_fd >= 0)
        close(c->client_fd);
    c->client_fd = -1;
    c->used = 0;
}

static int on_client(int fd, uint32_t mask, void* data) {
    struct control* c = data;
    char* end;
    ssize_t n;

    if (!(mask & WL_EVENT_READABLE)) {
        drop_client(c);
        return 0;
    }
    n = read(fd, c->line + c->used, sizeof c->line - 1 - c->used);
    if (n <= 0) {
        if (n < 0 && errno == EINTR)
            return 0;
        drop_client(c);
        return 0;
    }
    c->used += (size_t)n;
    c->line[c->used] = '\0';
    while ((end = strchr(c->line, '\n')) != NULL) {
        size_t taken = (size_t)(end - c->line) + 1;
        *end = '\0';
        run_command(c, c->line);
        if (c->client_fd < 0)
            return 0;
        memmove(c->line, c->line + taken, c->used - taken + 1);
        c->used -= taken;
    }
    if (c->used == sizeof c->line - 1) {
        reply(c, "error line too long\n");
        drop_client(c);
    }
    return 0;
}

static int on_connection(int fd, uint32_t mask, void* data) {
    struct control* c = data;
    int client = accept4(fd, NULL, NULL, SOCK_CLOEXEC);

    (void)mask;
    if (client < 0)
        return 0;
    drop_client(c); /* one test at a time */
    c->client_fd = client;
    c->client_source = wl_event_loop_add_fd(wl_display_get_event_loop(c->compositor->wl_display),
                                            client, WL_EVENT_READABLE, on_client, c);
    return 0;
}

static void on_compositor_destroy(struct wl_listener* listener, void* data) {
    struct control* c = wl_container_of(listener, c, destroy_listener);

    (void)data;
    drop_client(c);
    if (c->listen_source)
        wl_event_source_remove(c->listen_source);
    if (c->listen_fd >= 0)
        close(c->listen_fd);
    weston_seat_release(&c->seat);
    free(c);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    const char* path = getenv("TALVIREN_WESTON_CONTROL");
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    struct control* c;

    (void)argc;
    (void)argv;
    if (!path || strlen(path) >= sizeof address.sun_path) {
        weston_log("westoncontrol: TALVIREN_WESTON_CONTROL names no usable socket path\n");
        return -1;
    }
    c = zalloc(sizeof *c);
    if (!c)
        return -1;
    c->compositor = compositor;
    c->client_fd = -1;
    c->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    strcpy(address.sun_path, path);
    unlink(path);
    if (c->listen_fd < 0 || bind(c->listen_fd, (struct sockaddr*)&address, sizeof address) < 0 ||
        listen(c->listen_fd, 1) < 0) {
        weston_log("westoncontrol: cannot listen on %s: %s\n", path, strerror(errno));
        if (c->listen_fd >= 0)
            close(c->listen_fd);
        free(c);
        return -1;
    }
    weston_seat_init(&c->seat, compositor, "talviren-test");
    weston_seat_init_pointer(&c->seat);
    weston_seat_init_keyboard(&c->seat, NULL);
    c->listen_source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display),
                                            c->listen_fd, WL_EVENT_READABLE, on_connection, c);
    c->destroy_listener.notify = on_compositor_destroy;
    wl_signal_add(&compositor->destroy_signal, &c->destroy_listener);
    weston_log("westoncontrol: listening on %s\n", path);
    return 0;
}
