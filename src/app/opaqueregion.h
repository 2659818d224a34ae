#pragma once

#include <QImage>
#include <QRegion>

namespace OpaqueRegion {

// The pixels of `image` whose alpha is at least half: the outline a window shaped without a
// compositor shows (the art is one-bit transparent; smoothed edges count when mostly opaque).
// Rows with the same runs share one rectangle, so an outline costs few rectangles.
QRegion of(const QImage &image);

} // namespace OpaqueRegion
