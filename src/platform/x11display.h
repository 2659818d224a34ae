#pragma once

#include <QByteArray>

namespace X11Display {

// Whether the X server that DISPLAY names answers. Qt aborts the process (with its reason only
// in the log) when it cannot connect, so start-up asks first.
bool answers(const QByteArray &display);

} // namespace X11Display
