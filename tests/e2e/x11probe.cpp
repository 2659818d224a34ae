// Small X11 queries that the command-line tools do not offer.
//   x11probe cm-owner            the window owning _NET_WM_CM_S0 (0x0 without a compositor)
//   x11probe root-color RRGGBB   paints the desktop in one colour as a wallpaper pixmap, which
//                                compositors draw (they ignore a plain background colour)
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

static void setRootColor(Display *dpy, unsigned long rgb)
{
    const int screen = DefaultScreen(dpy);
    Window root = RootWindow(dpy, screen);
    const unsigned w = DisplayWidth(dpy, screen), h = DisplayHeight(dpy, screen);
    Pixmap pixmap = XCreatePixmap(dpy, root, w, h, DefaultDepth(dpy, screen));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XSetForeground(dpy, gc, rgb);
    XFillRectangle(dpy, pixmap, gc, 0, 0, w, h);
    XFreeGC(dpy, gc);
    XSetWindowBackgroundPixmap(dpy, root, pixmap);
    XClearWindow(dpy, root);
    for (const char *name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        XChangeProperty(dpy, root, XInternAtom(dpy, name, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&pixmap), 1);
    // The pixmap must outlive this short-lived client.
    XSetCloseDownMode(dpy, RetainPermanent);
}

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x11probe cm-owner | root-color RRGGBB\n");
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
    } else if (std::strcmp(argv[1], "root-color") == 0 && argc > 2) {
        setRootColor(dpy, std::strtoul(argv[2], nullptr, 16));
    } else {
        std::fprintf(stderr, "x11probe: unknown query %s\n", argv[1]);
        rc = 2;
    }
    XCloseDisplay(dpy);
    return rc;
}
