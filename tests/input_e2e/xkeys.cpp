// Keyboard tools for the input tests, on plain Xlib.
//   xkeys window          maps a window at (100, 100), gives it the keyboard focus, prints
//                         "ready" and then "press <keysym>" / "release <keysym>" for each key
//                         it receives.
//   xkeys send EVENT...   sends exact key events through XTest: "+Shift_R" presses and
//                         "-Shift_R" releases the key of that keysym, "sleep:<ms>" waits.
//                         Unlike xdotool it presses a right-hand modifier alone.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int runWindow(Display *dpy)
{
    const int screen = DefaultScreen(dpy);
    Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 100, 400, 300, 0,
                                     BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XStoreName(dpy, win, "xkeys-window");
    XSelectInput(dpy, win, KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
    XMapRaised(dpy, win);
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == MapNotify) {
            XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        } else if (ev.type == FocusIn) {
            std::printf("ready\n");
            std::fflush(stdout);
        } else if (ev.type == KeyPress || ev.type == KeyRelease) {
            const KeySym sym = XLookupKeysym(&ev.xkey, 0);
            const char *name = XKeysymToString(sym);
            std::printf("%s %s\n", ev.type == KeyPress ? "press" : "release",
                        name ? name : "NoSymbol");
            std::fflush(stdout);
        }
    }
}

int runSend(Display *dpy, int count, char **events)
{
    for (int i = 0; i < count; ++i) {
        const char *event = events[i];
        if (std::strncmp(event, "sleep:", 6) == 0) {
            XSync(dpy, False);
            usleep(std::atoi(event + 6) * 1000);
            continue;
        }
        if (event[0] != '+' && event[0] != '-') {
            std::fprintf(stderr, "xkeys: bad event %s\n", event);
            return 2;
        }
        const KeySym sym = XStringToKeysym(event + 1);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (!code) {
            std::fprintf(stderr, "xkeys: no key for %s\n", event + 1);
            return 2;
        }
        XTestFakeKeyEvent(dpy, code, event[0] == '+', CurrentTime);
    }
    XSync(dpy, False);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: xkeys window | xkeys send EVENT...\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "xkeys: cannot open display\n");
        return 1;
    }
    int rc = 2;
    if (std::strcmp(argv[1], "window") == 0)
        rc = runWindow(dpy);
    else if (std::strcmp(argv[1], "send") == 0)
        rc = runSend(dpy, argc - 2, argv + 2);
    else
        std::fprintf(stderr, "xkeys: unknown command %s\n", argv[1]);
    XCloseDisplay(dpy);
    return rc;
}
