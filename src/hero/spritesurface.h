#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

#include <functional>

// A place on the desktop, outside the scene, where a sprite shows one frame at a time: the
// sprite keeps the animation (which frame, when), the surface keeps the frames it was handed and
// shows the one it is told, placed, turned and faded. Moving costs the surface no drawing.
class SpriteSurface
{
public:
    // Makes a surface, or nullptr where the desktop offers none (the sprite draws in its scene).
    using Factory = std::function<SpriteSurface *()>;

    virtual ~SpriteSurface() = default;

    // Keeps `frame` (premultiplied ARGB) for showing, as the next frame of the set `id`, or as
    // the first of a new set when `id` is 0; every frame of a set has the first one's size.
    // Returns the set's id, or 0 when the frame cannot be kept (the set stays as it was).
    virtual int addFrame(int id, const QImage &frame) = 0;
    virtual void removeFrames(int id) = 0;
    // Shows frame `frame` of `id` with its top-left corner, before turning, at `topLeft` in
    // device pixels of the desktop, turned clockwise by `rotation` degrees about its centre.
    virtual void show(int id, int frame, QPointF topLeft, qreal rotation, qreal opacity) = 0;
    virtual void hide() = 0;
};
