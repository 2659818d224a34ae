/* Moves KWin's pointer, presses its buttons and types keys through KWin's fake-input protocol,
 * on one connection for its whole life: each connection brings its own input device, and a
 * press made by a device that has gone is lost.
 *
 * Reads one command a line from standard input and answers "ok" once KWin has taken it:
 *   move X Y        pointer to the global position (X, Y)
 *   button CODE 1|0 press or release a button (Linux input codes: 272 left, 273 right)
 *   key CODE 1|0    press or release a key (Linux input codes: 105 left, 106 right, ...)
 */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fake;
static uint32_t fake_version;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        fake_version = version < 4 ? version : 4;
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, fake_version);
    }
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fakeinput: cannot connect to the Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake || fake_version < 4) {
        fprintf(stderr, "fakeinput: the compositor offers no org_kde_kwin_fake_input v4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "zorbulon tests", "drive the desktop in tests");

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        char verb[16];
        int a = 0, b = 0;
        const int n = sscanf(line, "%15s %d %d", verb, &a, &b);
        if (n == 3 && strcmp(verb, "move") == 0)
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(a),
                                                            wl_fixed_from_int(b));
        else if (n == 3 && strcmp(verb, "button") == 0)
            org_kde_kwin_fake_input_button(fake, (uint32_t)a, (uint32_t)b);
        else if (n == 3 && strcmp(verb, "key") == 0)
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)a, (uint32_t)b);
        else {
            fprintf(stderr, "fakeinput: cannot read \"%s\"\n", line);
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "fakeinput: the compositor closed the connection\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
