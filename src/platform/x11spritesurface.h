#pragma once

#include "hero/spritesurface.h"

#include <QHash>
#include <QRect>

#include <cstdint>

struct xcb_connection_t;

// A sprite's own top-level window on the X server, as large as the frame it shows (32-bit
// visual, override-redirect, passing every click through), on a connection of its own. Frames
// live on the server as pixmaps, so showing a frame is one background change and moving is one
// configure request; turning and fading are composited by the server (XRender). Nothing is
// drawn in this process, and nothing on the server is larger than the sprite.
class X11SpriteSurface : public SpriteSurface
{
public:
    // nullptr unless Qt runs on xcb with XRender and a 32-bit visual.
    static X11SpriteSurface *create();
    ~X11SpriteSurface() override;

    int addFrame(int id, const QImage &frame) override;
    void removeFrames(int id) override;
    void show(int id, int frame, QPointF topLeft, qreal rotation, qreal opacity) override;
    void hide() override;

    // The window, for stacking it under the overlay.
    quintptr window() const { return _window; }

private:
    struct Frames
    {
        QSize size;
        QList<uint32_t> pixmaps;
        QList<uint32_t> pictures;
    };

    X11SpriteSurface(xcb_connection_t *connection, uint32_t window);
    void draw(const Frames &frames, int frame, QSize area, qreal rotation, qreal opacity);

    xcb_connection_t *_connection = nullptr;
    uint32_t _window = 0;
    uint32_t _gc = 0;
    QHash<int, Frames> _frames;
    int _nextId = 1;

    // The picture composed when the frame is turned or faded.
    uint32_t _scratch = 0;
    uint32_t _scratchPicture = 0;
    QSize _scratchSize;
    uint32_t _fade = 0;
    qreal _fadeOpacity = 1;

    // What the window shows now.
    bool _mapped = false;
    bool _drawn = false;
    int _shownId = 0;
    int _shownFrame = -1;
    qreal _shownRotation = 0;
    qreal _shownOpacity = 1;
    QRect _geometry;
};
