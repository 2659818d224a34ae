#pragma once

#include "hero/spritesurface.h"

#include <QHash>
#include <QRect>

#include <cstdint>
#include <functional>

struct xcb_connection_t;

// A sprite's own top-level window on the X server, as large as the frame it shows
// (override-redirect, passing every click through), on a connection of its own. Frames live on
// the server as pixmaps, so showing a frame is one background change and moving is one
// configure request; turning and fading are composited by the server (XRender). Nothing is
// drawn in this process, and nothing on the server is larger than the sprite.
//
// The window is shaped to the opaque pixels of the frame on show. Without a compositing manager
// (shaped mode) it uses the screen's own visual and shows fully opaque: only the sprite's own
// pixels exist on screen. With one it has an alpha channel, so that the compositor can fade it.
class X11SpriteSurface : public SpriteSurface
{
public:
    // nullptr unless Qt runs on xcb with XRender, SHAPE and a 32-bit visual.
    static X11SpriteSurface *create();
    ~X11SpriteSurface() override;

    // Whether no compositor runs: every surface, now and later, takes the matching window.
    static void setShaped(bool shaped);

    int addFrame(int id, const QImage &frame) override;
    void removeFrames(int id) override;
    void show(int id, int frame, QPointF topLeft, qreal rotation, qreal opacity) override;
    void hide() override;

    // The window, for stacking it under the overlay; `made` hears of it now and of each new
    // one (a switch of mode makes a new window).
    quintptr window() const { return _window; }
    void setWindowMade(std::function<void(quintptr)> made);

private:
    struct Frames
    {
        QSize size;
        QList<uint32_t> pixmaps;
        QList<uint32_t> pictures;
        // One bit per pixel: opaque (alpha at least half) or not; the window's shape.
        QList<uint32_t> masks;
    };

    explicit X11SpriteSurface(xcb_connection_t *connection);
    void makeWindow();
    void followMode();
    void draw(const Frames &frames, int frame, QSize area, qreal rotation, qreal opacity);
    void ensureScratch(QSize area);
    void freeScratch();

    xcb_connection_t *_connection = nullptr;
    uint32_t _window = 0;
    bool _windowShaped = false;
    std::function<void(quintptr)> _windowMade;
    uint32_t _gc = 0;
    QHash<int, Frames> _frames;
    int _nextId = 1;

    // What is composed when the frame is turned, faded or shown without an alpha channel: a
    // picture for each window kind and the shape.
    uint32_t _scratch = 0;
    uint32_t _scratchPicture = 0;
    uint32_t _opaqueScratch = 0;
    uint32_t _opaqueScratchPicture = 0;
    uint32_t _maskScratch = 0;
    uint32_t _maskScratchPicture = 0;
    QSize _scratchSize;
    uint32_t _fade = 0;
    qreal _fadeOpacity = 1;

    // What the window shows now.
    bool _mapped = false;
    bool _drawn = false;
    int _shownId = 0;
    int _shownFrame = -1;
    QPointF _shownTopLeft;
    qreal _shownRotation = 0;
    qreal _shownOpacity = 1;
    QRect _geometry;
};
