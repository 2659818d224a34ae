#include "platform/x11display.h"

#include <X11/Xlib.h>

namespace X11Display {

bool answers(const QByteArray &display)
{
    Display *connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    XCloseDisplay(connection);
    return true;
}

} // namespace X11Display
