#include "platform/inputhook.h"

#include "cursorsource.h"

#include <QCursor>

#include <X11/Xlib.h>

namespace {

// Reads the pointer of the X display. The overlay is click-through, so Qt never sees the
// buttons itself: they come from XQueryPointer on the root window.
class X11CursorSource : public CursorSource {
public:
    X11CursorSource() : m_display(XOpenDisplay(nullptr)) {}
    ~X11CursorSource() override {
        if (m_display)
            XCloseDisplay(m_display);
    }

    QPointF position() override { return QCursor::pos(); }
    bool leftButtonDown() override { return buttonMask() & Button1Mask; }
    bool rightButtonDown() override { return buttonMask() & Button3Mask; }

private:
    unsigned int buttonMask() {
        if (!m_display)
            return 0;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY,
                           &winX, &winY, &mask))
            return 0;
        return mask;
    }

    Display *m_display;
};

HeroController *s_controller = nullptr;

} // namespace

namespace InputHook {

void setHook(HeroController *controller) {
    s_controller = controller;
}

void releaseHook() {
    s_controller = nullptr;
}

CursorSource *createCursorSource() {
    return new X11CursorSource;
}

} // namespace InputHook
