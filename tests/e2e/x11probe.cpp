// Small X11 queries that the command-line tools do not offer.
//   x11probe cm-owner      the window owning _NET_WM_CM_S0 (0x0 without a compositor)
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x11probe cm-owner\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "x11probe: cannot open display\n");
        return 1;
    }
    int rc = 0;
    if (std::strcmp(argv[1], "cm-owner") == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(dpy));
        Window owner = XGetSelectionOwner(dpy, XInternAtom(dpy, name, False));
        std::printf("0x%lx\n", owner);
    } else {
        std::fprintf(stderr, "x11probe: unknown query %s\n", argv[1]);
        rc = 2;
    }
    XCloseDisplay(dpy);
    return rc;
}
