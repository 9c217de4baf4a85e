/* A weston module that gives the compositor one seat with a keyboard and a
 * pointer, for the Wayland stage (tools/test.d/35-wayland.sh):
 *
 *   cc -shared -fPIC -o seat.so weston_seat.c $(pkg-config --cflags --libs libweston-10)
 *   weston --backend=headless-backend.so --modules=/path/to/seat.so ...
 *
 * Weston's headless back end has no input devices. Without a seat no window
 * of a client ever gets the keyboard focus (so none is ever active), and
 * Qt 6.4 crashes when a client opens a popup such as a combo box's list.
 * Every desktop has a seat; this one only never sends input of its own: the
 * tests send theirs to the widgets directly.
 *
 * The seat functions are exported by libweston-10 for its back ends but
 * declared only in its private backend.h; their declarations are repeated
 * here as libweston 10 has them. */
#include <libweston/libweston.h>

#include <stdlib.h>

void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
                      const char *seat_name);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    (void)argc;
    (void)argv;
    /* Lives as long as the compositor. */
    struct weston_seat *seat = calloc(1, sizeof *seat);
    if (!seat)
        return -1;
    weston_seat_init(seat, compositor, "default");
    if (weston_seat_init_pointer(seat) < 0 || weston_seat_init_keyboard(seat, NULL) < 0)
        return -1;
    return 0;
}
